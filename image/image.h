// The in-memory picture: packed rows, row 0 at the bottom, one byte per
// channel. The record is copied by value; its pixel block belongs to whoever
// holds it and is released with releasePixels. An Image is empty whenever
// `pixels` is null, whatever its other fields say.
#pragma once

#include <cstdint>

struct Image {
    std::int32_t bytesPerPixel = 0;  // 1, 3 or 4
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint8_t* pixels = nullptr;  // width * height * bytesPerPixel bytes
    bool bgr = false;                // first three bytes are blue, green, red
};

// Frees the pixel block (allocated with new[]) and sets `pixels` to null; the
// other fields stay.
void releasePixels(Image& image);

// New Images; the source is left untouched. Empty on failure.
Image resampleBilinear(const Image& source, std::int32_t newWidth, std::int32_t newHeight);
Image halveWidth(const Image& source);
Image halveHeight(const Image& source);
Image halveBoth(const Image& source);

// In place; on failure the Image stays as it was.
void flipRows(Image& image);
void rotate180(Image& image);
void swapRedBlue(Image& image);

bool isPowerOfTwo(std::int32_t v);
std::int32_t roundUpToPowerOfTwo(std::int32_t v);
