// The per-row work of the normal-map computation. The last step, from Sobel
// sums to bytes, comes in three forms: plain C++, SSE2 (four pixels per step)
// and AVX2 (eight), all giving the same bytes: every value comes from the
// same single-precision operations in the same order, and SIMD square root
// and division round exactly like scalar ones.
#pragma once

#include <cstdint>

#include "image/image.h"

// Sums of 8-bit heights with weights 1, 2, 1 (and their differences) stay
// within +-1020, so 16 bits hold every intermediate sum.
using NormalSum = std::int16_t;

enum class NormalMapKernel { Plain, Sse2, Avx2 };

// Whether this build and this processor can run the kernel.
bool kernelAvailable(NormalMapKernel kernel);
NormalMapKernel fastestKernel();

// The row sums of row y, with one wrapped column on either side (entries 0
// and width + 1) so that the pixel loop needs no modulo:
//   columnSums[x + 1] = h(x, y-1) + 2 h(x, y) + h(x, y+1)
//   rowDifferences[x + 1] = h(x, y-1) - h(x, y+1)
// where the rows below and above are already clamped; stride is the height
// map's bytes per pixel (channel 0 is the height).
void fillRowSums(const std::uint8_t* below, const std::uint8_t* here, const std::uint8_t* above, int width,
                 int stride, NormalSum* columnSums, NormalSum* rowDifferences);

// The two Sobel sums of every pixel of the row from its padded row sums:
//   dx[x] = columnSums[x] - columnSums[x + 2]              (left - right)
//   dy[x] = rowDifferences[x] + 2 rowDifferences[x + 1] + rowDifferences[x + 2]
void sobelSums(const NormalSum* columnSums, const NormalSum* rowDifferences, int width, NormalSum* dx,
               NormalSum* dy);

// count normal-map pixels from their Sobel sums: the slopes scale * sum /
// 255, normalised with the 1 of the vertical, mapped to 0..255 and
// truncated; `channels` bytes each, 3 (red, green, blue) or 4 (alpha 255).
void normalsFromSums(NormalMapKernel kernel, const NormalSum* dx, const NormalSum* dy, int count, float scale,
                     std::uint8_t* out, int channels = 3);

// sobelSums and normalsFromSums of one row in one; dx and dy (count
// entries each) are scratch space. The AVX2 kernel forms the four-byte
// pixels straight from the row sums.
void normalsFromRowSums(NormalMapKernel kernel, const NormalSum* columnSums, const NormalSum* rowDifferences,
                        int count, float scale, std::uint8_t* out, int channels, NormalSum* dx, NormalSum* dy);

// computeNormalMap with a chosen kernel (the tests hold them all to one
// reference; computeNormalMap takes the fastest).
bool computeNormalMapWith(NormalMapKernel kernel, const Image& heightMap, float scale, Image& normalMap,
                          int channels = 3);
