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

inline std::uint32_t le32(const unsigned char* p) {
    return p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t(p[3]) << 24;
}

// False unless the file is a BMP of positive size with all its 3-byte rows.
inline bool loadBmp(const char* path, Picture& p) {
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') return false;
    p.w = static_cast<int>(le32(&b[18]));
    p.h = static_cast<int>(le32(&b[22]));
    const std::uint32_t offset = le32(&b[10]);
    const size_t stride = (static_cast<size_t>(p.w) * 3 + 3) / 4 * 4;
    if (p.w <= 0 || p.h <= 0 || b.size() < offset + stride * p.h) return false;
    p.rgb.resize(static_cast<size_t>(p.w) * p.h * 3);
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x)
            for (int k = 0; k < 3; ++k)
                p.rgb[(static_cast<size_t>(y) * p.w + x) * 3 + k] = b[offset + stride * y + 3 * x + 2 - k];
    return true;
}

inline int brightness(const std::uint8_t* p) { return p[0] + p[1] + p[2]; }

// The largest difference of the three channels.
inline int distance(const std::uint8_t* a, const std::uint8_t* b) {
    int d = 0;
    for (int k = 0; k < 3; ++k) d = std::max(d, std::abs(int(a[k]) - int(b[k])));
    return d;
}
