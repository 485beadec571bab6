// The JPEG reader (real libjpeg) against ImageMagick's decoding of the same
// files. IDCT implementations may differ by a unit or two per sample.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "image/image_readers.h"
#include "tests/image/image_test_support.h"

namespace {

struct JpegCase {
    const char* name;
    int width, height;
    const char* options;
    const char* referenceFormat;  // ImageMagick's raw output for comparison
    int components;
    bool inverted;  // Adobe CMYK: stored inverted, ImageMagick un-inverts
};

// Largest difference between two equally long blocks; -1 when the sizes
// differ.
int largestDifference(const Bytes& a, const Bytes& b) {
    if (a.size() != b.size()) return -1;
    int largest = 0;
    for (std::size_t i = 0; i < a.size(); ++i) largest = std::max(largest, std::abs(a[i] - b[i]));
    return largest;
}

TEST(JpegReader, DecodesLikeImageMagickAndTurnsRowsBottomFirst) {
    requireImageMagick();
    ScratchDir dir;
    const JpegCase cases[] = {
        {"baseline_420", 37, 23, "-quality 85 -sampling-factor 2x2", "rgb", 3, false},
        {"baseline_444", 16, 16, "-quality 95 -sampling-factor 1x1", "rgb", 3, false},
        {"progressive", 41, 17, "-quality 80 -interlace Plane", "rgb", 3, false},
        {"grey", 19, 9, "-colorspace Gray -type Grayscale -quality 90", "gray", 1, false},
        {"cmyk", 13, 11, "-colorspace CMYK -quality 95", "cmyk", 4, true},
    };
    for (const JpegCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.file(std::string(c.name) + ".jpg");
        const std::string command = "convert -seed 3 -size " + std::to_string(c.width) + "x" + std::to_string(c.height) +
                                    " plasma:fractal " + c.options + " JPEG:" + shellQuoted(path);
        ASSERT_TRUE(run(command)) << command;
        Bytes reference = decodeWithImageMagick(path, c.referenceFormat);
        ASSERT_EQ(reference.size(), static_cast<std::size_t>(c.width * c.height * c.components))
            << "ImageMagick decoded another channel count";
        if (c.inverted) {
            for (std::uint8_t& b : reference) b = static_cast<std::uint8_t>(255 - b);
        }
        const std::size_t rowBytes = static_cast<std::size_t>(c.width * c.components);

        ImageHolder topFirst(decodeJpeg(path.c_str()));
        ASSERT_NE(topFirst.image.pixels, nullptr);
        EXPECT_EQ(topFirst.image.width, c.width);
        EXPECT_EQ(topFirst.image.height, c.height);
        EXPECT_EQ(topFirst.image.bytesPerPixel, c.components);
        EXPECT_FALSE(topFirst.image.bgr);
        const int decodeDifference = largestDifference(pixelsOf(topFirst.image), reference);
        EXPECT_GE(decodeDifference, 0);
        EXPECT_LE(decodeDifference, 2);

        ImageHolder bottomFirst(readJpeg(path.c_str()));
        ASSERT_NE(bottomFirst.image.pixels, nullptr);
        EXPECT_EQ(bottomFirst.image.bytesPerPixel, c.components);
        EXPECT_EQ(pixelsOf(bottomFirst.image), reverseRows(pixelsOf(topFirst.image), rowBytes));
        const int readDifference = largestDifference(pixelsOf(bottomFirst.image), reverseRows(reference, rowBytes));
        EXPECT_GE(readDifference, 0);
        EXPECT_LE(readDifference, 2);
    }
}

TEST(JpegReader, FirstScanlineWhiteEndsUpAsTheLastRow) {
    requireImageMagick();
    ScratchDir dir;
    const std::string path = dir.file("white_top.jpg");
    ASSERT_TRUE(run("convert -size 16x16 xc:black -fill white -draw 'rectangle 0,0 15,0' -quality 100 "
                    "-sampling-factor 1x1 JPEG:" + shellQuoted(path)));
    ImageHolder image(readJpeg(path.c_str()));
    ASSERT_NE(image.image.pixels, nullptr);
    ASSERT_EQ(image.image.height, 16);
    const Bytes pixels = pixelsOf(image.image);
    const std::size_t rowBytes = 16 * static_cast<std::size_t>(image.image.bytesPerPixel);
    for (std::size_t i = 0; i < rowBytes; ++i) {
        EXPECT_GE(pixels[15 * rowBytes + i], 240) << "last row, byte " << i;
        EXPECT_LE(pixels[i], 15) << "first row, byte " << i;
    }
}

TEST(JpegReader, MissingFileGivesAnEmptyImage) {
    ScratchDir dir;
    EXPECT_EQ(readJpeg(dir.file("absent.jpg").c_str()).pixels, nullptr);
    EXPECT_EQ(decodeJpeg(dir.file("absent.jpg").c_str()).pixels, nullptr);
}

}  // namespace
