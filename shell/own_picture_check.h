// Whether a person's own picture can be used: read with the program's reader
// for its extension, and, when it cannot, a box that says in the chosen
// language that it is not a picture this demo can read, and why (an
// extension no reader takes, a file that cannot be opened, contents the
// reader refuses, a path too long to keep). The old picture stays then.
#pragma once

#include "image/picture_check.h"
#include "platform/win32.h"

// `pathFits` false: the path was cut to fit and is refused as too long
// (the name shown is still the cut path's).
bool ownPictureReadable(HWND owner, const char* path, bool pathFits = true);

// As ownPictureReadable with the reader's verdict already had.
bool ownPictureVerdictShown(HWND owner, const char* path, bool pathFits, PictureVerdict verdict);

// For the surroundings: readable, and twice as wide as high; a picture of
// another shape is refused in the same box, saying so.
bool ownPanoramaReadable(HWND owner, const char* path, bool pathFits = true);
