// Uncompressed Windows bitmaps: 14-byte file header, 40-byte information
// header, palette (1, 4 and 8 bits) from offset 54, then bottom-up rows
// padded to four bytes.
#include <cstddef>
#include <cstdint>

#include "image/image_readers.h"
#include "image/input_file.h"
#include "image/pixel_block.h"

namespace {

constexpr std::size_t HEADERS_SIZE = 14 + 40;

struct BmpHeader {
    std::int64_t width;
    std::int64_t height;
    int bitCount;
    std::uint32_t compression;
    std::uint32_t colorsUsed;
};

// Row stride for `bitCount` bits per pixel: whole bytes rounded up to four.
std::uint64_t rowStride(std::int64_t width, int bitCount) {
    const std::uint64_t bits = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(bitCount);
    return (bits + 31) / 32 * 4;
}

// Reads stride × height bytes of rows, refusing sizes the rest of the file
// cannot hold before allocating anything.
std::uint8_t* readRows(InputFile& file, std::uint64_t stride, std::int64_t height, std::size_t& size) {
    const std::uint64_t available = file.remaining();
    if (stride == 0 || stride > available / static_cast<std::uint64_t>(height)) return nullptr;
    size = static_cast<std::size_t>(stride * static_cast<std::uint64_t>(height));
    std::uint8_t* rows = allocatePixels(size);
    if (!rows) return nullptr;
    if (!file.read(rows, size)) {
        delete[] rows;
        return nullptr;
    }
    return rows;
}

// Palette index of pixel x within a row of 1, 4 or 8 bits per pixel.
unsigned paletteIndex(const std::uint8_t* row, std::int64_t x, int bitCount) {
    switch (bitCount) {
    case 1: return (row[x >> 3] >> (7 - (x & 7))) & 1u;
    case 4: return (x & 1) ? (row[x >> 1] & 0x0Fu) : (row[x >> 1] >> 4);
    default: return row[x];
    }
}

Image readPaletteRows(InputFile& file, const BmpHeader& header) {
    Image result;
    const std::uint32_t tableSize = 1u << header.bitCount;
    const std::uint32_t supplied = header.colorsUsed == 0 ? tableSize : header.colorsUsed;
    // More entries than the indices can reach describe no picture we know.
    if (supplied > tableSize) return result;

    // Entries the file does not supply stay black, so every index the rows
    // can hold has a colour.
    std::uint8_t palette[256 * 4] = {};
    if (!file.read(palette, supplied * 4u)) return result;

    std::size_t size = 0;
    const std::uint64_t stride = rowStride(header.width, header.bitCount);
    std::uint8_t* rows = readRows(file, stride, header.height, size);
    if (!rows) return result;

    std::size_t outSize = 0;
    if (!pixelBlockSize(header.width, header.height, 3, MAX_PIXEL_BLOCK_BYTES, outSize)) {
        delete[] rows;
        return result;
    }
    std::uint8_t* out = allocatePixels(outSize);
    if (out) {
        std::uint8_t* to = out;
        for (std::int64_t y = 0; y < header.height; ++y) {
            const std::uint8_t* row = rows + static_cast<std::size_t>(y) * stride;
            for (std::int64_t x = 0; x < header.width; ++x) {
                const std::uint8_t* entry = palette + paletteIndex(row, x, header.bitCount) * 4;
                *to++ = entry[2];
                *to++ = entry[1];
                *to++ = entry[0];
            }
        }
    }
    delete[] rows;
    result.bytesPerPixel = 3;
    result.width = static_cast<std::int32_t>(header.width);
    result.height = static_cast<std::int32_t>(header.height);
    result.bgr = false;
    result.pixels = out;
    return result;
}

Image readDirectRows(InputFile& file, const BmpHeader& header) {
    Image result;
    const int bytesPerPixel = header.bitCount / 8;
    std::size_t size = 0;
    const std::uint64_t stride = rowStride(header.width, header.bitCount);
    std::uint8_t* rows = readRows(file, stride, header.height, size);
    if (!rows) return result;

    result.bytesPerPixel = bytesPerPixel;
    result.width = static_cast<std::int32_t>(header.width);
    result.height = static_cast<std::int32_t>(header.height);
    const std::uint64_t packedRow = static_cast<std::uint64_t>(header.width) * static_cast<std::uint64_t>(bytesPerPixel);
    if (packedRow % 4 == 0) {
        // No padding: the rows are already the packed blue-first block.
        result.bgr = true;
        result.pixels = rows;
        return result;
    }

    // Padded 24-bit rows: packed again and turned red-first.
    result.bgr = false;
    std::uint8_t* out = allocatePixels(static_cast<std::size_t>(packedRow * static_cast<std::uint64_t>(header.height)));
    if (out) {
        std::uint8_t* to = out;
        for (std::int64_t y = 0; y < header.height; ++y) {
            const std::uint8_t* from = rows + static_cast<std::size_t>(y) * stride;
            for (std::int64_t x = 0; x < header.width; ++x, from += 3) {
                *to++ = from[2];
                *to++ = from[1];
                *to++ = from[0];
            }
        }
    }
    delete[] rows;
    result.pixels = out;
    return result;
}

}  // namespace

Image readBmp(const char* path) {
    InputFile file(path);
    if (!file.isOpen()) return Image{};

    std::uint8_t bytes[HEADERS_SIZE];
    if (!file.read(bytes, sizeof bytes)) return Image{};
    if (littleEndian16(bytes + 0) != 0x4D42) return Image{};

    BmpHeader header;
    header.width = static_cast<std::int32_t>(littleEndian32(bytes + 18));
    header.height = static_cast<std::int32_t>(littleEndian32(bytes + 22));
    header.bitCount = littleEndian16(bytes + 28);
    header.compression = littleEndian32(bytes + 30);
    header.colorsUsed = littleEndian32(bytes + 46);
    if (header.compression != 0) return Image{};
    // Top-down (negative height) and empty pictures are not read.
    if (header.width <= 0 || header.height <= 0) return Image{};

    switch (header.bitCount) {
    case 1:
    case 4:
    case 8: return readPaletteRows(file, header);
    case 24:
    case 32: return readDirectRows(file, header);
    default: return Image{};
    }
}
