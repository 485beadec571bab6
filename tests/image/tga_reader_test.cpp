// The TGA reader against ImageMagick's decoding of the same files (every
// origin corner, colour maps that true colour does not use), and the pixel
// rules of 16-bit and run-length data on hand-made files.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "image/image_readers.h"
#include "tests/image/image_test_support.h"

namespace {

// One picture for ImageMagick to write as TGA. The fields from imageType on state what the written
// file must turn out to be; the test checks them against the header bytes before it judges the
// reader.
struct TgaCase {
    const char* name;
    int width, height;
    const char* source;   // ImageMagick picture
    std::string options;  // how ImageMagick is told to write it
    int imageType;        // what the written file must carry
    int depth;
    bool bothPacketKinds;  // run-length data must hold raw and run packets
    bool topDown = false;      // written with the first row at the top
    bool rightToLeft = false;  // descriptor bit 4 set afterwards: each row runs from the right
};

// Counts the raw and run packets of run-length pixel data.
void countPackets(const Bytes& file, int bytesPerPixel, int& raw, int& runs) {
    // Pixel data is taken to start right behind the 18-byte header and the ID field, whose length
    // is byte 0. A colour map would shift it, so the caller first asserts that there is none.
    raw = runs = 0;
    std::size_t at = 18 + file[0];
    while (at < file.size()) {
        const int h = file[at++];
        // The high bit marks a run, which stores one pixel however long it is. A raw packet stores
        // h + 1 pixels: at 3 bytes per pixel, 0x83 is followed by 3 bytes and 0x03 by 12.
        if (h >= 128) {
            ++runs;
            at += static_cast<std::size_t>(bytesPerPixel);
        } else {
            ++raw;
            at += static_cast<std::size_t>((h + 1) * bytesPerPixel);
        }
    }
}

// Brings both byte orders of the reader to the order of ImageMagick's rgb and rgba output. A
// blue-first pixel 1, 2, 3, 4 becomes 3, 2, 1, 4, with alpha left in place. The image itself is
// not changed, as pixelsOf returns a copy.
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
    // Alpha rises from pixel to pixel, from 0/35 to 34/35 in a 7 by 5 picture, so an alpha value
    // that ends up with the wrong pixel shows in the comparison.
    const char* alpha = "-alpha set -channel A -fx '(i+j*w)/(w*h)' +channel -type TrueColorAlpha";
    // A packet holds at most 128 pixels, so the rows of 300 need several. Posterizing gives
    // neighbouring pixels equal colours and thereby runs next to raw stretches. The later cases
    // repeat raw and run-length data with other origin corners.
    const TgaCase cases[] = {
        {"raw24", 7, 5, "plasma:fractal", "-type TrueColor -compress none", 2, 24, false},
        {"raw24_with_id", 6, 3, "plasma:fractal", "-set comment 'an ID field' -type TrueColor -compress none", 2, 24, false},
        {"raw32", 7, 5, "plasma:fractal", alpha, 2, 32, false},
        {"rle24", 7, 5, "plasma:fractal", "-type TrueColor -compress RLE", 10, 24, false},
        {"rle24_mixed", 300, 6, "plasma:fractal", "-posterize 2 -type TrueColor -compress RLE", 10, 24, true},
        {"rle24_long_runs", 300, 5, "gradient:red-blue", "-type TrueColor -compress RLE", 10, 24, false},
        {"rle32", 9, 4, "plasma:fractal", "-posterize 2 -alpha set -channel A -fx 'i>4' +channel -type TrueColorAlpha -compress RLE",
         10, 32, true},
        {"raw24_top_left", 7, 5, "plasma:fractal", "-orient TopLeft -type TrueColor -compress none", 2, 24, false, true},
        {"raw32_top_left", 6, 4, "plasma:fractal", "-orient TopLeft " + std::string(alpha), 2, 32, false, true},
        {"rle24_top_left", 300, 6, "plasma:fractal", "-orient TopLeft -posterize 2 -type TrueColor -compress RLE", 10, 24,
         true, true},
        {"rle32_top_left", 9, 4, "plasma:fractal",
         "-orient TopLeft -posterize 2 -alpha set -channel A -fx 'i>4' +channel -type TrueColorAlpha -compress RLE", 10, 32,
         true, true},
        {"raw24_bottom_right", 7, 5, "plasma:fractal", "-type TrueColor -compress none", 2, 24, false, false, true},
        {"rle24_bottom_right", 300, 6, "plasma:fractal", "-posterize 2 -type TrueColor -compress RLE", 10, 24, true, false,
         true},
        {"raw32_top_right", 6, 4, "plasma:fractal", "-orient TopLeft " + std::string(alpha), 2, 32, false, true, true},
    };
    for (const TgaCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.file(std::string(c.name) + ".tga");
        std::string options = c.options;
        // The raw 32-bit cases share the alpha options, which do not name a compression, so it is
        // added here. The run-length cases have type 10 and carry their own.
        if (c.depth == 32 && c.imageType == 2) options += " -compress none";
        const std::string command = "convert -seed 5 -size " + std::to_string(c.width) + "x" + std::to_string(c.height) +
                                    " " + c.source + " " + options + " TGA:" + shellQuoted(path);
        ASSERT_TRUE(run(command)) << command;
        Bytes file = readWholeFile(path);
        ASSERT_GE(file.size(), 18u);
        ASSERT_EQ(file[2], c.imageType) << "ImageMagick wrote another image type";
        ASSERT_EQ(file[16], c.depth) << "ImageMagick wrote another depth";
        // Bits 4 and 5 of the descriptor give the origin: 0x20 means top row first, 0x10 right to
        // left. The lower bits count attribute bits and are masked out.
        ASSERT_EQ(file[17] & 0x30, c.topDown ? 0x20 : 0) << "ImageMagick wrote another origin";
        ASSERT_EQ(file[1], 0) << "no colour map";
        if (c.rightToLeft) {
            // Setting the bit leaves the pixel bytes alone, so the file now shows the mirrored
            // picture. This has to happen before the reference is decoded below, so that
            // ImageMagick and the reader see the same file.
            file[17] |= 0x10;
            writeWholeFile(path, file);
        }
        // Confirms that the comment option produced an ID field; with a length of 0 the case would
        // only repeat raw24.
        if (std::string(c.name) == "raw24_with_id") {
            ASSERT_GT(file[0], 0);
        }
        const int n = c.depth / 8;
        // Without this check, a file holding just one kind of packet would pass while leaving half
        // of the packet decoding untried.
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
        // The reader delivers the bottom row first for all origins, while the reference is top row
        // first. TGA data is lossless, so the match is exact, unlike in the JPEG tests.
        EXPECT_EQ(redFirst(ours.image), reverseRows(reference, static_cast<std::size_t>(c.width * n)));
    }
}

// A colour map in a true-colour file is there for palette displays; the
// pixels follow it. The map is put into files ImageMagick wrote without one,
// after their ID field, and the picture must stay that of the written file
// (ImageMagick itself misplaces the pixels of such files).
TEST(TgaReader, ColourMapsOfTrueColourFilesAreSkipped) {
    requireImageMagick();
    ScratchDir dir;
    const struct {
        const char* name;
        const char* options;
        int depth;
        int entries, entryBits;
    } cases[] = {
        {"raw24_map24", "-type TrueColor -compress none", 24, 5, 24},
        {"raw24_id_map15", "-set comment 'an ID field' -type TrueColor -compress none", 24, 3, 15},
        {"raw32_top_left_map32", "-orient TopLeft -alpha set -type TrueColorAlpha -compress none", 32, 2, 32},
        {"rle24_map16", "-posterize 2 -type TrueColor -compress RLE", 24, 7, 16},
        {"raw16_map24", "-depth 5 -type TrueColor -compress none", 16, 1, 24},
        {"raw24_map_of_300", "-type TrueColor -compress none", 24, 300, 24},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string written = dir.file(std::string(c.name) + "_written.tga");
        ASSERT_TRUE(run(std::string("convert -seed 6 -size 9x4 plasma:fractal ") + c.options + " TGA:" + shellQuoted(written)));
        Bytes file = readWholeFile(written);
        ASSERT_EQ(file[1], 0);
        ASSERT_EQ(file[16], c.depth);
        const bool alpha = c.depth == 32;
        // Decoded from the file before the map goes in, since the picture must not change.
        const Bytes reference = decodeWithImageMagick(written, alpha ? "rgba" : "rgb");

        file[1] = 1;
        file[3] = 2;  // first entry index: does not change the map's size
        // Little-endian count: 300 entries are stored as 44 and 1. That case fails if a reader
        // takes only the low byte.
        file[5] = static_cast<std::uint8_t>(c.entries);
        file[6] = static_cast<std::uint8_t>(c.entries >> 8);
        file[7] = static_cast<std::uint8_t>(c.entryBits);
        // Entry sizes round up to whole bytes: three 15-bit entries take 6 bytes, and 300 entries
        // of 24 bits take 900.
        Bytes map(static_cast<std::size_t>(c.entries * ((c.entryBits + 7) / 8)));
        // A varying pattern, starting 91, 104, 117, so that map bytes mistaken for pixels change
        // the picture.
        for (std::size_t i = 0; i < map.size(); ++i) map[i] = static_cast<std::uint8_t>(91 + 13 * i);
        // The map belongs between the ID field and the pixels. Adding file[0] matters for the case
        // with an ID, where offset 18 would fall in front of its text.
        file.insert(file.begin() + 18 + file[0], map.begin(), map.end());
        const std::string path = dir.file(std::string(c.name) + ".tga");
        writeWholeFile(path, file);

        ImageHolder ours(readTga(path.c_str()));
        ASSERT_NE(ours.image.pixels, nullptr);
        const int n = alpha ? 4 : 3;
        EXPECT_EQ(ours.image.bytesPerPixel, n);
        ImageHolder unmapped(readTga(written.c_str()));
        ASSERT_NE(unmapped.image.pixels, nullptr);
        // Compares the reader with itself on the file without a map. This also covers the 16-bit
        // case, which the comparison with ImageMagick leaves out.
        EXPECT_EQ(pixelsOf(ours.image), pixelsOf(unmapped.image));
        if (c.depth != 16) {  // 16-bit pixels keep their 5 bits at the top (below)
            EXPECT_EQ(redFirst(ours.image), reverseRows(reference, static_cast<std::size_t>(9 * n)));
        }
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
    // The file must be stored bottom row first.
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
        // Undoes ImageMagick's scaling with rounding. A 5-bit 16 is scaled to 132, and (132 * 31 +
        // 127) / 255 gives 16 again; the reader must then hold 16 << 3 = 128. White goes from 255
        // back to 31 and is expected as 248.
        const int fiveBits = (reference[i] * 31 + 127) / 255;
        ASSERT_EQ(pixels[i], fiveBits << 3) << "byte " << i;
    }
}

// Builds the fixed 18-byte header. Sizes are little-endian, so a width of 300 is stored as 44 and
// 1. The ID length and the colour-map fields stay 0, which puts the pixel data directly behind the
// header.
Bytes tgaHeader(int imageType, int width, int height, int depth, int descriptor = 0) {
    Bytes header(18, 0);
    header[2] = static_cast<std::uint8_t>(imageType);
    header[12] = static_cast<std::uint8_t>(width);
    header[13] = static_cast<std::uint8_t>(width >> 8);
    header[14] = static_cast<std::uint8_t>(height);
    header[15] = static_cast<std::uint8_t>(height >> 8);
    header[16] = static_cast<std::uint8_t>(depth);
    header[17] = static_cast<std::uint8_t>(descriptor);
    return header;
}

// Works on its own copy of the header and adds no map bytes; a case with a map type of 1 has to
// put them at the front of its data. Map type 0 with a nonzero count gives a header whose map
// fields must be ignored.
Bytes withColourMap(Bytes header, int mapType, int entries, int entryBits) {
    header[1] = static_cast<std::uint8_t>(mapType);
    header[5] = static_cast<std::uint8_t>(entries);
    header[6] = static_cast<std::uint8_t>(entries >> 8);
    header[7] = static_cast<std::uint8_t>(entryBits);
    return header;
}

// The expected bytes are in the reader's own order, bottom row first, and blue-first where bgr is
// true. For a refused file, bytesPerPixel and bgr are not looked at.
struct HandMadeCase {
    const char* name;
    Bytes header;
    Bytes data;
    int bytesPerPixel;
    bool bgr;
    Bytes expected;  // empty: the file is refused
};

TEST(TgaReader, HandMadeFilesFollowThePacketAndSixteenBitRules) {
    // In the first case 0x83 repeats one pixel 0x83 - 127 = 4 times, and 0x03 brings four raw
    // pixels, filling the 8-pixel row; stored 1, 2, 3 comes out as 3, 2, 1. In the 16-bit case the
    // bytes 0x21, 0x04 form 0x0421, which has a 1 in each 5-bit field and so gives 8, 8, 8, while
    // 0x8000 sets only the top bit and gives black. With descriptor 0x30 rows and columns both
    // turn, so the four pixels come out in reverse order.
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
        {"top-left 16-bit rows come bottom row first", tgaHeader(2, 2, 2, 16, 0x20), {0xFF, 0x7F, 0x00, 0x7C, 0x1F, 0x00, 0x00, 0x00},
         3, false, {0, 0, 248, 0, 0, 0, 248, 248, 248, 248, 0, 0}},
        {"top-left raw rows come bottom row first", tgaHeader(2, 1, 3, 24, 0x20), {1, 2, 3, 4, 5, 6, 7, 8, 9}, 3, true,
         {7, 8, 9, 4, 5, 6, 1, 2, 3}},
        {"right-to-left run-length row is mirrored", tgaHeader(10, 3, 1, 24, 0x10), {0x02, 1, 2, 3, 4, 5, 6, 7, 8, 9}, 3, false,
         {9, 8, 7, 6, 5, 4, 3, 2, 1}},
        {"top-right alpha moves with its pixel", tgaHeader(2, 2, 2, 32, 0x30), {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16},
         4, true, {13, 14, 15, 16, 9, 10, 11, 12, 5, 6, 7, 8, 1, 2, 3, 4}},
        {"attribute bits of the descriptor are no origin", tgaHeader(2, 2, 1, 32, 0x08), {1, 2, 3, 4, 5, 6, 7, 8}, 4, true,
         {1, 2, 3, 4, 5, 6, 7, 8}},
        {"two 16-bit colour-map entries are skipped", withColourMap(tgaHeader(2, 2, 1, 24), 1, 2, 16),
         {0xEE, 0xEE, 0xEE, 0xEE, 1, 2, 3, 4, 5, 6}, 3, true, {1, 2, 3, 4, 5, 6}},
        {"without a colour map its map fields are ignored", withColourMap(tgaHeader(2, 2, 1, 24), 0, 2, 24),
         {1, 2, 3, 4, 5, 6}, 3, true, {1, 2, 3, 4, 5, 6}},
    };
    ScratchDir dir;
    for (const HandMadeCase& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes file = c.header;
        file.insert(file.end(), c.data.begin(), c.data.end());
        const std::string path = dir.file("hand.tga");
        // The cases reuse one file name. writeWholeFile truncates, so no bytes of a longer earlier
        // case remain behind a shorter one.
        writeWholeFile(path, file);
        ImageHolder image(readTga(path.c_str()));
        // A refused file leaves no pixels to compare, so the loop goes on to the next case.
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
