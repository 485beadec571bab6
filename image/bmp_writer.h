// Writing uncompressed 24-bit Windows bitmaps.
#pragma once

#include <cstdio>

#include "image/image.h"

// Bytes per row of a 24-bit bitmap: width × 3 rounded up to four.
int bmpRowStride(int width);

// The 14-byte file header and 40-byte information header of a 24-bit,
// bottom-up, uncompressed bitmap of the given size, without palette; false
// when the stream did not take them all.
bool writeBmpHeaders(std::FILE* file, int width, int height);

// Writes a three-channel Image, rows in memory order (bottom row first),
// blue-first in the file whatever the Image's channel order. Silent: an
// Image that cannot be written, a file that cannot be created and failed
// writes leave it at that.
void writeBmp(const Image& image, const char* path);
