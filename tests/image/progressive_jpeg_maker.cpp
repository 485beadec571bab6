/*
 * Builds a grey progressive JPEG in memory, marker by marker: start of image, quantisation table,
 * progressive frame header, a DC and an AC Huffman table, a header and one data byte per scan, end
 * of image. The two list builders supply scans, which progressiveGreyJpeg writes in the given
 * order without checking them.
 */
#include "tests/image/progressive_jpeg_maker.h"

namespace {

// The length counts its own two bytes but not the marker, and goes out high byte first.
void segment(Bytes& out, std::uint8_t marker, const Bytes& body) {
    const std::size_t length = body.size() + 2;
    out.insert(out.end(), {0xFF, marker, static_cast<std::uint8_t>(length >> 8), static_cast<std::uint8_t>(length)});
    out.insert(out.end(), body.begin(), body.end());
}

Bytes oneCodeTable(std::uint8_t classAndId) {
    Bytes body = {classAndId, 1};  // one code of length 1
    body.resize(1 + 16, 0);
    body.push_back(0x00);  // its symbol
    return body;
}

}  // namespace

Bytes progressiveGreyJpeg(unsigned width, unsigned height, const std::vector<ProgressiveScan>& scans) {
    Bytes out = {0xFF, 0xD8};
    Bytes quantisation = {0x00};
    quantisation.resize(1 + 64, 1);
    segment(out, 0xDB, quantisation);
    segment(out, 0xC2, {8, static_cast<std::uint8_t>(height >> 8), static_cast<std::uint8_t>(height),
                        static_cast<std::uint8_t>(width >> 8), static_cast<std::uint8_t>(width), 1, 1, 0x11, 0});
    segment(out, 0xC4, oneCodeTable(0x00));
    segment(out, 0xC4, oneCodeTable(0x10));
    for (const ProgressiveScan& scan : scans) {
        segment(out, 0xDA, {1, 1, 0x00, static_cast<std::uint8_t>(scan.first), static_cast<std::uint8_t>(scan.last),
                            static_cast<std::uint8_t>(scan.high << 4 | scan.low)});
        out.push_back(0x00);
    }
    out.insert(out.end(), {0xFF, 0xD9});
    return out;
}

std::vector<ProgressiveScan> repeatedAcScans(int repeats) {
    std::vector<ProgressiveScan> scans = {{0, 0, 0, 0}};
    for (int i = 0; i < repeats; ++i) scans.push_back({1, 63, 0, 0});
    return scans;
}

std::vector<ProgressiveScan> bitByBitScans(int count) {
    std::vector<ProgressiveScan> scans;
    for (int coefficient = 0; coefficient < 64; ++coefficient) {
        for (int bit = 13; bit >= 0; --bit) {
            // Tested before each push, so a count of 0 gives an empty list and one above 896 gives
            // all 896 scans.
            if (static_cast<int>(scans.size()) == count) return scans;
            // A coefficient's first scan has high 0; later ones name the bit before, as high 13,
            // low 12.
            scans.push_back({coefficient, coefficient, bit == 13 ? 0 : bit + 1, bit});
        }
    }
    return scans;
}
