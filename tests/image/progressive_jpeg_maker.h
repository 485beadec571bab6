// Progressive grey JPEG files written byte by byte: one component, a flat
// quantisation table, one-code Huffman tables (the code 0 for the symbol 0:
// a DC difference of 0, an end of band in AC scans) and scans that carry
// one 0x00 byte of data each. Eight such bits are all an 8 x 8 picture's
// scans need; a large picture runs out of data in every scan.
#pragma once

#include <vector>

#include "tests/image/image_test_support.h"

struct ProgressiveScan {
    int first, last;  // spectral selection
    int high, low;    // successive approximation: the bit before, this bit
};

Bytes progressiveGreyJpeg(unsigned width, unsigned height, const std::vector<ProgressiveScan>& scans);

// The DC scan, then `repeats` times the same scan of all AC coefficients:
// a header announcing a large picture and a few bytes per scan.
std::vector<ProgressiveScan> repeatedAcScans(int repeats);

// A sound progression of `count` scans: the DC coefficient and then each AC
// coefficient in turn sent bit by bit, from bit 13 down to bit 0 (up to
// 64 x 14 scans).
std::vector<ProgressiveScan> bitByBitScans(int count);
