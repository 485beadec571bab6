// Random small height maps and scales through the normal-map computation:
// every kernel this machine runs must give the same bytes, and for scales
// whose slopes stay finite those bytes must be the plain formula's, pixel by
// pixel. Scales include 0, -0, negative, huge, infinite, NaN and subnormal
// ones.
//
// Input: byte 0 picks the scale's kind, bytes 1-4 its bits, byte 5 the width
// (1..64), byte 6 the bytes per pixel (1, 3 or 4); the rest are the heights,
// repeated to fill the map, whose height is however many rows they make
// (1..64).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

#include "tests/texture/normal_map_reference.h"
#include "texture/normal_map.h"
#include "texture/normal_map_kernels.h"

namespace {

float scaleFrom(std::uint8_t kind, const std::uint8_t* bits) {
    float raw;
    std::memcpy(&raw, bits, sizeof raw);
    const float special[] = {0.0f,
                             -0.0f,
                             1.0f,
                             -1.0f,
                             1.3f,
                             0.7692308f,
                             std::numeric_limits<float>::max(),
                             -std::numeric_limits<float>::max(),
                             std::numeric_limits<float>::infinity(),
                             -std::numeric_limits<float>::infinity(),
                             std::numeric_limits<float>::quiet_NaN(),
                             std::numeric_limits<float>::denorm_min(),
                             1e18f,
                             -1e19f};
    const std::size_t count = sizeof special / sizeof special[0];
    if (kind < count) return special[kind];
    // Otherwise the raw bits: every float there is, now and then a small one.
    return kind & 1 ? raw : std::fmod(raw, 64.0f);
}

void fail(const char* what, int x, int y, float scale) {
    std::fprintf(stderr, "normal map: %s at (%d, %d), scale %a\n", what, x, y, static_cast<double>(scale));
    std::abort();
}

// Where the first difference lies, for the message.
void compare(const Image& a, const std::uint8_t* b, const char* what, float scale) {
    const std::size_t bytes = static_cast<std::size_t>(a.width) * a.height * 3;
    for (std::size_t i = 0; i < bytes; ++i) {
        if (a.pixels[i] != b[i]) {
            const int pixel = static_cast<int>(i / 3);
            fail(what, pixel % a.width, pixel / a.width, scale);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 8) return 0;
    const float scale = scaleFrom(data[0], data + 1);
    const int width = 1 + data[5] % 64;
    const int bytesPerPixel = data[6] % 3 == 0 ? 1 : (data[6] % 3 == 1 ? 3 : 4);
    const std::uint8_t* heights = data + 7;
    const std::size_t count = size - 7;
    const std::size_t rowBytes = static_cast<std::size_t>(width) * bytesPerPixel;
    int height = static_cast<int>((count + rowBytes - 1) / rowBytes);
    if (height > 64) height = 64;

    std::vector<std::uint8_t> block(rowBytes * height);
    for (std::size_t i = 0; i < block.size(); ++i) block[i] = heights[i % count];
    Image map;
    map.bytesPerPixel = bytesPerPixel;
    map.width = width;
    map.height = height;
    map.pixels = block.data();

    Image plain;
    if (!computeNormalMapWith(NormalMapKernel::Plain, map, scale, plain)) fail("plain kernel failed", 0, 0, scale);
    if (plain.width != width || plain.height != height || plain.bytesPerPixel != 3) fail("size", 0, 0, scale);

    // Slopes up to 4 |scale|: below this bound their squares stay finite and
    // the formula has a defined truncation everywhere.
    if (std::isfinite(scale) && std::fabs(scale) < 1e18f) {
        const std::vector<std::uint8_t> expected = reference::normalMap(map, scale);
        compare(plain, expected.data(), "plain kernel differs from the formula", scale);
    }
    for (NormalMapKernel kernel : {NormalMapKernel::Sse2, NormalMapKernel::Avx2}) {
        if (!kernelAvailable(kernel)) continue;
        Image other;
        if (!computeNormalMapWith(kernel, map, scale, other)) fail("kernel failed", 0, 0, scale);
        compare(other, plain.pixels, kernel == NormalMapKernel::Sse2 ? "SSE2 differs" : "AVX2 differs", scale);
        releasePixels(other);
    }
    Image fastest;
    if (!computeNormalMap(map, scale, fastest)) fail("computeNormalMap failed", 0, 0, scale);
    compare(fastest, plain.pixels, "computeNormalMap differs", scale);
    releasePixels(fastest);
    releasePixels(plain);
    return 0;
}
