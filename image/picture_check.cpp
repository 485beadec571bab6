#include "image/picture_check.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "image/image_readers.h"
#include "image/input_file.h"

namespace {

bool knownExtension(const char* extension) {
    for (const char* known : {"jpg", "jpeg", "bmp", "tga"})
        if (std::strcmp(extension, known) == 0) return true;
    return false;
}

}  // namespace

PictureVerdict checkPicture(const char* path, int* width, int* height) {
    if (width) *width = 0;
    if (height) *height = 0;
    char extension[5];
    extensionOf(path, extension);
    if (!knownExtension(extension)) return PictureVerdict::UnknownExtension;
    {
        // A folder opens on some systems, and then fails to read; an empty
        // file reads nothing without an error, and is a damaged picture.
        InputFile file(path);
        unsigned char first;
        if (!file.isOpen()) return PictureVerdict::CannotOpen;
        if (!file.read(&first, 1) && std::ferror(file.stream())) return PictureVerdict::CannotOpen;
    }
    Image image = readImageByExtension(path, extension);
    const bool read = image.pixels != nullptr;
    if (read && width) *width = image.width;
    if (read && height) *height = image.height;
    releasePixels(image);
    return read ? PictureVerdict::Readable : PictureVerdict::NotDecoded;
}
