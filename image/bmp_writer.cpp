/*
 * Turns an in-memory picture into a bitmap file held in two pieces, a fixed block of headers and
 * one block of padded pixel rows. writeBmp checks the size limits first, then builds all rows in
 * memory, and only then opens the file, so a refused picture or failed allocation leaves an
 * existing file untouched. The row stride computed here sizes the pixel block and also feeds the
 * sizes stated in the headers, so both must keep using the same function.
 */
#include "image/bmp_writer.h"

#include <cstddef>
#include <cstdint>

#include <new>

namespace {

constexpr std::uint32_t HEADERS_SIZE = 14 + 40;

// Low byte first, whatever the host's byte order; the pointer is taken by reference so that
// successive calls fill consecutive fields.
void put16(std::uint8_t*& to, std::uint32_t value) {
    *to++ = static_cast<std::uint8_t>(value);
    *to++ = static_cast<std::uint8_t>(value >> 8);
}

void put32(std::uint8_t*& to, std::uint32_t value) {
    put16(to, value & 0xFFFFu);
    put16(to, value >> 16);
}

}  // namespace

int bmpRowStride(int width) {
    // Width 5 gives (15 + 3) / 4 * 4 = 16, one byte of padding.
    return (width * 3 + 3) / 4 * 4;
}

bool writeBmpHeaders(std::FILE* file, int width, int height) {
    const std::uint32_t imageSize = static_cast<std::uint32_t>(bmpRowStride(width)) * static_cast<std::uint32_t>(height);
    // The puts below must add up to exactly these 54 bytes, since the whole array is written.
    std::uint8_t bytes[HEADERS_SIZE];
    std::uint8_t* to = bytes;
    put16(to, 0x4D42);                       // "BM"
    put32(to, HEADERS_SIZE + imageSize);     // whole file
    put16(to, 0);
    put16(to, 0);
    put32(to, HEADERS_SIZE);                 // pixels follow the headers
    put32(to, 40);
    put32(to, static_cast<std::uint32_t>(width));
    put32(to, static_cast<std::uint32_t>(height));  // positive: bottom row first
    put16(to, 1);                            // planes
    put16(to, 24);                           // bits per pixel
    put32(to, 0);                            // uncompressed
    put32(to, imageSize);
    put32(to, 0);                            // pixels per metre, x and y
    put32(to, 0);
    put32(to, 0);                            // no palette
    put32(to, 0);
    return std::fwrite(bytes, 1, sizeof bytes, file) == sizeof bytes;
}

void writeBmp(const Image& image, const char* path) {
    // Only three-channel pictures whose file size a bitmap header can state.
    if (!image.pixels || image.bytesPerPixel != 3 || image.width <= 0 || image.height <= 0) return;
    // Keeps width * 3 + 3 within int, so this must precede the stride call.
    if (image.width > (0x7FFFFFFF - 3) / 3) return;
    const std::size_t stride = static_cast<std::size_t>(bmpRowStride(image.width));
    const std::uint64_t size = static_cast<std::uint64_t>(stride) * static_cast<std::uint64_t>(image.height);
    if (size > 0xFFFFFFFFu - HEADERS_SIZE) return;

    // The trailing parentheses zero the block, which is what sets the padding bytes.
    std::uint8_t* block = new (std::nothrow) std::uint8_t[static_cast<std::size_t>(size)]();
    if (!block) return;
    const std::uint8_t* from = image.pixels;
    for (std::int32_t y = 0; y < image.height; ++y) {
        // The target restarts at each stride, while the source pointer runs on because its rows
        // are packed.
        std::uint8_t* to = block + static_cast<std::size_t>(y) * stride;
        for (std::int32_t x = 0; x < image.width; ++x, from += 3, to += 3) {
            if (image.bgr) {
                to[0] = from[0];
                to[1] = from[1];
                to[2] = from[2];
            } else {
                to[0] = from[2];
                to[1] = from[1];
                to[2] = from[0];
            }
        }
    }

    std::FILE* file = std::fopen(path, "wb");
    if (file) {
        writeBmpHeaders(file, image.width, image.height);
        std::fwrite(block, 1, static_cast<std::size_t>(size), file);
        std::fclose(file);
    }
    delete[] block;
}
