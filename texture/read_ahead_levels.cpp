/*
 * Keeps a block of lower mipmap levels tied to the one picture it was halved from. A filled record
 * ends in takeLevelsFor, which either hands the block over or frees it, or in releaseLevels;
 * lowerLevelsOf builds on the former and halves the picture itself when nothing matched.
 */
#include "texture/read_ahead_levels.h"

#include <algorithm>
#include <cstddef>

#include "texture/mip_chain.h"
#include "texture/texture_upload.h"

ReadAheadLevels levelsOfPicture(const Image& picture, std::uint8_t* chain) {
    ReadAheadLevels levels;
    if (!chain) return levels;
    levels.chain = chain;
    levels.pixels = picture.pixels;
    levels.width = picture.width;
    levels.height = picture.height;
    levels.bytesPerPixel = picture.bytesPerPixel;
    levels.bgr = picture.bgr;
    return levels;
}

std::uint8_t* takeLevelsFor(ReadAheadLevels& levels, const Image& image) {
    // The pixel pointer tells another block apart, while the bgr flag catches a picture whose
    // channels were swapped within the same block.
    const bool same = levels.chain && image.pixels && levels.pixels == image.pixels && levels.width == image.width &&
                      levels.height == image.height && levels.bytesPerPixel == image.bytesPerPixel &&
                      levels.bgr == image.bgr;
    std::uint8_t* chain = same ? levels.chain : nullptr;
    // Cleared first, or releaseLevels would delete the block that is about to be returned.
    if (same) levels.chain = nullptr;
    releaseLevels(levels);
    return chain;
}

void releaseLevels(ReadAheadLevels& levels) {
    delete[] levels.chain;
    levels = ReadAheadLevels{};
}

std::uint8_t* lowerLevelsOf(const Image& image, ReadAheadLevels& levels) {
    std::uint8_t* chain = takeLevelsFor(levels, image);
    return chain ? chain : makeMipChain(image);
}

void rotateLevels180(std::uint8_t* chain, int width, int height, int bytesPerPixel) {
    // rotate180 leaves pictures of fewer than three channels as they are.
    if (!chain || bytesPerPixel < 3) return;
    const std::size_t unit = static_cast<std::size_t>(bytesPerPixel);
    std::uint8_t* level = chain;
    while (width > 1 || height > 1) {
        width = mipLevelSide(width, 1);
        height = mipLevelSide(height, 1);
        // An 8 x 4 picture gives counts of 8, 2 and 1; at 1 both indices start at 0 and nothing is
        // swapped.
        const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
        // The pixel order reversed in place, each pixel's channels kept.
        for (std::size_t low = 0, high = count - 1; low < high; ++low, --high)
            std::swap_ranges(level + low * unit, level + (low + 1) * unit, level + high * unit);
        level += count * unit;
    }
}
