// What the end-to-end picture checkers share: a 24-bit BMP as the program's
// F12 writes it, read into RGB rows bottom row first, two measures of its
// pixels, and a checklist that prints every check and counts the failed ones.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/bmp_file.h"

struct Picture {
    int w = 0, h = 0;
    std::vector<std::uint8_t> rgb;  // bottom row first
    const std::uint8_t* at(int x, int y) const { return &rgb[(static_cast<size_t>(y) * w + x) * 3]; }
};

inline int failures = 0;

inline void check(bool ok, const std::string& what) {
    std::printf("%s %s\n", ok ? "ok  " : "FAIL", what.c_str());
    if (!ok) ++failures;
}

// False unless the file is a BMP of positive size with all its 3-byte rows.
inline bool loadBmp(const char* path, Picture& p) { return readBmpRGB(path, p.w, p.h, p.rgb); }

inline int brightness(const std::uint8_t* p) { return p[0] + p[1] + p[2]; }

// The largest difference of the three channels.
inline int distance(const std::uint8_t* a, const std::uint8_t* b) {
    int d = 0;
    for (int k = 0; k < 3; ++k) d = std::max(d, std::abs(int(a[k]) - int(b[k])));
    return d;
}
