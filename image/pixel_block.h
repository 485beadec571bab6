// Allocation of pixel blocks, and the size arithmetic that guards it. Every
// block of an Image comes from allocatePixels and goes back with delete[].
#pragma once

#include <cstddef>
#include <cstdint>

// A block of `count` bytes, or null when memory is exhausted.
std::uint8_t* allocatePixels(std::size_t count);

// width × height × bytesPerPixel when all three are positive and the product
// fits in `limit` bytes; false otherwise (nothing is then worth allocating).
bool pixelBlockSize(std::int64_t width, std::int64_t height, std::int64_t bytesPerPixel,
                    std::uint64_t limit, std::size_t& size);

// The largest block an in-memory operation is asked to produce.
constexpr std::uint64_t MAX_PIXEL_BLOCK_BYTES = std::uint64_t(1) << 40;
