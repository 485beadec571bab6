// Choosing the reader by the file name's extension.
#include <cstring>

#include "image/image_readers.h"

// Ends `out` before the early returns, so a null path or one without a dot gives "".
void extensionOf(const char* path, char out[5]) {
    out[0] = '\0';
    if (!path) return;
    const char* dot = std::strrchr(path, '.');
    if (!dot) return;
    int length = 0;
    // Four characters at most leave out[4] for the terminator: "a.b.JPEG2" gives "jpeg".
    for (const char* c = dot + 1; *c != '\0' && length < 4; ++c) {
        char letter = *c;
        if (letter >= 'A' && letter <= 'Z') letter = static_cast<char>(letter - 'A' + 'a');
        out[length++] = letter;
    }
    out[length] = '\0';
}

// strcmp is case-sensitive, so "BMP" matches nothing here; extensionOf supplies the lowercase
// form.
Image readImageByExtension(const char* path, const char* lowercasedExtension) {
    if (!lowercasedExtension) return Image{};
    if (std::strcmp(lowercasedExtension, "bmp") == 0) return readBmp(path);
    if (std::strcmp(lowercasedExtension, "jpg") == 0) return readJpeg(path);
    if (std::strcmp(lowercasedExtension, "jpeg") == 0) return readJpeg(path);
    if (std::strcmp(lowercasedExtension, "tga") == 0) return readTga(path);
    return Image{};
}
