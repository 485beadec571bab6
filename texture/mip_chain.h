// Mipmap levels made on the processor, down to 1 x 1, for images whose sides
// are powers of two (fitToLimits makes every texture's so before upload). A
// texel of a level is its 2 x 2 group of the level above averaged as a
// bilinear sample at the group's middle is: each row's pair first, then the
// two rows, every step rounded half up. Where every side halves evenly, as it
// does for powers of two (a side of 1 stays 1), these are the levels Mesa's
// own generation draws; odd sides would differ from them.
// Software renderers draw those with a blit shader they compile first, which
// costs far more than the whole chain costs here; any driver takes the
// levels as ordinary uploads.
#pragma once

#include <cstddef>
#include <cstdint>

// The size of level `level` of a level-0 picture of width x height: each
// side halved `level` times, never below 1.
int mipLevelSide(int side, int level);

// How many levels a full chain has below level 0 (0 for a 1 x 1 picture).
int mipLevelsBelowZero(int width, int height);

// Bytes of all levels below level 0 together, tightly packed.
std::size_t mipChainBytes(int width, int height, int channels);

// The next level of a width x height level with `channels` bytes per pixel
// into `to` (mipLevelSide(width, 1) x mipLevelSide(height, 1) pixels). A side
// of 1 stays 1 and the other is averaged in pairs.
void halveMipLevel(const std::uint8_t* from, int width, int height, int channels, std::uint8_t* to);
