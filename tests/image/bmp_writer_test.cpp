// The 24-bit BMP writer: header fields, row layout, read-back through our
// reader and ImageMagick.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "image/bmp_writer.h"
#include "image/image_readers.h"
#include "tests/image/image_test_support.h"

namespace {

// Assembles a little-endian number by walking from the last byte to the first, shifting what it
// has up by 8 each time: the bytes 42 4D give 0x4D42. It does not check bounds, so callers must
// have established the file's length first.
std::uint32_t field(const Bytes& file, std::size_t offset, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) value = (value << 8) | file[offset + static_cast<std::size_t>(i)];
    return value;
}

// A picture whose every byte differs: 3 channels, values from a counter.
Bytes countingPixels(int width, int height) {
    // 13 is odd, so the values 7, 20, 33 and so on repeat only after 256 bytes. The largest
    // picture built here, 5 x 3 pixels, has 45 bytes, so a misplaced byte cannot match by chance.
    Bytes bytes(static_cast<std::size_t>(width * height * 3));
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(7 + 13 * i);
    return bytes;
}

// Takes its argument by value, so the caller's pixels stay as they were. Swapping twice restores
// the input, so it converts in either direction, but only for packed 3-byte pixels without row
// padding.
Bytes swappedRedBlue(Bytes bytes) {
    for (std::size_t at = 0; at + 2 < bytes.size(); at += 3) std::swap(bytes[at], bytes[at + 2]);
    return bytes;
}

TEST(BmpRowStride, RoundsThreeBytesPerPixelUpToFour) {
    // Width 3 needs 9 bytes and is rounded up to 12, while width 4 fills 12 exactly and must not
    // grow by another 4.
    const int cases[][2] = {{1, 4}, {2, 8}, {3, 12}, {4, 12}, {5, 16}, {7, 24}, {8, 24}, {640, 1920}};
    for (const auto& c : cases) EXPECT_EQ(bmpRowStride(c[0]), c[1]) << "width " << c[0];
}

TEST(WriteBmp, HeadersRowsAndPaddingFollowTheBitmapLayout) {
    ScratchDir dir;
    // These widths give rows of 3, 9, 12 and 15 bytes, and so 1, 3, 0 and 1 bytes of padding.
    for (int width : {1, 3, 4, 5}) {
        for (bool bgr : {false, true}) {
            SCOPED_TRACE("width " + std::to_string(width) + (bgr ? " bgr" : " rgb"));
            const int height = 3;
            const Bytes pixels = countingPixels(width, height);
            ImageHolder image(makeImage(width, height, 3, pixels, bgr));
            const std::string path = dir.file("out.bmp");
            writeBmp(image.image, path.c_str());
            const Bytes file = readWholeFile(path);
            // Worked out here rather than through bmpRowStride, so an error in that function
            // cannot cancel itself out. Width 5 gives (15 + 3) / 4 * 4 = 16.
            const std::uint32_t stride = static_cast<std::uint32_t>((width * 3 + 3) / 4 * 4);
            // Has to stop the test on failure, because the field and row checks below index the
            // file without looking at its length. At width 5 the file is 54 + 3 * 16 = 102 bytes.
            ASSERT_EQ(file.size(), 54 + stride * height);

            // The entries cover bytes 0 to 53 without a gap, so no header byte goes unchecked. The
            // height is expected as a positive number, which in a BMP means that the bottom row is
            // stored first.
            const struct {
                std::size_t offset;
                int size;
                std::uint32_t value;
            } fields[] = {
                {0, 2, 0x4D42},  {2, 4, 54 + stride * height}, {6, 2, 0},  {8, 2, 0},
                {10, 4, 54},     {14, 4, 40},                  {18, 4, static_cast<std::uint32_t>(width)},
                {22, 4, static_cast<std::uint32_t>(height)},   {26, 2, 1}, {28, 2, 24},
                {30, 4, 0},      {34, 4, stride * height},     {38, 4, 0}, {42, 4, 0},
                {46, 4, 0},      {50, 4, 0},
            };
            for (const auto& f : fields) EXPECT_EQ(field(file, f.offset, f.size), f.value) << "offset " << f.offset;

            // Rows bottom first as in memory, blue first, padding zero.
            const Bytes blueFirst = bgr ? pixels : swappedRedBlue(pixels);
            for (int row = 0; row < height; ++row) {
                const std::size_t at = 54 + static_cast<std::size_t>(row) * stride;
                const std::size_t rowBytes = static_cast<std::size_t>(width) * 3;
                EXPECT_EQ(Bytes(file.begin() + static_cast<std::ptrdiff_t>(at),
                                file.begin() + static_cast<std::ptrdiff_t>(at + rowBytes)),
                          Bytes(blueFirst.begin() + static_cast<std::ptrdiff_t>(row * rowBytes),
                                blueFirst.begin() + static_cast<std::ptrdiff_t>((row + 1) * rowBytes)));
                // Runs no iteration at width 4, where rowBytes and stride are both 12.
                for (std::size_t pad = rowBytes; pad < stride; ++pad) EXPECT_EQ(file[at + pad], 0);
            }
        }
    }
}

TEST(WriteBmp, ReadsBackThroughOurReaderAndImageMagick) {
    requireImageMagick();
    ScratchDir dir;
    // One width with padded rows and one without, because the reader returns a different channel
    // order for each.
    for (int width : {3, 4}) {
        for (bool bgr : {false, true}) {
            SCOPED_TRACE("width " + std::to_string(width) + (bgr ? " bgr" : " rgb"));
            const int height = 2;
            const Bytes pixels = countingPixels(width, height);
            ImageHolder image(makeImage(width, height, 3, pixels, bgr));
            const std::string path = dir.file("round.bmp");
            writeBmp(image.image, path.c_str());

            // Both comparisons below start from this one red-first form, whichever order the
            // picture was written from.
            const Bytes redFirst = bgr ? swappedRedBlue(pixels) : pixels;
            ImageHolder back(readBmp(path.c_str()));
            ASSERT_NE(back.image.pixels, nullptr);
            EXPECT_EQ(back.image.width, width);
            EXPECT_EQ(back.image.height, height);
            // Unpadded rows come back blue-first, padded ones red-first.
            EXPECT_EQ(back.image.bgr, width == 4);
            // The order read back depends on the width and not on the order written: a blue-first
            // picture of width 3 comes back red-first, so the expected bytes follow
            // back.image.bgr.
            EXPECT_EQ(pixelsOf(back.image), back.image.bgr ? swappedRedBlue(redFirst) : redFirst);

            // The output goes through a file so that it can be compared byte for byte. The format
            // has no line end, so width 3 must give exactly "3 2 8", the 8 being the bits per
            // channel.
            EXPECT_TRUE(run("identify -format '%w %h %z' " + shellQuoted(path) + " > " + shellQuoted(path + ".txt")));
            const std::string described = std::to_string(width) + " " + std::to_string(height) + " 8";
            EXPECT_EQ(readWholeFile(path + ".txt"), Bytes(described.begin(), described.end()));
            // ImageMagick delivers the top row first while our pixels hold the bottom row first,
            // hence the reversal.
            EXPECT_EQ(decodeWithImageMagick(path, "rgb"), reverseRows(redFirst, static_cast<std::size_t>(width) * 3));
        }
    }
}

TEST(WriteBmp, PicturesItCannotWriteLeaveNoFile) {
    ScratchDir dir;
    ImageHolder oneChannel(makeImage(4, 4, 1, Bytes(16, 9)));
    ImageHolder fourChannels(makeImage(2, 2, 4, Bytes(16, 9)));
    // Has a valid size and channel count, so the lack of pixels is the one reason left to refuse
    // it.
    Image empty;
    empty.width = 4;
    empty.height = 4;
    empty.bytesPerPixel = 3;
    const Image* pictures[] = {&oneChannel.image, &fourChannels.image, &empty};
    for (const Image* picture : pictures) {
        // The pictures share one path, and the check after each write shows that it is still free
        // for the next.
        const std::string path = dir.file("never.bmp");
        writeBmp(*picture, path.c_str());
        EXPECT_FALSE(fileExists(path)) << "bytes per pixel " << picture->bytesPerPixel;
    }
    // A path that cannot be created: nothing happens, nothing crashes.
    ImageHolder fine(makeImage(1, 1, 3, Bytes(3, 1)));
    writeBmp(fine.image, dir.file("missing/dir/x.bmp").c_str());
    // Looks at the outermost missing directory, so it also shows that the writer creates no parent
    // directories.
    EXPECT_FALSE(fileExists(dir.file("missing")));
}

}  // namespace
