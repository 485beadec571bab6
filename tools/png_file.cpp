// The icons, as PNG through libpng's simplified API.
#include <png.h>

#include "picture_files.h"

// The size is checked first because libpng receives only a pointer and reads as many bytes as the
// dimensions imply. The row stride of 0 means tightly packed rows, top first.
bool writePngRgba(const char* path, int width, int height, const std::vector<std::uint8_t>& rgba) {
    if (rgba.size() != static_cast<size_t>(width) * height * 4) return false;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    const bool ok = png_image_write_to_file(&image, path, 0, rgba.data(), 0, nullptr) != 0;
    png_image_free(&image);
    return ok;
}
