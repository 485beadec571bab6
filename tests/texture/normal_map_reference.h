// The normal map written the plain way, one pixel at a time, straight from
// the formula: the reference that the optimised computation must match bit
// for bit.
#pragma once

#include <cmath>
#include <algorithm>
#include <cstdint>
#include <vector>

#include "image/image.h"

// Plain single-precision operations, never fused (g++ does not fuse in
// standard mode; clang is told here).
#ifdef __clang__
#pragma STDC FP_CONTRACT OFF
#endif

namespace reference {

inline int height(const Image& map, int x, int y) {
    int column = ((x % map.width) + map.width) % map.width;
    int row = std::min(std::max(y, 0), map.height - 1);
    return map.pixels[(row * map.width + column) * map.bytesPerPixel];
}

// Rounded down; the results lie in 0..255 (a rounding error at a slope of
// almost +-1 must not wrap around).
inline std::uint8_t truncated(float value) {
    int whole = static_cast<int>(std::floor(value));
    return static_cast<std::uint8_t>(std::min(std::max(whole, 0), 255));
}

// One pixel from its Sobel sums: left column minus right column, row below
// minus row above.
inline void normalFromSums(int dx, int dy, float scale, std::uint8_t* pixel) {
    const float inverse255 = 1.0f / 255.0f;
    float nx = scale * static_cast<float>(dx) * inverse255;
    float ny = scale * static_cast<float>(dy) * inverse255;
    float n = 1.0f / std::sqrt(nx * nx + ny * ny + 1.0f);
    pixel[0] = truncated((nx * n + 1.0f) * 0.5f * 255.0f);
    pixel[1] = truncated((ny * n + 1.0f) * 0.5f * 255.0f);
    pixel[2] = truncated((n + 1.0f) * 0.5f * 255.0f);
}

inline std::vector<std::uint8_t> normalMap(const Image& map, float scale) {
    std::vector<std::uint8_t> out(static_cast<size_t>(map.width) * map.height * 3);
    for (int x = 0; x < map.width; ++x) {
        for (int y = 0; y < map.height; ++y) {
            auto h = [&](int a, int b) { return height(map, a, b); };
            int left = h(x - 1, y - 1) + 2 * h(x - 1, y) + h(x - 1, y + 1);
            int right = h(x + 1, y - 1) + 2 * h(x + 1, y) + h(x + 1, y + 1);
            int below = h(x - 1, y - 1) + 2 * h(x, y - 1) + h(x + 1, y - 1);
            int above = h(x - 1, y + 1) + 2 * h(x, y + 1) + h(x + 1, y + 1);
            normalFromSums(left - right, below - above, scale, &out[(static_cast<size_t>(y) * map.width + x) * 3]);
        }
    }
    return out;
}

}  // namespace reference
