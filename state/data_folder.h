// The folder that holds the program's data/, found at start by the shell
// (shell/data_folder_search.h), and the full paths of the data files in it.
#pragma once

constexpr int DATA_PATH_CAPACITY = 4096;

// The folder that holds data/, with its closing separator; while it is
// empty (before the search, or when no folder name fits) the data paths stay
// relative to the current directory.
extern char dataFolder[DATA_PATH_CAPACITY];

// dataFolder + a path below it ("data/font.bmp"), in a buffer of its own.
// A result that would not fit leaves the relative path.
struct DataPath {
    explicit DataPath(const char* relative);
    const char* c_str() const { return text; }
    char text[DATA_PATH_CAPACITY];
};
