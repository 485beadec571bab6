// data/init.txt: every key of the settings file with its alternatives.
#pragma once

bool writeSettingsExample(const char* path);
