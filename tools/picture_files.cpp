/*
 * Encodes pixel buffers as JPEG through libjpeg and as BMP field by field, and rounds colour
 * channels to bytes. Both writers compare the buffer's size with the dimensions before opening the
 * file, so a mismatch leaves an existing file untouched. The result of fclose counts as well,
 * because buffered data may not be written until then.
 */
#include "picture_files.h"

#include <cstdio>

#include <jpeglib.h>

std::uint8_t toByte(double v) {
    double s = v * 255.0 + 0.5;
    if (s < 0) s = 0;
    if (s > 255) s = 255;
    return static_cast<std::uint8_t>(s);
}

bool writeJpeg(const char* path, int width, int height, int components,
               const std::vector<std::uint8_t>& pixels, int quality) {
    if (components != 1 && components != 3) return false;
    if (pixels.size() != static_cast<size_t>(width) * height * components) return false;
    std::FILE* file = std::fopen(path, "wb");
    if (!file) return false;

    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    // The error manager must be in place before jpeg_create_compress, which may already report
    // through it.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = components;
    info.in_color_space = components == 3 ? JCS_RGB : JCS_GRAYSCALE;
    // Reads in_color_space, so that must be set before, and resets the other parameters, so
    // quality, transform and coding must be set after.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    info.dct_method = JDCT_ISLOW;  // the exact integer transform: same bytes everywhere
    info.optimize_coding = TRUE;
    jpeg_start_compress(&info, TRUE);
    const int stride = width * components;
    while (info.next_scanline < info.image_height) {
        // libjpeg's row type is not const, though compression only reads the row.
        // jpeg_write_scanlines advances next_scanline, which ends the loop.
        JSAMPROW row = const_cast<JSAMPROW>(&pixels[static_cast<size_t>(info.next_scanline) * stride]);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    bool ok = std::ferror(file) == 0;
    return std::fclose(file) == 0 && ok;
}

namespace {

// Writes the low byte first whatever the machine's byte order, as BMP requires: 0x4D42 comes out
// as 0x42, 0x4D.
void put16(std::FILE* f, unsigned v) {
    std::fputc(static_cast<int>(v & 0xFF), f);
    std::fputc(static_cast<int>((v >> 8) & 0xFF), f);
}

void put32(std::FILE* f, unsigned long v) {
    put16(f, static_cast<unsigned>(v & 0xFFFF));
    put16(f, static_cast<unsigned>((v >> 16) & 0xFFFF));
}

}  // namespace

bool writeBmp24(const char* path, int width, int height, const std::vector<std::uint8_t>& rgb) {
    if (rgb.size() != static_cast<size_t>(width) * height * 3) return false;
    std::FILE* file = std::fopen(path, "wb");
    if (!file) return false;
    // Rounds the row up to a multiple of 4 bytes: width 5 gives 15 + 3 = 18, masked to 16, so one
    // byte of padding.
    const unsigned long stride = (static_cast<unsigned long>(width) * 3 + 3) & ~3UL;
    const unsigned long imageBytes = stride * static_cast<unsigned long>(height);
    put16(file, 0x4D42);             // "BM"
    // 54 is the 14-byte file header plus the 40-byte information header.
    put32(file, 54 + imageBytes);    // file size
    put32(file, 0);                  // reserved
    put32(file, 54);                 // pixel offset
    put32(file, 40);                 // information header size
    put32(file, static_cast<unsigned long>(width));
    put32(file, static_cast<unsigned long>(height));  // positive: bottom row first
    put16(file, 1);                  // planes
    put16(file, 24);                 // bits per pixel
    put32(file, 0);                  // uncompressed
    put32(file, imageBytes);
    put32(file, 2835);               // 72 dpi
    put32(file, 2835);
    put32(file, 0);
    put32(file, 0);
    // Reused for each row; the padding at its end is never assigned and stays 0.
    std::vector<std::uint8_t> row(stride, 0);
    for (int y = height - 1; y >= 0; --y) {
        const std::uint8_t* src = &rgb[static_cast<size_t>(y) * width * 3];
        for (int x = 0; x < width; ++x) {
            row[x * 3 + 0] = src[x * 3 + 2];
            row[x * 3 + 1] = src[x * 3 + 1];
            row[x * 3 + 2] = src[x * 3 + 0];
        }
        std::fwrite(row.data(), 1, row.size(), file);
    }
    bool ok = std::ferror(file) == 0;
    return std::fclose(file) == 0 && ok;
}
