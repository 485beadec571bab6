/*
 * Sorts a path into a verdict by tests of rising cost: the extension, opening and reading one
 * byte, the JPEG header, then a full decode. The first test that fails decides the verdict. The
 * decode goes through the same readImageByExtension the readers offer, and its pixels are released
 * before returning.
 */
#include "image/picture_check.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include <sys/stat.h>

#include "image/image_readers.h"
#include "image/input_file.h"
#include "image/jpeg_limits.h"

namespace {

bool knownExtension(const char* extension) {
    for (const char* known : {"jpg", "jpeg", "bmp", "tga"})
        if (std::strcmp(extension, known) == 0) return true;
    return false;
}

bool exists(const char* path) {
    struct stat status;
    return stat(path, &status) == 0;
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
        if (!file.isOpen()) return exists(path) ? PictureVerdict::CannotOpen : PictureVerdict::Missing;
        if (!file.read(&first, 1) && std::ferror(file.stream())) return PictureVerdict::CannotOpen;
    }
    // Only "jpg" and "jpeg" start with j among the extensions let through above.
    if (extension[0] == 'j') {
        const JpegHeaderVerdict header = judgeJpegHeader(path, PROGRAM_JPEG_LIMITS);
        // A 20000-pixel-wide RGB header ends here, being over MAX_JPEG_SIDE; unreadable headers
        // and unsupported colours go on to the reader and become NotDecoded.
        if (header.headerRead && header.components != 0 && !header.fits) return PictureVerdict::TooLarge;
    }
    Image image = readImageByExtension(path, extension);
    const bool read = image.pixels != nullptr;
    if (read && width) *width = image.width;
    if (read && height) *height = image.height;
    releasePixels(image);
    return read ? PictureVerdict::Readable : PictureVerdict::NotDecoded;
}
