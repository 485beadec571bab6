/*
 * Sizes pixel blocks by dividing the limit before multiplying, so no product can wrap, and reports
 * exhausted memory as null instead of throwing.
 */
#include "image/pixel_block.h"

#include <limits>
#include <new>

std::uint8_t* allocatePixels(std::size_t count) {
    return new (std::nothrow) std::uint8_t[count];
}

bool pixelBlockSize(std::int64_t width, std::int64_t height, std::int64_t bytesPerPixel,
                    std::uint64_t limit, std::size_t& size) {
    if (width <= 0 || height <= 0 || bytesPerPixel <= 0) return false;
    if (limit > std::numeric_limits<std::size_t>::max()) limit = std::numeric_limits<std::size_t>::max();
    const std::uint64_t w = static_cast<std::uint64_t>(width);
    const std::uint64_t h = static_cast<std::uint64_t>(height);
    const std::uint64_t n = static_cast<std::uint64_t>(bytesPerPixel);
    // With limit 100 and n = 4, w may reach 25; w = 10 then leaves h at most 100 / 40 = 2.
    if (w > limit / n) return false;
    if (h > limit / (w * n)) return false;
    size = static_cast<std::size_t>(w * h * n);
    return true;
}
