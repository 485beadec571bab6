// Writes a progressive grey JPEG announcing SIDE x SIDE pixels, with a DC
// scan and SCANS repeated AC scans of one byte each, for the end-to-end
// tests: make_jpeg_bomb PATH SIDE SCANS.
#include <cstdio>
#include <cstdlib>

#include "tests/image/progressive_jpeg_maker.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "use: %s PATH SIDE SCANS\n", argv[0]);
        return 2;
    }
    const unsigned side = static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10));
    const int scans = std::atoi(argv[3]);
    if (side < 1 || side > 65500 || scans < 0) return 2;
    const Bytes bytes = progressiveGreyJpeg(side, side, repeatedAcScans(scans));
    std::FILE* file = std::fopen(argv[1], "wb");
    if (!file) return 1;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && written ? 0 : 1;
}
