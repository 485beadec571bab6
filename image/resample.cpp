// Bilinear resampling to a new size. The sample grid is scaled by the source
// size itself (not size - 1), so the last output row and column land one past
// the source's edge and are clamped to it.
#include <cmath>
#include <cstddef>
#include <new>

#include "image/image.h"
#include "image/pixel_block.h"

namespace {

// Source coordinate of output index i along an axis of `outCount` samples
// over `sourceCount` source pixels. A single sample takes the first pixel.
float sampleCoordinate(std::int32_t i, std::int32_t outCount, std::int32_t sourceCount) {
    if (outCount <= 1) return 0.0f;
    const float sample = static_cast<float>(i) / static_cast<float>(outCount - 1) * static_cast<float>(sourceCount);
    return sample;
}

}  // namespace

Image resampleBilinear(const Image& source, std::int32_t newWidth, std::int32_t newHeight) {
    Image result;
    result.bytesPerPixel = source.bytesPerPixel;
    result.bgr = source.bgr;
    result.width = newWidth;
    result.height = newHeight;

    std::size_t outSize = 0;
    std::size_t inSize = 0;
    if (!source.pixels) return result;
    if (!pixelBlockSize(newWidth, newHeight, source.bytesPerPixel, MAX_PIXEL_BLOCK_BYTES, outSize)) return result;
    if (!pixelBlockSize(source.width, source.height, source.bytesPerPixel, MAX_PIXEL_BLOCK_BYTES / sizeof(float), inSize)) return result;

    std::uint8_t* out = allocatePixels(outSize);
    if (!out) return result;
    float* work = new (std::nothrow) float[inSize];
    if (!work) {
        delete[] out;
        return result;
    }
    for (std::size_t b = 0; b < inSize; ++b) work[b] = static_cast<float>(source.pixels[b]);

    const std::int32_t w = source.width;
    const std::int32_t h = source.height;
    const std::size_t n = static_cast<std::size_t>(source.bytesPerPixel);
    auto at = [&](std::int32_t x, std::int32_t y, std::size_t k) {
        return work[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * n + k];
    };

    std::uint8_t* to = out;
    for (std::int32_t j = 0; j < newHeight; ++j) {
        const float sy = sampleCoordinate(j, newHeight, h);
        std::int32_t y0 = static_cast<std::int32_t>(std::floor(sy));
        const float fy = sy - static_cast<float>(y0);
        const bool yInside = y0 < h - 1;
        if (!yInside) y0 = h - 1;
        for (std::int32_t i = 0; i < newWidth; ++i) {
            const float sx = sampleCoordinate(i, newWidth, w);
            std::int32_t x0 = static_cast<std::int32_t>(std::floor(sx));
            const float fx = sx - static_cast<float>(x0);
            const bool xInside = x0 < w - 1;
            if (!xInside) x0 = w - 1;
            for (std::size_t k = 0; k < n; ++k) {
                float value;
                if (xInside && yInside) {
                    value = (1.0f - fy) * ((1.0f - fx) * at(x0, y0, k) + fx * at(x0 + 1, y0, k)) +
                            fy * ((1.0f - fx) * at(x0, y0 + 1, k) + fx * at(x0 + 1, y0 + 1, k));
                } else if (xInside) {
                    value = (1.0f - fx) * at(x0, y0, k) + fx * at(x0 + 1, y0, k);
                } else if (yInside) {
                    value = (1.0f - fy) * at(x0, y0, k) + fy * at(x0, y0 + 1, k);
                } else {
                    value = at(x0, y0, k);
                }
                // Weights sum to one, so the value stays within 0..255;
                // truncation toward zero, as a plain conversion does.
                *to++ = static_cast<std::uint8_t>(value);
            }
        }
    }

    delete[] work;
    result.pixels = out;
    return result;
}
