// What every loader does when a picture cannot be read: a modal box owned by
// the main window with the path as its text and "Nenájdený súbor" as its
// caption (in every language), then the program-wide loadFailed flag.
#pragma once

// The caption, in Windows-1250.
extern const char* const MISSING_FILE_CAPTION;

void reportMissingFile(const char* path);
