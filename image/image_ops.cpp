// The in-place operations of the Image record and the power-of-two rules.
#include <cstddef>
#include <utility>

#include "image/image.h"
#include "image/pixel_block.h"

void releasePixels(Image& image) {
    delete[] image.pixels;
    image.pixels = nullptr;
}

namespace {

// Replaces the block with one that holds the same units of `unitBytes` bytes
// in reverse order; the Image stays as it was when no block can be had.
void reverseUnits(Image& image, std::size_t unitBytes) {
    std::size_t size = 0;
    if (!pixelBlockSize(image.width, image.height, image.bytesPerPixel, MAX_PIXEL_BLOCK_BYTES, size)) return;
    std::uint8_t* reversed = allocatePixels(size);
    if (!reversed) return;
    const std::size_t count = unitBytes ? size / unitBytes : 0;
    for (std::size_t u = 0; u < count; ++u) {
        const std::uint8_t* from = image.pixels + (count - 1 - u) * unitBytes;
        std::uint8_t* to = reversed + u * unitBytes;
        for (std::size_t b = 0; b < unitBytes; ++b) to[b] = from[b];
    }
    releasePixels(image);
    image.pixels = reversed;
}

}  // namespace

void flipRows(Image& image) {
    if (!image.pixels) return;
    reverseUnits(image, static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.bytesPerPixel));
}

// Pixel (x, y) takes pixel (w-1-x, h-1-y): in a packed block that is the pixel
// order reversed, each pixel's channels kept in their order.
void rotate180(Image& image) {
    if (!image.pixels || image.bytesPerPixel < 3) return;
    reverseUnits(image, static_cast<std::size_t>(image.bytesPerPixel));
}

void swapRedBlue(Image& image) {
    if (!image.bgr || image.bytesPerPixel < 3 || !image.pixels) return;
    std::size_t size = 0;
    if (!pixelBlockSize(image.width, image.height, image.bytesPerPixel, MAX_PIXEL_BLOCK_BYTES, size)) return;
    const std::size_t n = static_cast<std::size_t>(image.bytesPerPixel);
    for (std::size_t at = 0; at < size; at += n) std::swap(image.pixels[at], image.pixels[at + 2]);
    image.bgr = false;
}

bool isPowerOfTwo(std::int32_t v) {
    return v > 0 && (v & (v - 1)) == 0;
}

std::int32_t roundUpToPowerOfTwo(std::int32_t v) {
    if (isPowerOfTwo(v)) return v;
    if (v <= 0) return 1;
    // 2 to the number of significant bits of v; 2^31 does not fit, so the
    // largest sides saturate at 2^30.
    std::int32_t power = 1;
    while (v != 0 && power < (std::int32_t(1) << 30)) {
        v >>= 1;
        power <<= 1;
    }
    return power;
}
