/*
 * Sizes and fills mipmap chains by repeated halving. The counting functions step through the same
 * sizes, so mipChainBytes covers exactly the levels mipLevelsBelowZero counts. halveMipLevel
 * writes one level into memory the caller provides.
 */
#include "texture/mip_chain.h"

int mipLevelSide(int side, int level) {
    side >>= level;
    return side > 1 ? side : 1;
}

int mipLevelsBelowZero(int width, int height) {
    int levels = 0;
    // 8 x 2 goes to 4 x 1, 2 x 1 and 1 x 1: three levels, or 28 bytes with 4 channels.
    while (width > 1 || height > 1) {
        width = mipLevelSide(width, 1);
        height = mipLevelSide(height, 1);
        ++levels;
    }
    return levels;
}

std::size_t mipChainBytes(int width, int height, int channels) {
    std::size_t bytes = 0;
    while (width > 1 || height > 1) {
        width = mipLevelSide(width, 1);
        height = mipLevelSide(height, 1);
        bytes += static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * static_cast<std::size_t>(channels);
    }
    return bytes;
}

void halveMipLevel(const std::uint8_t* from, int width, int height, int channels, std::uint8_t* to) {
    const int halfWidth = mipLevelSide(width, 1);
    const int halfHeight = mipLevelSide(height, 1);
    const std::size_t n = static_cast<std::size_t>(channels);
    const std::size_t rowBytes = static_cast<std::size_t>(width) * n;
    // The second column and row of each group; the same one where a side is 1.
    const std::size_t nextColumn = width > 1 ? n : 0;
    // An offset of 0 averages a texel with itself, which leaves it unchanged and avoids reading
    // past a side of 1.
    const std::size_t nextRow = height > 1 ? rowBytes : 0;
    for (int y = 0; y < halfHeight; ++y) {
        const std::uint8_t* row = from + static_cast<std::size_t>(height > 1 ? 2 * y : y) * rowBytes;
        for (int x = 0; x < halfWidth; ++x) {
            const std::uint8_t* a = row + static_cast<std::size_t>(width > 1 ? 2 * x : x) * n;
            const std::uint8_t* c = a + nextRow;
            for (std::size_t k = 0; k < n; ++k) {
                // Rounding at each step matters: pairs 10, 11 and 20, 20 give 11 and 20, then 16,
                // while the plain mean 15.25 would give 15.
                const int lower = (a[k] + a[k + nextColumn] + 1) >> 1;
                const int upper = (c[k] + c[k + nextColumn] + 1) >> 1;
                *to++ = static_cast<std::uint8_t>((lower + upper + 1) >> 1);
            }
        }
    }
}
