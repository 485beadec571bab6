// Whether a file is a picture the program's readers take, and if not, why:
// the reader is chosen by the extension, as the loaders choose it.
#pragma once

enum class PictureVerdict {
    Readable,
    UnknownExtension,  // not .jpg, .jpeg, .bmp or .tga
    CannotOpen,        // a folder, not readable, or (Missing aside) gone
    NotDecoded,        // the reader refused the contents: damaged, or a kind it does not take
    Missing,           // no such file
    TooLarge,          // a JPEG whose header asks for more than the reader decodes
};

// Reads the whole picture (and frees it again). Where given, `width` and
// `height` receive the size of a readable picture (0 otherwise).
PictureVerdict checkPicture(const char* path, int* width = nullptr, int* height = nullptr);
