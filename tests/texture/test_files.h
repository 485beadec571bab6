// Picture files written by the tests themselves: BMP and TGA byte by byte,
// JPEG through libjpeg's compressor, so that the readers and loaders see
// real files with known contents.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testfiles {

// Pixels bottom row first, red first, `channels` bytes each.
struct Picture {
    int width = 0;
    int height = 0;
    int channels = 3;
    std::vector<std::uint8_t> bytes;

    std::uint8_t* at(int x, int y) { return &bytes[(static_cast<size_t>(y) * width + x) * channels]; }
    const std::uint8_t* at(int x, int y) const {
        return &bytes[(static_cast<size_t>(y) * width + x) * channels];
    }
};

Picture blankPicture(int width, int height, int channels);
// Every pixel different from its neighbours and from the same pixel of a
// picture with another seed, so that a flip, rotation or channel swap shows.
Picture patternPicture(int width, int height, int channels, int seed);

// A fresh directory under the test temporary directory, ending with "/".
std::string makeTempDirectory();

void writeBytes(const std::string& path, const std::vector<std::uint8_t>& bytes);
// 24-bit uncompressed BMP, bottom-up, rows padded to four bytes.
void writeBmp24(const std::string& path, const Picture& picture);
// Baseline JPEG of 1, 2 or 3 components (two components as an "unknown"
// colour space); quality 100 and no chroma subsampling.
void writeJpeg(const std::string& path, const Picture& picture, int quality = 100);

}  // namespace testfiles
