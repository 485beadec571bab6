// The JPEG reader's size limit as the program has it (fuzzing builds use a
// smaller one): a picture as large as the largest texture decodes, one whose
// pixel block would pass 256 MiB is refused before anything is allocated.
// The files are a small real JPEG whose frame header announces the size; the
// library invents the rows that the data do not carry.
#include <gtest/gtest.h>

#include <string>

#include "image/image_readers.h"
#include "tests/image/image_test_support.h"

namespace {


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

}  // namespace
