// Truevision TGA true-colour files: an 18-byte header, the image ID field,
// a colour map that true colour does not use, then the pixels, raw or
// run-length encoded. The descriptor's origin bits say which corner the
// first pixel belongs to; the Image always starts bottom left.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "image/image_readers.h"
#include "image/input_file.h"
#include "image/pixel_block.h"

namespace {

constexpr std::uint8_t RUN_LENGTH_TRUE_COLOR = 10;
constexpr std::uint64_t PIXELS_PER_PACKET = 128;
constexpr std::uint8_t COLOR_MAP_PRESENT = 1;
constexpr std::uint8_t RIGHT_TO_LEFT = 0x10;
constexpr std::uint8_t TOP_TO_BOTTOM = 0x20;

struct TgaHeader {
    std::uint8_t imageType;
    std::uint8_t descriptor;
    std::int32_t width;
    std::int32_t height;
    int depth;
};

// Run-length packets: a header byte h, then either h + 1 raw pixels (h < 128)
// or one pixel repeated h - 127 times. Pixels are stored blue-first and come
// out red-first. Packets reaching past the last pixel, and data that end
// before it, make the file unreadable.
bool decodeRunLength(InputFile& file, std::uint8_t* out, std::size_t pixelCount, int n) {
    std::size_t written = 0;
    std::uint8_t pixel[4];
    while (written < pixelCount) {
        std::uint8_t packet;
        if (!file.read(&packet, 1)) return false;
        const std::size_t count = (packet & 0x7Fu) + 1u;
        if (count > pixelCount - written) return false;
        const bool run = packet >= 128;
        for (std::size_t i = 0; i < count; ++i) {
            if ((!run || i == 0) && !file.read(pixel, static_cast<std::size_t>(n))) return false;
            std::uint8_t* to = out + (written + i) * static_cast<std::size_t>(n);
            to[0] = pixel[2];
            to[1] = pixel[1];
            to[2] = pixel[0];
            if (n == 4) to[3] = pixel[3];
        }
        written += count;
    }
    return true;
}

// 16-bit pixels: x RRRRR GGGGG BBBBB, little-endian; each 5-bit channel lands
// in the top bits of its byte.
bool decode16(InputFile& file, std::uint8_t* out, std::size_t pixelCount) {
    std::uint8_t pair[2];
    for (std::size_t p = 0; p < pixelCount; ++p) {
        if (!file.read(pair, 2)) return false;
        const unsigned v = littleEndian16(pair);
        *out++ = static_cast<std::uint8_t>((v >> 7) & 0xF8u);
        *out++ = static_cast<std::uint8_t>((v >> 2) & 0xF8u);
        *out++ = static_cast<std::uint8_t>((v & 0x1Fu) << 3);
    }
    return true;
}

bool readRawRows(InputFile& file, std::uint8_t* out, const TgaHeader& header, int n) {
    const std::size_t rowBytes = static_cast<std::size_t>(header.width) * static_cast<std::size_t>(n);
    for (std::int32_t y = 0; y < header.height; ++y) {
        if (!file.read(out + static_cast<std::size_t>(y) * rowBytes, rowBytes)) return false;
    }
    return true;
}

// Turns pixels stored from the top or from the right into the Image's
// bottom-left order, in place.
void moveOriginBottomLeft(std::uint8_t* pixels, const TgaHeader& header, int n) {
    const std::size_t w = static_cast<std::size_t>(header.width);
    const std::size_t h = static_cast<std::size_t>(header.height);
    const std::size_t pixelBytes = static_cast<std::size_t>(n);
    const std::size_t rowBytes = w * pixelBytes;
    if (header.descriptor & TOP_TO_BOTTOM) {
        for (std::size_t y = 0; y < h / 2; ++y) {
            std::uint8_t* low = pixels + y * rowBytes;
            std::swap_ranges(low, low + rowBytes, pixels + (h - 1 - y) * rowBytes);
        }
    }
    if (header.descriptor & RIGHT_TO_LEFT) {
        for (std::uint8_t* row = pixels; row < pixels + h * rowBytes; row += rowBytes) {
            for (std::size_t x = 0; x < w / 2; ++x) {
                std::uint8_t* left = row + x * pixelBytes;
                std::swap_ranges(left, left + pixelBytes, row + (w - 1 - x) * pixelBytes);
            }
        }
    }
}

}  // namespace

Image readTga(const char* path) {
    InputFile file(path);
    if (!file.isOpen()) return Image{};

    std::uint8_t bytes[18];
    if (!file.read(bytes, sizeof bytes)) return Image{};
    TgaHeader header;
    header.imageType = bytes[2];
    header.width = littleEndian16(bytes + 12);
    header.height = littleEndian16(bytes + 14);
    header.depth = bytes[16];
    header.descriptor = bytes[17];
    if (!file.skip(bytes[0])) return Image{};
    if (bytes[1] == COLOR_MAP_PRESENT) {
        const std::size_t entryBytes = (bytes[7] + 7u) / 8u;
        if (!file.skip(littleEndian16(bytes + 5) * entryBytes)) return Image{};
    }

    const bool runLength = header.imageType == RUN_LENGTH_TRUE_COLOR;
    const bool supported = header.depth == 24 || header.depth == 32 || (header.depth == 16 && !runLength);
    if (!supported) return Image{};

    const int storedBytes = header.depth / 8;
    const int n = header.depth == 16 ? 3 : storedBytes;
    std::size_t size = 0;
    if (!pixelBlockSize(header.width, header.height, n, MAX_PIXEL_BLOCK_BYTES, size)) return Image{};
    const std::uint64_t pixelCount = static_cast<std::uint64_t>(header.width) * static_cast<std::uint64_t>(header.height);

    // The fewest bytes that can describe the picture: raw data in full, or
    // for run-length data one full-length run packet per 128 pixels.
    const std::uint64_t leastData = runLength
        ? (pixelCount + PIXELS_PER_PACKET - 1) / PIXELS_PER_PACKET * (1 + static_cast<std::uint64_t>(storedBytes))
        : pixelCount * static_cast<std::uint64_t>(storedBytes);
    if (leastData > file.remaining()) return Image{};

    std::uint8_t* out = allocatePixels(size);
    if (!out) return Image{};
    bool complete;
    if (runLength) {
        complete = decodeRunLength(file, out, static_cast<std::size_t>(pixelCount), n);
    } else if (header.depth == 16) {
        complete = decode16(file, out, static_cast<std::size_t>(pixelCount));
    } else {
        complete = readRawRows(file, out, header, n);
    }
    if (!complete) {
        delete[] out;
        return Image{};
    }
    moveOriginBottomLeft(out, header, n);

    Image result;
    result.bytesPerPixel = n;
    result.width = header.width;
    result.height = header.height;
    result.bgr = !runLength && header.depth != 16;
    result.pixels = out;
    return result;
}
