// Halving by box filtering: pairs (or 2 x 2 groups) of pixels averaged with
// the sum shifted right, so averages round down; an odd last column or row
// is dropped.
#include <cstddef>

#include "image/image.h"
#include "image/pixel_block.h"

namespace {

// The record of the result: the source's fields with the new size and no
// block yet.
Image resultShape(const Image& source, std::int32_t width, std::int32_t height) {
    Image result = source;
    result.pixels = nullptr;
    result.width = width;
    result.height = height;
    return result;
}

// Allocates the result's block; false (and `result` stays empty) when the
// source has nothing to read or memory is exhausted. A side of zero gives a
// block of zero bytes.
bool allocateResult(const Image& source, Image& result) {
    if (!source.pixels || source.bytesPerPixel <= 0 || result.width < 0 || result.height < 0) return false;
    std::size_t size = 0;
    if (result.width > 0 && result.height > 0 &&
        !pixelBlockSize(result.width, result.height, result.bytesPerPixel, MAX_PIXEL_BLOCK_BYTES, size)) {
        return false;
    }
    result.pixels = allocatePixels(size);
    return result.pixels != nullptr;
}

const std::uint8_t* pixelAt(const Image& image, std::int32_t x, std::int32_t y) {
    return image.pixels + (static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) + static_cast<std::size_t>(x)) *
                              static_cast<std::size_t>(image.bytesPerPixel);
}

}  // namespace

Image halveWidth(const Image& source) {
    if (source.width <= 1) return resultShape(source, source.width, source.height);
    Image result = resultShape(source, source.width >> 1, source.height);
    if (!allocateResult(source, result)) return result;
    const std::size_t n = static_cast<std::size_t>(source.bytesPerPixel);
    std::uint8_t* to = result.pixels;
    for (std::int32_t y = 0; y < result.height; ++y) {
        for (std::int32_t x = 0; x < result.width; ++x) {
            const std::uint8_t* a = pixelAt(source, 2 * x, y);
            const std::uint8_t* b = a + n;
            for (std::size_t k = 0; k < n; ++k) *to++ = static_cast<std::uint8_t>((a[k] + b[k]) >> 1);
        }
    }
    return result;
}

Image halveHeight(const Image& source) {
    if (source.height <= 1) return resultShape(source, source.width, source.height);
    Image result = resultShape(source, source.width, source.height >> 1);
    if (!allocateResult(source, result)) return result;
    const std::size_t n = static_cast<std::size_t>(source.bytesPerPixel);
    std::uint8_t* to = result.pixels;
    for (std::int32_t y = 0; y < result.height; ++y) {
        for (std::int32_t x = 0; x < result.width; ++x) {
            const std::uint8_t* a = pixelAt(source, x, 2 * y);
            const std::uint8_t* b = pixelAt(source, x, 2 * y + 1);
            for (std::size_t k = 0; k < n; ++k) *to++ = static_cast<std::uint8_t>((a[k] + b[k]) >> 1);
        }
    }
    return result;
}

Image halveBoth(const Image& source) {
    if (source.width <= 1 && source.height <= 1) return resultShape(source, source.width, source.height);
    Image result = resultShape(source, source.width >> 1, source.height >> 1);
    if (!allocateResult(source, result)) return result;
    const std::size_t n = static_cast<std::size_t>(source.bytesPerPixel);
    std::uint8_t* to = result.pixels;
    for (std::int32_t y = 0; y < result.height; ++y) {
        for (std::int32_t x = 0; x < result.width; ++x) {
            const std::uint8_t* a = pixelAt(source, 2 * x, 2 * y);
            const std::uint8_t* b = a + n;
            const std::uint8_t* c = pixelAt(source, 2 * x, 2 * y + 1);
            const std::uint8_t* d = c + n;
            for (std::size_t k = 0; k < n; ++k) *to++ = static_cast<std::uint8_t>((a[k] + b[k] + c[k] + d[k]) >> 2);
        }
    }
    return result;
}
