// The BMP reader against ImageMagick's decoding of the same files (40-byte,
// V4 and V5 information headers, pixels apart from the palette), and the
// layout rules that ImageMagick cannot show (channel order, padding, short
// palettes).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "image/image_readers.h"
#include "tests/image/image_test_support.h"

namespace {

std::uint32_t field32(const Bytes& file, std::size_t offset) {
    return static_cast<std::uint32_t>(file[offset]) | (static_cast<std::uint32_t>(file[offset + 1]) << 8) |
           (static_cast<std::uint32_t>(file[offset + 2]) << 16) | (static_cast<std::uint32_t>(file[offset + 3]) << 24);
}

void setField32(Bytes& file, std::size_t offset, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) file[offset + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
}

// Inserts `bytes` at `offset`, keeping bfSize and, when the rows lie at or
// behind the insertion, bfOffBits true to the file.
void insertAt(Bytes& file, std::size_t offset, const Bytes& bytes) {
    const std::uint32_t rowsAt = field32(file, 10);
    file.insert(file.begin() + static_cast<std::ptrdiff_t>(offset), bytes.begin(), bytes.end());
    if (rowsAt >= offset) setField32(file, 10, rowsAt + static_cast<std::uint32_t>(bytes.size()));
    setField32(file, 2, static_cast<std::uint32_t>(file.size()));
}

// Bytes that no picture here holds, so rows read from them would show.
Bytes filler(std::size_t count, std::uint8_t seed) {
    Bytes bytes(count);
    for (std::size_t i = 0; i < count; ++i) bytes[i] = static_cast<std::uint8_t>(seed + 37 * i);
    return bytes;
}

unsigned bitCountOf(const Bytes& file) {
    return static_cast<unsigned>(file[28] | (file[29] << 8));
}

// Our pixels in red-first order, whatever the Image's channel order.
Bytes redFirst(const Image& image) {
    Bytes bytes = pixelsOf(image);
    if (image.bgr) {
        for (std::size_t at = 0; at + 2 < bytes.size(); at += static_cast<std::size_t>(image.bytesPerPixel)) {
            std::swap(bytes[at], bytes[at + 2]);
        }
    }
    return bytes;
}

struct BmpCase {
    const char* name;
    int width, height;
    const char* options;  // how ImageMagick is told to write the file
    unsigned bitCount;    // what the written file must carry
};

class BmpReader : public ::testing::Test {
protected:
    void SetUp() override { requireImageMagick(); }

    // Writes a plasma picture with the given ImageMagick options as an
    // uncompressed bitmap: "BMP3:" writes a 40-byte information header,
    // "BMP:" a V5 header of 124 bytes.
    std::string make(const BmpCase& c, const char* format = "BMP3:") {
        const std::string path = dir.file(std::string(c.name) + ".bmp");
        const std::string command = "convert -seed 11 -size " + std::to_string(c.width) + "x" + std::to_string(c.height) +
                                    " plasma:fractal " + c.options + " -compress none " + format + shellQuoted(path);
        EXPECT_TRUE(run(command)) << command;
        return path;
    }

    ScratchDir dir;
};

TEST_F(BmpReader, DecodesLikeImageMagickForEveryBitCountAndPadding) {
    const char* alpha = "-alpha set -channel A -fx '(i+j*w)/(w*h)' +channel -define bmp3:alpha=true -type TrueColorAlpha";
    const BmpCase cases[] = {
        {"bits1_padded", 7, 5, "-colors 2 -type palette", 1},
        {"bits1_unpadded", 32, 3, "-colors 2 -type palette", 1},
        {"bits4_padded", 9, 5, "-colors 16 -type palette", 4},
        {"bits4_unpadded", 8, 4, "-colors 12 -type palette", 4},
        {"bits8_padded", 7, 5, "-colors 200 -type palette", 8},
        {"bits8_unpadded", 12, 3, "-colors 256 -type palette", 8},
        {"bits24_padded", 7, 5, "-type TrueColor", 24},
        {"bits24_three_wide", 3, 4, "-type TrueColor", 24},
        {"bits24_unpadded", 4, 5, "-type TrueColor", 24},
        {"bits24_wide", 64, 9, "-type TrueColor", 24},
        {"bits32", 7, 5, alpha, 32},
        {"bits32_even", 16, 2, alpha, 32},
    };
    for (const BmpCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = make(c);
        const Bytes file = readWholeFile(path);
        ASSERT_GE(file.size(), 54u);
        ASSERT_EQ(bitCountOf(file), c.bitCount) << "ImageMagick wrote another bit count";
        ASSERT_EQ(field32(file, 14), 40u) << "information header of another size";
        ASSERT_EQ(field32(file, 30), 0u) << "compressed file";

        const bool alphaChannel = c.bitCount == 32;
        const Bytes reference = decodeWithImageMagick(path, alphaChannel ? "rgba" : "rgb");
        ImageHolder ours(readBmp(path.c_str()));
        ASSERT_NE(ours.image.pixels, nullptr);
        EXPECT_EQ(ours.image.width, c.width);
        EXPECT_EQ(ours.image.height, c.height);
        const int n = alphaChannel ? 4 : 3;
        EXPECT_EQ(ours.image.bytesPerPixel, n);
        const bool unpaddedDirect = c.bitCount >= 24 && (c.width * n) % 4 == 0;
        EXPECT_EQ(ours.image.bgr, unpaddedDirect);
        EXPECT_EQ(redFirst(ours.image), reverseRows(reference, static_cast<std::size_t>(c.width * n)));
    }
}

// The changes that move palette and rows away from offset 54. Each leaves
// the picture as it was; only where its parts lie changes.
struct Relayout {
    const char* name;
    const char* format;       // ImageMagick's output the change starts from
    std::uint32_t infoSize;   // biSize of the file made
    void (*apply)(Bytes& file);
    // True where ImageMagick cannot decode the changed file as this reader
    // must: it refuses embedded profiles that lie before the rows, and takes
    // the fourth byte of uncompressed 32-bit pixels for padding where this
    // reader keeps it as alpha. The reference is then its decoding of the
    // file before the change.
    bool referenceBeforeChange = false;
};

// The V5 header without its last 16 bytes (rendering intent and profile
// fields) is the 108-byte V4 header.
void cutToV4(Bytes& file) {
    ASSERT_EQ(field32(file, 14), 124u);
    file.erase(file.begin() + 14 + 108, file.begin() + 14 + 124);
    setField32(file, 14, 108);
    setField32(file, 10, field32(file, 10) - 16);
    setField32(file, 2, static_cast<std::uint32_t>(file.size()));
}

void gapBeforeRows(Bytes& file) {
    insertAt(file, field32(file, 10), filler(10, 0xA5));
}

// An ICC profile at `at`, its place given relative to the information
// header as the V5 header says.
void embedProfile(Bytes& file, std::size_t at) {
    insertAt(file, at, filler(48, 0x5A));
    setField32(file, 14 + 56, 0x4D424544);  // 'MBED': profile embedded
    setField32(file, 14 + 112, static_cast<std::uint32_t>(at - 14));
    setField32(file, 14 + 116, 48);
}

void profileBeforeRows(Bytes& file) {
    embedProfile(file, field32(file, 10));
}

void profileAfterRows(Bytes& file) {
    embedProfile(file, file.size());
}

// A 24-bit file may carry a colour table for palette displays; here three
// entries and a gap before the rows.
void colourTableAndGap(Bytes& file) {
    ASSERT_EQ(bitCountOf(file), 24u);
    insertAt(file, 14 + field32(file, 14), filler(3 * 4, 0x11));
    setField32(file, 46, 3);
    insertAt(file, field32(file, 10), filler(6, 0xC3));
}

// ImageMagick writes 32-bit V5 files with bit-field masks; with the masks
// it writes (blue, green, red, alpha from the low byte up) the same bytes
// are an uncompressed 32-bit file.
void uncompressedMasks(Bytes& file) {
    ASSERT_EQ(field32(file, 30), 3u);
    ASSERT_EQ(field32(file, 54), 0x00FF0000u);
    ASSERT_EQ(field32(file, 58), 0x0000FF00u);
    ASSERT_EQ(field32(file, 62), 0x000000FFu);
    ASSERT_EQ(field32(file, 66), 0xFF000000u);
    setField32(file, 30, 0);
}

void uncompressedMasksV4(Bytes& file) {
    uncompressedMasks(file);
    cutToV4(file);
}

void asWritten(Bytes&) {}

TEST_F(BmpReader, LongerHeadersAndRowsApartFromThePaletteDecodeLikeImageMagick) {
    const char* alpha = "-alpha set -channel A -fx '(i+j*w)/(w*h)' +channel -type TrueColorAlpha";
    const BmpCase pictures[] = {
        {"bits1", 13, 5, "-colors 2 -type palette", 1},
        {"bits4", 9, 4, "-colors 16 -type palette", 4},
        {"bits8", 7, 5, "-colors 200 -type palette", 8},
        {"bits24", 7, 5, "-type TrueColor", 24},
        {"bits32", 7, 5, alpha, 32},
    };
    const Relayout palette[] = {
        {"V5", "BMP:", 124, asWritten},
        {"V4", "BMP:", 108, cutToV4},
        {"V5 with a gap", "BMP:", 124, gapBeforeRows},
        {"V5 with a profile before the rows", "BMP:", 124, profileBeforeRows, true},
        {"V5 with a profile after the rows", "BMP:", 124, profileAfterRows},
        {"40-byte header with a gap", "BMP3:", 40, gapBeforeRows},
    };
    const Relayout direct24[] = {
        {"V5", "BMP:", 124, asWritten},
        {"V4", "BMP:", 108, cutToV4},
        {"V5 with a profile before the rows", "BMP:", 124, profileBeforeRows, true},
        {"colour table and gap", "BMP3:", 40, colourTableAndGap},
        {"V5 with colour table and gap", "BMP:", 124, colourTableAndGap},
    };
    const Relayout direct32[] = {
        {"V5", "BMP:", 124, uncompressedMasks, true},
        {"V4", "BMP:", 108, uncompressedMasksV4, true},
    };
    struct Set {
        const Relayout* begin;
        const Relayout* end;
    };
    for (const BmpCase& picture : pictures) {
        const Set set = picture.bitCount <= 8    ? Set{std::begin(palette), std::end(palette)}
                        : picture.bitCount == 24 ? Set{std::begin(direct24), std::end(direct24)}
                                                 : Set{std::begin(direct32), std::end(direct32)};
        const bool alphaChannel = picture.bitCount == 32;
        const char* format = alphaChannel ? "rgba" : "rgb";
        const int n = alphaChannel ? 4 : 3;
        for (const Relayout* layout = set.begin; layout != set.end; ++layout) {
            SCOPED_TRACE(std::string(picture.name) + ", " + layout->name);
            const std::string written = make(picture, layout->format);
            Bytes file = readWholeFile(written);
            ASSERT_GE(file.size(), 54u);
            ASSERT_EQ(bitCountOf(file), picture.bitCount) << "ImageMagick wrote another bit count";
            const Bytes picturesReference = decodeWithImageMagick(written, format);
            if (field32(file, 30) != 0) {
                EXPECT_EQ(readBmp(written.c_str()).pixels, nullptr) << "compressed files stay refused";
            }
            layout->apply(file);
            ASSERT_FALSE(HasFatalFailure());
            ASSERT_EQ(field32(file, 14), layout->infoSize);
            ASSERT_EQ(field32(file, 30), 0u) << "compressed file";
            const std::string path = dir.file("relaid.bmp");
            writeWholeFile(path, file);

            const Bytes reference = layout->referenceBeforeChange ? picturesReference : decodeWithImageMagick(path, format);
            ASSERT_EQ(reference, picturesReference) << "the change moved the picture's parts, not the picture";
            ImageHolder ours(readBmp(path.c_str()));
            ASSERT_NE(ours.image.pixels, nullptr);
            EXPECT_EQ(ours.image.width, picture.width);
            EXPECT_EQ(ours.image.height, picture.height);
            EXPECT_EQ(ours.image.bytesPerPixel, n);
            EXPECT_EQ(redFirst(ours.image), reverseRows(reference, static_cast<std::size_t>(picture.width * n)));
        }
    }
}

TEST_F(BmpReader, UnpaddedDirectRowsAreTheFileBytesAndPaddedOnesAreRepacked) {
    // Four pixels of 24 bits fill 12 bytes: the block is the file's rows.
    const std::string four = make({"four_wide", 4, 3, "-type TrueColor", 24});
    Bytes file = readWholeFile(four);
    ImageHolder fourImage(readBmp(four.c_str()));
    ASSERT_NE(fourImage.image.pixels, nullptr);
    EXPECT_TRUE(fourImage.image.bgr);
    EXPECT_EQ(pixelsOf(fourImage.image), Bytes(file.begin() + 54, file.begin() + 54 + 36));

    // Three pixels take 9 of 12 bytes: packed rows of 9 bytes, red first.
    const std::string three = make({"three_wide", 3, 2, "-type TrueColor", 24});
    file = readWholeFile(three);
    ImageHolder threeImage(readBmp(three.c_str()));
    ASSERT_NE(threeImage.image.pixels, nullptr);
    EXPECT_FALSE(threeImage.image.bgr);
    Bytes expected;
    for (int row = 0; row < 2; ++row) {
        for (int x = 0; x < 3; ++x) {
            const std::size_t at = 54 + static_cast<std::size_t>(row) * 12 + static_cast<std::size_t>(x) * 3;
            expected.insert(expected.end(), {file[at + 2], file[at + 1], file[at]});
        }
    }
    EXPECT_EQ(pixelsOf(threeImage.image), expected);
}

TEST_F(BmpReader, PaletteSizeComesFromColorsUsedAndZeroMeansAFullTable) {
    // biClrUsed 0 on a 1-bit file: two entries, pixel 0 in the top bit.
    const std::string path = make({"one_bit", 13, 3, "-colors 2 -type palette", 1});
    const Bytes reference = decodeWithImageMagick(path, "rgb");
    Bytes file = readWholeFile(path);
    ASSERT_EQ(bitCountOf(file), 1u);
    setField32(file, 46, 0);
    const std::string zero = dir.file("colors_used_zero.bmp");
    writeWholeFile(zero, file);
    ImageHolder image(readBmp(zero.c_str()));
    ASSERT_NE(image.image.pixels, nullptr);
    EXPECT_EQ(pixelsOf(image.image), reverseRows(reference, 13 * 3));

    // A 4-bit file cut down to the five entries it uses: the rows follow the
    // shorter palette directly.
    const std::string fourBit = make({"five_colours", 9, 4, "-colors 5 -type palette", 4});
    const Bytes fourReference = decodeWithImageMagick(fourBit, "rgb");
    file = readWholeFile(fourBit);
    ASSERT_EQ(bitCountOf(file), 4u);
    const std::size_t rowsStart = field32(file, 10);
    for (std::size_t at = rowsStart; at < file.size(); ++at) {
        // Only the first 5 entries may be used for the cut to keep the picture.
        const std::size_t x = ((at - rowsStart) % 8) * 2;  // 9 pixels in 5 bytes, padded to 8
        if (x < 9) {
            ASSERT_LT(file[at] >> 4, 5);
        }
        if (x + 1 < 9) {
            ASSERT_LT(file[at] & 15, 5);
        }
    }
    Bytes cut(54 + 5 * 4 + (file.size() - rowsStart));
    std::copy(file.begin(), file.begin() + 54 + 5 * 4, cut.begin());
    std::copy(file.begin() + static_cast<std::ptrdiff_t>(rowsStart), file.end(), cut.begin() + 54 + 5 * 4);
    setField32(cut, 46, 5);
    setField32(cut, 10, 54 + 5 * 4);
    setField32(cut, 2, static_cast<std::uint32_t>(cut.size()));
    const std::string shortPalette = dir.file("short_palette.bmp");
    writeWholeFile(shortPalette, cut);
    ImageHolder cutImage(readBmp(shortPalette.c_str()));
    ASSERT_NE(cutImage.image.pixels, nullptr);
    EXPECT_EQ(pixelsOf(cutImage.image), reverseRows(fourReference, 9 * 3));
}

TEST_F(BmpReader, OutOfRangePaletteIndicesAreBlack) {
    // 8-bit file of two entries whose rows use indices 0, 1 and 2..255.
    Bytes file(54, 0);
    file[0] = 'B';
    file[1] = 'M';
    setField32(file, 10, 54 + 8);
    setField32(file, 14, 40);
    setField32(file, 18, 4);
    setField32(file, 22, 1);
    file[26] = 1;
    file[28] = 8;
    setField32(file, 46, 2);
    file.insert(file.end(), {10, 20, 30, 0, 40, 50, 60, 0});
    file.insert(file.end(), {1, 0, 2, 255});
    const std::string path = dir.file("indices.bmp");
    writeWholeFile(path, file);
    ImageHolder image(readBmp(path.c_str()));
    ASSERT_NE(image.image.pixels, nullptr);
    EXPECT_EQ(pixelsOf(image.image), (Bytes{60, 50, 40, 30, 20, 10, 0, 0, 0, 0, 0, 0}));
}

}  // namespace
