// The TGA reader against ImageMagick's decoding of the same files, and the
// pixel rules of 16-bit and run-length data on hand-made files.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "image/image_readers.h"
#include "tests/image/image_test_support.h"

namespace {

struct TgaCase {
    const char* name;
    int width, height;
    const char* source;   // ImageMagick picture
    const char* options;  // how ImageMagick is told to write it
    int imageType;        // what the written file must carry
    int depth;
    bool bothPacketKinds;  // run-length data must hold raw and run packets
};

// Counts the raw and run packets of run-length pixel data.
void countPackets(const Bytes& file, int bytesPerPixel, int& raw, int& runs) {
    raw = runs = 0;
    std::size_t at = 18 + file[0];
    while (at < file.size()) {
        const int h = file[at++];
        if (h >= 128) {
            ++runs;
            at += static_cast<std::size_t>(bytesPerPixel);
        } else {
            ++raw;
            at += static_cast<std::size_t>((h + 1) * bytesPerPixel);
        }
    }
}

Bytes redFirst(const Image& image) {
    Bytes bytes = pixelsOf(image);
    if (image.bgr) {
        for (std::size_t at = 0; at + 2 < bytes.size(); at += static_cast<std::size_t>(image.bytesPerPixel)) {
            std::swap(bytes[at], bytes[at + 2]);
        }
    }
    return bytes;
}

TEST(TgaReader, DecodesLikeImageMagickRawAndRunLength) {
    requireImageMagick();
    ScratchDir dir;
    const char* alpha = "-alpha set -channel A -fx '(i+j*w)/(w*h)' +channel -type TrueColorAlpha";
    const TgaCase cases[] = {
        {"raw24", 7, 5, "plasma:fractal", "-type TrueColor -compress none", 2, 24, false},
        {"raw24_with_id", 6, 3, "plasma:fractal", "-set comment 'an ID field' -type TrueColor -compress none", 2, 24, false},
        {"raw32", 7, 5, "plasma:fractal", alpha, 2, 32, false},
        {"rle24", 7, 5, "plasma:fractal", "-type TrueColor -compress RLE", 10, 24, false},
        {"rle24_mixed", 300, 6, "plasma:fractal", "-posterize 2 -type TrueColor -compress RLE", 10, 24, true},
        {"rle24_long_runs", 300, 5, "gradient:red-blue", "-type TrueColor -compress RLE", 10, 24, false},
        {"rle32", 9, 4, "plasma:fractal", "-posterize 2 -alpha set -channel A -fx 'i>4' +channel -type TrueColorAlpha -compress RLE",
         10, 32, true},
    };
    for (const TgaCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.file(std::string(c.name) + ".tga");
        std::string options = c.options;
        if (c.depth == 32 && c.imageType == 2) options += " -compress none";
        const std::string command = "convert -seed 5 -size " + std::to_string(c.width) + "x" + std::to_string(c.height) +
                                    " " + c.source + " " + options + " TGA:" + shellQuoted(path);
        ASSERT_TRUE(run(command)) << command;
        const Bytes file = readWholeFile(path);
        ASSERT_GE(file.size(), 18u);
        ASSERT_EQ(file[2], c.imageType) << "ImageMagick wrote another image type";
        ASSERT_EQ(file[16], c.depth) << "ImageMagick wrote another depth";
        ASSERT_EQ(file[17] & 0x20, 0) << "rows must be stored bottom row first";
        ASSERT_EQ(file[1], 0) << "no colour map";
        if (std::string(c.name) == "raw24_with_id") {
            ASSERT_GT(file[0], 0);
        }
        const int n = c.depth / 8;
        if (c.bothPacketKinds) {
            int raw = 0, runs = 0;
            countPackets(file, n, raw, runs);
            ASSERT_GT(raw, 0);
            ASSERT_GT(runs, 0);
        }

        const Bytes reference = decodeWithImageMagick(path, n == 4 ? "rgba" : "rgb");
        ImageHolder ours(readTga(path.c_str()));
        ASSERT_NE(ours.image.pixels, nullptr);
        EXPECT_EQ(ours.image.width, c.width);
        EXPECT_EQ(ours.image.height, c.height);
        EXPECT_EQ(ours.image.bytesPerPixel, n);
        EXPECT_EQ(ours.image.bgr, c.imageType != 10) << "raw rows stay blue-first, decoded runs come red-first";
        EXPECT_EQ(redFirst(ours.image), reverseRows(reference, static_cast<std::size_t>(c.width * n)));
    }
}

TEST(TgaReader, SixteenBitPixelsKeepTheFiveBitsInTheTopOfEachByte) {
    requireImageMagick();
    ScratchDir dir;
    const std::string path = dir.file("raw16.tga");
    ASSERT_TRUE(run("convert -seed 9 -size 9x4 plasma:fractal -depth 5 -type TrueColor -compress none TGA:" +
                    shellQuoted(path)));
    const Bytes file = readWholeFile(path);
    ASSERT_EQ(file[2], 2);
    ASSERT_EQ(file[16], 16) << "ImageMagick wrote another depth";
    ASSERT_EQ(file[17] & 0x20, 0);

    // ImageMagick scales 5 bits to the full byte range; the reader puts the
    // 5 bits in the top of the byte. Both come from the same 5-bit value.
    const Bytes reference = reverseRows(decodeWithImageMagick(path, "rgb"), 9 * 3);
    ImageHolder ours(readTga(path.c_str()));
    ASSERT_NE(ours.image.pixels, nullptr);
    EXPECT_EQ(ours.image.bytesPerPixel, 3);
    EXPECT_FALSE(ours.image.bgr);
    const Bytes pixels = pixelsOf(ours.image);
    ASSERT_EQ(pixels.size(), reference.size());
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        const int fiveBits = (reference[i] * 31 + 127) / 255;
        ASSERT_EQ(pixels[i], fiveBits << 3) << "byte " << i;
    }
}

Bytes tgaHeader(int imageType, int width, int height, int depth) {
    Bytes header(18, 0);
    header[2] = static_cast<std::uint8_t>(imageType);
    header[12] = static_cast<std::uint8_t>(width);
    header[13] = static_cast<std::uint8_t>(width >> 8);
    header[14] = static_cast<std::uint8_t>(height);
    header[15] = static_cast<std::uint8_t>(height >> 8);
    header[16] = static_cast<std::uint8_t>(depth);
    return header;
}

struct HandMadeCase {
    const char* name;
    Bytes header;
    Bytes data;
    int bytesPerPixel;
    bool bgr;
    Bytes expected;  // empty: the file is refused
};

TEST(TgaReader, HandMadeFilesFollowThePacketAndSixteenBitRules) {
    const HandMadeCase cases[] = {
        {"run packet 0x83 then raw packet 0x03", tgaHeader(10, 8, 1, 24),
         {0x83, 1, 2, 3, 0x03, 10, 11, 12, 20, 21, 22, 30, 31, 32, 40, 41, 42}, 3, false,
         {3, 2, 1, 3, 2, 1, 3, 2, 1, 3, 2, 1, 12, 11, 10, 22, 21, 20, 32, 31, 30, 42, 41, 40}},
        {"run-length alpha is kept", tgaHeader(10, 3, 1, 32), {0x81, 1, 2, 3, 4, 0x00, 5, 6, 7, 8}, 4, false,
         {3, 2, 1, 4, 3, 2, 1, 4, 7, 6, 5, 8}},
        {"packets cross rows", tgaHeader(10, 2, 2, 24), {0x82, 9, 8, 7, 0x00, 1, 2, 3}, 3, false,
         {7, 8, 9, 7, 8, 9, 7, 8, 9, 3, 2, 1}},
        {"16-bit white and top bit alone", tgaHeader(2, 3, 1, 16), {0xFF, 0x7F, 0x00, 0x80, 0x21, 0x04}, 3, false,
         {248, 248, 248, 0, 0, 0, 8, 8, 8}},
        {"24-bit raw rows as stored", tgaHeader(2, 2, 1, 24), {1, 2, 3, 4, 5, 6}, 3, true, {1, 2, 3, 4, 5, 6}},
        {"other image types read as raw true colour", tgaHeader(3, 1, 1, 32), {1, 2, 3, 4}, 4, true, {1, 2, 3, 4}},
        {"depth 8", tgaHeader(2, 2, 1, 8), {1, 2}, 0, false, {}},
        {"run-length depth 16", tgaHeader(10, 2, 1, 16), {0x81, 1, 2}, 0, false, {}},
        {"zero width", tgaHeader(2, 0, 4, 24), {}, 0, false, {}},
    };
    ScratchDir dir;
    for (const HandMadeCase& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes file = c.header;
        file.insert(file.end(), c.data.begin(), c.data.end());
        const std::string path = dir.file("hand.tga");
        writeWholeFile(path, file);
        ImageHolder image(readTga(path.c_str()));
        if (c.expected.empty()) {
            EXPECT_EQ(image.image.pixels, nullptr);
            continue;
        }
        ASSERT_NE(image.image.pixels, nullptr);
        EXPECT_EQ(image.image.bytesPerPixel, c.bytesPerPixel);
        EXPECT_EQ(image.image.bgr, c.bgr);
        EXPECT_EQ(pixelsOf(image.image), c.expected);
    }
}

}  // namespace
