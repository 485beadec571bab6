// Where the program finds data/: in the start folder (the current
// directory), else beside the program, else in the installed share folder
// (share/embm beside bin/). The first of them whose data/ holds font.bmp,
// the one file every start needs, is taken; when none does, the last one
// tried, so that a missing-file box names a full path the user can look at.
#pragma once

// Fills dataFolder (state/data_folder.h) from the current directory and the
// program's path (GetCurrentDirectory, GetModuleFileName). Run once at start.
void findDataFolder();

// The folder of the installed data, relative to the program's folder
// ("../share/embm" for bin/embm and share/embm/data).
extern const char* const INSTALLED_DATA_FROM_PROGRAM;
