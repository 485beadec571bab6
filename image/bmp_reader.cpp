// Uncompressed Windows bitmaps: 14-byte file header, information header of
// at least 40 bytes (the longer V4 and V5 headers only add fields this reader
// does not need), palette (1, 4 and 8 bits) right after it, then, from the
// offset the file header gives, bottom-up rows padded to four bytes.
#include <cstddef>
#include <cstdint>

#include "image/image_readers.h"
#include "image/input_file.h"
#include "image/pixel_block.h"

namespace {

constexpr std::size_t FILE_HEADER_SIZE = 14;
constexpr std::uint32_t LEAST_INFO_HEADER_SIZE = 40;
// The file header and the part of the information header that is read.
constexpr std::size_t HEADERS_SIZE = FILE_HEADER_SIZE + LEAST_INFO_HEADER_SIZE;

struct BmpHeader {
    std::uint64_t pixelsAt;  // bfOffBits
    std::uint64_t infoSize;  // biSize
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

// Moves forward from file offset `from` to `to`; false when `to` lies
// behind or past the end of the file.
bool skipTo(InputFile& file, std::uint64_t from, std::uint64_t to) {
    return to >= from && file.skip(static_cast<std::size_t>(to - from));
}

// Where the rows start must lie past the headers and the `entries` palette
// entries that follow them: rows that overlap them are no picture.
bool rowsFollow(const BmpHeader& header, std::uint64_t entries) {
    return header.pixelsAt >= FILE_HEADER_SIZE + header.infoSize + entries * 4;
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

    if (!rowsFollow(header, supplied)) return result;
    const std::uint64_t paletteAt = FILE_HEADER_SIZE + header.infoSize;
    if (!skipTo(file, HEADERS_SIZE, paletteAt)) return result;

    // Entries the file does not supply stay black, so every index the rows
    // can hold has a colour.
    std::uint8_t palette[256 * 4] = {};
    if (!file.read(palette, supplied * 4u)) return result;
    if (!skipTo(file, paletteAt + supplied * 4u, header.pixelsAt)) return result;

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
    // A colour table, which direct colours do not use, may lie in between.
    if (!rowsFollow(header, header.colorsUsed)) return result;
    if (!skipTo(file, HEADERS_SIZE, header.pixelsAt)) return result;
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
    header.pixelsAt = littleEndian32(bytes + 10);
    header.infoSize = littleEndian32(bytes + 14);
    header.width = static_cast<std::int32_t>(littleEndian32(bytes + 18));
    header.height = static_cast<std::int32_t>(littleEndian32(bytes + 22));
    header.bitCount = littleEndian16(bytes + 28);
    header.compression = littleEndian32(bytes + 30);
    header.colorsUsed = littleEndian32(bytes + 46);
    if (header.compression != 0) return Image{};
    // Shorter (OS/2) headers lay their fields out differently.
    if (header.infoSize < LEAST_INFO_HEADER_SIZE) return Image{};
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
