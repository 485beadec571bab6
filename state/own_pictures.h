// The person's own pictures in place of the data folder's: a file dropped on
// the window and accepted becomes the earth texture or the height map of
// every Scene built from then on (and of every M or N rebuild). The paths
// are kept as the window system gave them; the data folder is never written.
#pragma once

enum class OwnPicture { EarthTexture, HeightMap };
constexpr int OWN_PICTURE_KINDS = 2;

constexpr int OWN_PICTURE_PATH_CAPACITY = 4096;

// Records the file for that picture; a null or empty path goes back to the
// data folder's file. False (and nothing changed) for a path that does not
// fit.
bool setOwnPicture(OwnPicture which, const char* path);
// The recorded file, or null while the data folder's file is used.
const char* ownPicture(OwnPicture which);
