// A 24-bit BMP as the program's screenshots write it, read into RGB rows,
// bottom row first, without padding: the one reader the GL tests and the
// end-to-end picture checkers share.
#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// False unless the file is a BMP of positive size with all its 3-byte rows.
inline bool readBmpRGB(const std::string& path, int& width, int& height, std::vector<std::uint8_t>& rgb) {
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto le32 = [&b](std::size_t at) {
        return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | std::uint32_t(b[at + 3]) << 24;
    };
    if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') return false;
    width = static_cast<int>(le32(18));
    height = static_cast<int>(le32(22));
    const std::uint32_t offset = le32(10);
    const std::size_t stride = (static_cast<std::size_t>(width) * 3 + 3) / 4 * 4;
    if (width <= 0 || height <= 0 || b.size() < offset + stride * height) return false;
    rgb.resize(static_cast<std::size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int k = 0; k < 3; ++k)
                rgb[(static_cast<std::size_t>(y) * width + x) * 3 + k] = b[offset + stride * y + 3 * x + 2 - k];
    return true;
}
