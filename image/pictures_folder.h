// Where a screenshot goes when the start folder cannot be written: the
// user's pictures folder (XDG_PICTURES_DIR from the environment, else from
// $XDG_CONFIG_HOME/user-dirs.dirs or ~/.config/user-dirs.dirs), else
// ~/Pictures, else the home folder itself (HOME, on Windows USERPROFILE).
#pragma once

#include <cstddef>

constexpr int PICTURES_FOLDER_CHOICES = 3;

// Choice 0, 1 or 2 of the list above into out, with a closing separator;
// false when that choice is not known (no such setting, no home) or does not
// fit.
bool picturesFolder(int choice, char* out, std::size_t capacity);
