// The pixel operations of the Image record on small hand-worked pictures.
#include <gtest/gtest.h>

#include "image/image.h"
#include "tests/image/image_test_support.h"

namespace {

// One picture and the result of resizing it. The bytes run row by row from the first row, with a
// pixel's channels side by side, so source holds width * height * bytesPerPixel values.
struct ResampleCase {
    const char* name;
    std::int32_t width, height, bytesPerPixel;
    Bytes source;
    std::int32_t newWidth, newHeight;
    Bytes expected;
};

// Output column x samples the source at x * width / (newWidth - 1), and rows work likewise. Going
// from 2 columns to 4, column 1 lies at 2/3, so 0 and 255 give 170; column 2 lies at 4/3, past the
// last source column, and takes that column's value. In both directions, the pixel at (2/3, 2/3)
// of 0, 100, 10, 200 mixes 66.7 and 136.7 into 113.3, stored as 113.
TEST(ResampleBilinear, SamplesScaledBySourceSizeAndClampsTheEdgeBand) {
    const ResampleCase cases[] = {
        // Sample columns at 0, 2/3, 4/3 and 2; the last two clamp to the edge.
        {"two columns to four", 2, 2, 1, {0, 255, 0, 255}, 4, 2, {0, 170, 255, 255, 0, 170, 255, 255}},
        // Rows and columns at 0, 2/3, 4/3, 2: interpolated in both directions,
        // the top two rows repeat the source's last row.
        {"both directions", 2, 2, 1, {0, 100, 10, 200}, 4, 4,
         {0, 66, 100, 100, 6, 113, 166, 166, 10, 136, 200, 200, 10, 136, 200, 200}},
        // Channels are interpolated separately and truncated, not rounded.
        {"three channels", 2, 2, 3, {10, 100, 7, 50, 62, 72, 200, 1, 34, 91, 251, 128}, 4, 2,
         {10, 100, 7, 36, 74, 50, 50, 62, 72, 50, 62, 72, 200, 1, 34, 127, 167, 96, 91, 251, 128, 91, 251, 128}},
        {"shrinking keeps the first and clamped last samples", 4, 1, 1, {0, 90, 180, 240}, 2, 1, {0, 240}},
        // A single output column or row samples the first source column or row.
        {"one column", 3, 2, 3, {10, 100, 7, 50, 61, 71, 200, 1, 34, 91, 250, 128, 5, 6, 7, 8, 9, 10}, 1, 2,
         {10, 100, 7, 91, 250, 128}},
        {"one row", 2, 3, 1, {4, 8, 15, 16, 23, 42}, 3, 1, {4, 8, 8}},
        {"one pixel", 2, 2, 1, {77, 1, 2, 3}, 1, 1, {77}},
    };
    for (const ResampleCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Made with bgr set, which is not the default of makeImage, so the check below shows that
        // the flag is carried over to the result.
        ImageHolder source(makeImage(c.width, c.height, c.bytesPerPixel, c.source, true));
        ImageHolder result(resampleBilinear(source.image, c.newWidth, c.newHeight));
        // Fatal, because the byte comparison below has nothing to work on without a pixel block.
        ASSERT_NE(result.image.pixels, nullptr);
        EXPECT_EQ(result.image.width, c.newWidth);
        EXPECT_EQ(result.image.height, c.newHeight);
        EXPECT_EQ(result.image.bytesPerPixel, c.bytesPerPixel);
        EXPECT_TRUE(result.image.bgr);
        EXPECT_EQ(pixelsOf(result.image), c.expected);
        EXPECT_EQ(pixelsOf(source.image), c.source) << "the source must stay untouched";
    }
}

// The result still reports the size asked for when the source has no pixels, so a caller must test
// pixels, not width or height, to learn whether there is a picture.
TEST(ResampleBilinear, EmptyOrSizelessInputsGiveAnEmptyImageOfTheAskedSize) {
    Image empty;
    empty.width = 4;
    empty.height = 4;
    empty.bytesPerPixel = 3;
    Image fromEmpty = resampleBilinear(empty, 8, 8);
    EXPECT_EQ(fromEmpty.pixels, nullptr);
    EXPECT_EQ(fromEmpty.width, 8);
    EXPECT_EQ(fromEmpty.height, 8);

    // The source is sound here, so only the zero width or the negative height can be what empties
    // the result.
    ImageHolder source(makeImage(2, 2, 1, {1, 2, 3, 4}));
    EXPECT_EQ(resampleBilinear(source.image, 0, 4).pixels, nullptr);
    EXPECT_EQ(resampleBilinear(source.image, 4, -1).pixels, nullptr);
}

// The function pointer lets the three halving operations share one table and one loop.
struct HalvingCase {
    const char* name;
    Image (*operation)(const Image&);
    std::int32_t width, height, bytesPerPixel;
    Bytes source;
    std::int32_t newWidth, newHeight;
    Bytes expected;  // empty: the result must be an empty Image
};

// Each output value is a truncated mean: 10 and 21 give 15, and the four values 1, 2, 3, 5 add up
// to 11, which shifted right by two is 2. The sum needs more than eight bits, since 255 + 255 +
// 255 + 254 is 1019 before it becomes 254. The 200 and 99 entries lie in odd columns or rows, and
// would shift the averages if they were read.
TEST(Halving, AveragesRoundDownAndOddEdgesAreDropped) {
    const HalvingCase cases[] = {
        {"width, odd column dropped", halveWidth, 3, 1, 1, {10, 21, 200}, 1, 1, {15}},
        {"width, two rows, two channels", halveWidth, 4, 2, 2, {0, 255, 1, 254, 9, 9, 10, 10, 100, 0, 101, 3, 7, 8, 9, 10},
         2, 2, {0, 254, 9, 9, 100, 1, 8, 9}},
        {"height, odd row dropped", halveHeight, 1, 3, 1, {10, 21, 200}, 1, 1, {15}},
        {"height, four channels", halveHeight, 2, 2, 4, {1, 2, 3, 4, 250, 251, 252, 253, 2, 4, 6, 8, 255, 255, 255, 255},
         2, 1, {1, 3, 4, 6, 252, 253, 253, 254}},
        {"both, 11 shifted right by two", halveBoth, 2, 2, 1, {1, 2, 3, 5}, 1, 1, {2}},
        {"both, 3 x 3 drops the last row and column", halveBoth, 3, 3, 1, {4, 8, 99, 12, 17, 99, 99, 99, 99}, 1, 1, {10}},
        {"both, three channels", halveBoth, 2, 2, 3, {255, 0, 3, 255, 0, 3, 255, 0, 3, 254, 1, 2}, 1, 1, {254, 0, 2}},
        {"width of one pixel", halveWidth, 1, 4, 1, {1, 2, 3, 4}, 1, 4, {}},
        {"height of one pixel", halveHeight, 4, 1, 1, {1, 2, 3, 4}, 4, 1, {}},
        {"both sides of one pixel", halveBoth, 1, 1, 3, {1, 2, 3}, 1, 1, {}},
    };
    for (const HalvingCase& c : cases) {
        SCOPED_TRACE(c.name);
        ImageHolder source(makeImage(c.width, c.height, c.bytesPerPixel, c.source, true));
        ImageHolder result(c.operation(source.image));
        // Checked before the pixels because an empty result has a size too: halveWidth on a 1 x 4
        // picture reports 1 x 4 with no pixel block.
        EXPECT_EQ(result.image.width, c.newWidth);
        EXPECT_EQ(result.image.height, c.newHeight);
        EXPECT_EQ(result.image.bytesPerPixel, c.bytesPerPixel);
        EXPECT_TRUE(result.image.bgr);
        if (c.expected.empty()) {
            EXPECT_EQ(result.image.pixels, nullptr);
        } else {
            ASSERT_NE(result.image.pixels, nullptr);
            EXPECT_EQ(pixelsOf(result.image), c.expected);
        }
        EXPECT_EQ(pixelsOf(source.image), c.source);
    }
}

// Each side is halved by itself, so 1 x 4 becomes 0 x 2. This differs from the 1 x 1 picture
// above, for which halveBoth reports 1 x 1.
TEST(Halving, BothSidesWithOneSideOfOnePixelGiveAZeroSide) {
    ImageHolder source(makeImage(1, 4, 1, {1, 2, 3, 4}));
    ImageHolder result(halveBoth(source.image));
    EXPECT_EQ(result.image.width, 0);
    EXPECT_EQ(result.image.height, 2);
}

// A row is 2 pixels of 2 bytes, so whole groups of four bytes change places. With three rows the
// middle one, 5 to 8, stays where it is.
TEST(FlipRows, ReversesTheRowOrderAndIgnoresEmptyImages) {
    ImageHolder image(makeImage(2, 3, 2, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    flipRows(image.image);
    EXPECT_EQ(pixelsOf(image.image), (Bytes{9, 10, 11, 12, 5, 6, 7, 8, 1, 2, 3, 4}));
    EXPECT_EQ(image.image.width, 2);
    EXPECT_EQ(image.image.height, 3);

    // Has a size but no block, so flipRows must look at the pixel pointer and can't rely on the
    // height to find out that there is nothing to move.
    Image empty;
    empty.width = 3;
    empty.height = 3;
    flipRows(empty);
    EXPECT_EQ(empty.pixels, nullptr);
}

// The flag is listed before and after the operation because swapRedBlue changes it along with the
// bytes.
struct InPlaceCase {
    const char* name;
    void (*operation)(Image&);
    std::int32_t width, height, bytesPerPixel;
    bool bgr;
    Bytes source;
    Bytes expected;
    bool expectedBgr;
};

// rotate180 reverses the order of the pixels but keeps the bytes within each one: the last pixel
// 16, 17, 18 comes first, still in that order. swapRedBlue exchanges the first and third byte of
// each pixel and clears bgr, so a second call would change nothing. It acts only when bgr is set,
// and a one-channel picture keeps both its bytes and its flag.
TEST(InPlaceOperations, Rotate180AndSwapRedBlueFollowTheirChannelRules) {
    const InPlaceCase cases[] = {
        {"rotate one channel: unchanged", rotate180, 2, 2, 1, false, {1, 2, 3, 4}, {1, 2, 3, 4}, false},
        {"rotate three channels", rotate180, 3, 2, 3, false,
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18},
         {16, 17, 18, 13, 14, 15, 10, 11, 12, 7, 8, 9, 4, 5, 6, 1, 2, 3}, false},
        {"rotate four channels moves alpha along", rotate180, 2, 1, 4, true, {1, 2, 3, 200, 4, 5, 6, 100},
         {4, 5, 6, 100, 1, 2, 3, 200}, true},
        {"swap with bgr false: unchanged", swapRedBlue, 2, 1, 3, false, {1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6}, false},
        {"swap three channels", swapRedBlue, 2, 1, 3, true, {1, 2, 3, 4, 5, 6}, {3, 2, 1, 6, 5, 4}, false},
        {"swap four channels keeps alpha", swapRedBlue, 1, 2, 4, true, {1, 2, 3, 4, 5, 6, 7, 8}, {3, 2, 1, 4, 7, 6, 5, 8},
         false},
        {"swap one channel: unchanged", swapRedBlue, 3, 1, 1, true, {1, 2, 3}, {1, 2, 3}, true},
    };
    for (const InPlaceCase& c : cases) {
        SCOPED_TRACE(c.name);
        ImageHolder image(makeImage(c.width, c.height, c.bytesPerPixel, c.source, c.bgr));
        c.operation(image.image);
        EXPECT_EQ(pixelsOf(image.image), c.expected);
        EXPECT_EQ(image.image.bgr, c.expectedBgr);
        EXPECT_EQ(image.image.width, c.width);
        EXPECT_EQ(image.image.height, c.height);
    }
}

// A power of two rounds up to itself and other positive values go to the next one, as 257 goes to
// 512. Zero and -4 are not powers and round up to 1. The largest input, 1 << 30, is also the
// largest power of two that an int32_t can hold.
TEST(PowersOfTwo, RecognitionAndRoundingUp) {
    const struct {
        std::int32_t v;
        bool power;
        std::int32_t roundedUp;
    } cases[] = {
        {0, false, 1},    {1, true, 1},       {2, true, 2},       {3, false, 4},     {4, true, 4},
        {5, false, 8},    {255, false, 256},  {256, true, 256},   {257, false, 512}, {640, false, 1024},
        {1 << 30, true, 1 << 30}, {-4, false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.v);
        EXPECT_EQ(isPowerOfTwo(c.v), c.power);
        EXPECT_EQ(roundUpToPowerOfTwo(c.v), c.roundedUp);
    }
}

}  // namespace
