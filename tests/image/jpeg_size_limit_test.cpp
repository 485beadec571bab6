// The JPEG reader's size limits as the program has them (fuzzing builds use
// smaller ones): a picture as large as the largest texture decodes; one whose
// pixel block would pass 256 MiB, whose side would pass 16384, or whose
// pixels and progressive coefficients would pass 512 MiB is refused before
// anything is allocated.
// The files are a small real JPEG whose frame header announces the size; the
// library invents the rows that the data do not carry.
#include <gtest/gtest.h>

#include <string>

#include "image/image_readers.h"
#include "image/jpeg_limits.h"
#include "tests/image/image_test_support.h"

namespace {

// A small real JPEG written by ImageMagick with `options`, its frame header
// then announcing width x height.
std::string announcing(const ScratchDir& dir, const char* options, unsigned width, unsigned height) {
    const std::string small = dir.file("small.jpg");
    EXPECT_TRUE(run(std::string("convert -size 16x16 plasma:fractal -quality 80 ") + options + " JPEG:" +
                    shellQuoted(small)));
    Bytes bytes = readWholeFile(small);
    const std::size_t frame = frameHeaderOffset(bytes);
    EXPECT_GT(frame, 0u);
    if (frame == 0) return small;
    bytes[frame + 5] = static_cast<std::uint8_t>(height >> 8);
    bytes[frame + 6] = static_cast<std::uint8_t>(height);
    bytes[frame + 7] = static_cast<std::uint8_t>(width >> 8);
    bytes[frame + 8] = static_cast<std::uint8_t>(width);
    const std::string announced = dir.file("announced.jpg");
    writeWholeFile(announced, bytes);
    return announced;
}


TEST(JpegSizeLimit, TheLargestTextureDecodesAndAnythingPast256MiBIsRefused) {
    requireImageMagick();
    ScratchDir dir;
    const struct {
        const char* name;
        const char* options;
        unsigned width, height;
        bool decodes;
    } cases[] = {
        {"8192 x 8192 colour, the largest texture", "-sampling-factor 2x2", 8192, 8192, true},
        {"8192 x 10923 colour, 24 KiB past the limit", "-sampling-factor 2x2", 8192, 10923, false},
        {"16384 x 16385 grey, one row past the limit", "-colorspace Gray -type Grayscale", 16384, 16385, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string small = dir.file("small.jpg");
        ASSERT_TRUE(run(std::string("convert -size 16x16 plasma:fractal -quality 80 ") + c.options + " JPEG:" +
                        shellQuoted(small)));
        Bytes bytes = readWholeFile(small);
        const std::size_t frame = frameHeaderOffset(bytes);
        ASSERT_GT(frame, 0u);
        bytes[frame + 5] = static_cast<std::uint8_t>(c.height >> 8);
        bytes[frame + 6] = static_cast<std::uint8_t>(c.height);
        bytes[frame + 7] = static_cast<std::uint8_t>(c.width >> 8);
        bytes[frame + 8] = static_cast<std::uint8_t>(c.width);
        const std::string announced = dir.file("announced.jpg");
        writeWholeFile(announced, bytes);

        ImageHolder image(readJpeg(announced.c_str()));
        if (c.decodes) {
            ASSERT_NE(image.image.pixels, nullptr);
            EXPECT_EQ(image.image.width, static_cast<int>(c.width));
            EXPECT_EQ(image.image.height, static_cast<int>(c.height));
        } else {
            EXPECT_EQ(image.image.pixels, nullptr);
            EXPECT_EQ(image.image.width, 0);
        }
    }
}

TEST(JpegSizeLimit, SidesPastTheLargestTextureSizeAreRefusedHoweverFewTheBytes) {
    requireImageMagick();
    ScratchDir dir;
    const struct {
        unsigned width, height;
        bool decodes;
    } cases[] = {{16384, 1024, true}, {16385, 1024, false}, {32768, 512, false}, {512, 32768, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) + " grey");
        const std::string path = announcing(dir, "-colorspace Gray -type Grayscale", c.width, c.height);
        ImageHolder image(readJpeg(path.c_str()));
        EXPECT_EQ(image.image.pixels != nullptr, c.decodes);
    }
}

TEST(JpegSizeLimit, AProgressiveFileCountsItsCoefficientsAgainst512MiB) {
    // Judged from the headers: the library would invent the coefficients
    // of the scans' missing data, which the reader refuses.
    requireImageMagick();
    ScratchDir dir;
    const struct {
        const char* name;
        const char* options;
        unsigned width, height;
        bool fits;
    } cases[] = {
        // 192 MiB of pixels and 192 MiB of coefficients.
        {"8192 x 8192 colour 4:2:0", "-interlace Plane -sampling-factor 2x2", 8192, 8192, true},
        // 192 MiB and 384 MiB.
        {"8192 x 8192 colour 4:4:4", "-interlace Plane -sampling-factor 1x1", 8192, 8192, false},
        // 128 MiB and 256 MiB; 256 MiB and 512 MiB.
        {"16384 x 8192 grey", "-interlace Plane -colorspace Gray -type Grayscale", 16384, 8192, true},
        {"16384 x 16384 grey", "-interlace Plane -colorspace Gray -type Grayscale", 16384, 16384, false},
        // A sequential file keeps no coefficients: 256 MiB of pixels.
        {"16384 x 16384 grey, sequential", "-colorspace Gray -type Grayscale", 16384, 16384, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = announcing(dir, c.options, c.width, c.height);
        const JpegHeaderVerdict verdict = judgeJpegHeader(path.c_str(), PROGRAM_JPEG_LIMITS);
        ASSERT_TRUE(verdict.headerRead);
        EXPECT_EQ(verdict.width, c.width);
        EXPECT_EQ(verdict.fits, c.fits);
    }
}

}  // namespace
