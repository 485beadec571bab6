// The person's own pictures in place of the data folder's: a file dropped on
// the window (or named on the command line) and accepted becomes the earth
// texture, the height map or the surroundings of every Scene built from then
// on (and of every M or N rebuild). The surroundings are a panorama or six
// face pictures; the shell keeps one of the two. The paths are kept as the
// window system gave them; the data folder is never written.
#pragma once

enum class OwnPicture {
    EarthTexture,
    HeightMap,
    Panorama,
    // The six faces, in the order of the face files: right, left, top,
    // bottom, back, front.
    FaceRight,
    FaceLeft,
    FaceTop,
    FaceBottom,
    FaceBack,
    FaceFront,
};
constexpr int OWN_PICTURE_KINDS = 9;
constexpr int OWN_FACE_KINDS = 6;

// The own face of index 0 (right) to 5 (front).
constexpr OwnPicture ownFace(int index) { return static_cast<OwnPicture>(static_cast<int>(OwnPicture::FaceRight) + index); }

constexpr int OWN_PICTURE_PATH_CAPACITY = 4096;

// Records the file for that picture; a null or empty path goes back to the
// data folder's file. False (and nothing changed) for a path that does not
// fit.
bool setOwnPicture(OwnPicture which, const char* path);
// The recorded file, or null while the data folder's file is used.
const char* ownPicture(OwnPicture which);
