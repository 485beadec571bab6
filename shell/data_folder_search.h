// Where the program finds data/: in the start folder (the current
// directory), else beside the program, else in the installed share folder
// (share/embm beside bin/). The first of them whose data/ holds font.bmp,
// the one file every start needs, is taken; when none does, the last one
// tried, so that a missing-file box names a full path the user can look at.
#pragma once

// Fills dataFolder (state/data_folder.h) from the current directory and the
// program's path (GetCurrentDirectory, GetModuleFileName). Run once at start.
// False when no folder tried holds data/font.bmp.
bool findDataFolder();

// The folders the last search tried, in order (each with its closing
// separator); "" for an index past them.
int searchedDataFolderCount();
// What the last search gave (findDataFolder's result).
bool dataFolderFound();
const char* searchedDataFolder(int index);

// The folder of the installed data, relative to the program's folder
// ("../share/embm" for bin/embm and share/embm/data).
extern const char* const INSTALLED_DATA_FROM_PROGRAM;
