/*
 * Brings a picture to power-of-two sides by resampling up, then halves it until it fits maxSize.
 * Every step passes its new Image through takeResult, which frees the old pixels, and an empty
 * result ends the fitting at once.
 */
#include "texture/image_fitting.h"

#include <algorithm>

bool takeResult(Image& image, Image result) {
    releasePixels(image);
    image = result;
    return image.pixels != nullptr;
}

bool fitToPowerOfTwo(Image& image, int maxSize) {
    if (!image.pixels) return false;
    if (!isPowerOfTwo(image.width) || !isPowerOfTwo(image.height)) {
        Image resized = resampleBilinear(image, roundUpToPowerOfTwo(image.width),
                                         roundUpToPowerOfTwo(image.height));
        if (!takeResult(image, resized)) return false;
    }
    if (image.width > maxSize) {
        // With maxSize 512, 4096 x 1024 becomes 2048 x 512 here; the next loop then halves the
        // width alone to 512.
        while (image.height > maxSize && image.width > maxSize) {
            if (!takeResult(image, halveBoth(image))) return false;
        }
        while (image.width > maxSize) {
            if (!takeResult(image, halveWidth(image))) return false;
        }
    }
    while (image.height > maxSize) {
        if (!takeResult(image, halveHeight(image))) return false;
    }
    return true;
}

bool fitToSquare(Image& image, int maxSize) {
    if (!image.pixels) return false;
    bool square = image.width == image.height;
    if (!square || !isPowerOfTwo(image.width)) {
        // 300 x 200 rounds up to 512 and 256, so the side is 512.
        std::int32_t side =
            std::max(roundUpToPowerOfTwo(image.width), roundUpToPowerOfTwo(image.height));
        if (!takeResult(image, resampleBilinear(image, side, side))) return false;
    }
    while (image.width > maxSize) {
        if (!takeResult(image, halveBoth(image))) return false;
    }
    return true;
}
