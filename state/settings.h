// The settings file data/init.txt and the program-wide display settings.
#pragma once

#include <cstdio>

struct Settings {
    int width = 800;
    int height = 600;
    int colorBits = 16;
    bool fullscreen = true;
    bool english = true;
};

// The one instance, read at start by loadSettings.
extern Settings settings;

constexpr int CONFIG_LINE_CAPACITY = 100;
constexpr const char* SETTINGS_PATH = "data/init.txt";

// Reads the next line (at most capacity - 1 characters) into `line` and splits
// it into name and value. False at end of file.
bool readConfigLine(std::FILE* file, char* line, char* name, char* value, int capacity);

// Fills `settings` from data/init.txt; true when the user must be asked about
// full screen (file missing, or a fullscreen value beginning with M).
bool loadSettings();
