// The read-ahead's lower levels at the loader: used only while they are
// still the picture's own, and turned with a cube face exactly as the levels
// of the turned face would be made.
#include <gtest/gtest.h>

#include <cstring>

#include "image/image.h"
#include "image/pixel_block.h"
#include "texture/image_fitting.h"
#include "texture/mip_chain.h"
#include "texture/read_ahead_levels.h"
#include "texture/texture_upload.h"

namespace {

// Byte i is seed + 37 * i + i / 5, cut to eight bits: with seed 5 the bytes start 5, 42, 79, and
// byte 7 is 5 + 259 + 1 = 265, stored as 9. The uneven steps make moved or swapped pixels show up
// in a comparison. The caller releases the block.
Image pictureOf(int width, int height, int channels, int seed) {
    Image image;
    image.bytesPerPixel = channels;
    image.width = width;
    image.height = height;
    image.pixels = allocatePixels(static_cast<std::size_t>(width * height * channels));
    for (int i = 0; i < width * height * channels; ++i) image.pixels[i] = static_cast<std::uint8_t>(seed + 37 * i + i / 5);
    return image;
}

// Ties a newly made chain to the picture in its present state; changes made to the picture
// afterwards are what the tests try out.
ReadAheadLevels levelsMadeFor(const Image& picture) { return levelsOfPicture(picture, makeMipChain(picture)); }

// Each case makes levels for a 16 x 8 picture, changes the picture and then asks for the levels. A
// limit of 64 leaves 16 x 8 as it is, so the levels still fit; a limit of 8 shrinks it, so they
// don't.
TEST(ReadAheadLevels, BelongToThePictureOnlyAsItWasRead) {
    struct Case {
        const char* change;
        void (*apply)(Image&);
        bool stillItsOwn;
    } cases[] = {
        {"nothing", [](Image&) {}, true},
        {"fitted within its size", [](Image& i) { fitToPowerOfTwo(i, 64); }, true},
        {"fitted smaller", [](Image& i) { fitToPowerOfTwo(i, 8); }, false},
        {"turned red-first", [](Image& i) { swapRedBlue(i); }, false},
        {"another picture", [](Image& i) {
             // The new picture has the same 16 x 8 size and three channels, so comparing sizes
             // would not be enough to notice the exchange.
             releasePixels(i);
             i = pictureOf(16, 8, 3, 1);
         }, false},
    };
    for (const Case& c : cases) {
        Image picture = pictureOf(16, 8, 3, 5);
        // Set before the levels are made, so that they are recorded for a blue-first picture and
        // swapRedBlue is a change from that state.
        picture.bgr = true;
        ReadAheadLevels levels = levelsMadeFor(picture);
        // Without this check, the cases that expect no levels would pass even if none had been
        // made.
        ASSERT_NE(levels.chain, nullptr);
        c.apply(picture);
        std::uint8_t* taken = takeLevelsFor(levels, picture);
        EXPECT_EQ(taken != nullptr, c.stillItsOwn) << c.change;
        EXPECT_EQ(levels.chain, nullptr) << c.change << ": the record is emptied either way";
        if (taken) {
            std::uint8_t* made = makeMipChain(picture);
            EXPECT_EQ(std::memcmp(taken, made, mipChainBytes(picture.width, picture.height, 3)), 0) << c.change;
            delete[] made;
        }
        delete[] taken;
        releasePixels(picture);
    }
}

// The levels are made for 8 x 8 and the picture is then fitted to 4 x 4, so the old chain starts
// at the wrong size. lowerLevelsOf must return what makeMipChain gives for the fitted picture, in
// a block the caller frees.
TEST(ReadAheadLevels, LowerLevelsOfAChangedPictureAreMadeAnew) {
    Image picture = pictureOf(8, 8, 4, 9);
    ReadAheadLevels levels = levelsMadeFor(picture);
    fitToPowerOfTwo(picture, 4);
    std::uint8_t* chain = lowerLevelsOf(picture, levels);
    std::uint8_t* made = makeMipChain(picture);
    ASSERT_NE(chain, nullptr);
    EXPECT_EQ(std::memcmp(chain, made, mipChainBytes(4, 4, 4)), 0);
    delete[] chain;
    delete[] made;
    releasePixels(picture);
}

// Square and oblong, three and four channels, down to the 1 x 1 level; a
// one-channel picture is not turned, as rotate180 leaves it.
TEST(ReadAheadLevels, TurnedLevelsAreTheLevelsOfTheTurnedPicture) {
    // The oblong sizes reach one pixel on one side before the other: 16 x 4 goes to 8 x 2, 4 x 1,
    // 2 x 1 and 1 x 1.
    const struct {
        int width, height, channels;
    } sizes[] = {{8, 8, 3}, {16, 4, 3}, {2, 32, 4}, {4, 4, 4}, {1, 8, 3}, {8, 8, 1}};
    for (const auto& size : sizes) {
        Image picture = pictureOf(size.width, size.height, size.channels, 3);
        // Two ways to the same bytes: turn the levels of the unturned picture, or turn the picture
        // and make its levels. The first chain has to be made before rotate180 changes the
        // picture.
        std::uint8_t* turnedLevels = makeMipChain(picture);
        rotateLevels180(turnedLevels, size.width, size.height, size.channels);
        rotate180(picture);
        std::uint8_t* ofTurned = makeMipChain(picture);
        ASSERT_NE(turnedLevels, nullptr);
        EXPECT_EQ(std::memcmp(turnedLevels, ofTurned, mipChainBytes(size.width, size.height, size.channels)), 0)
            << size.width << " x " << size.height << " x " << size.channels;
        delete[] turnedLevels;
        delete[] ofTurned;
        releasePixels(picture);
    }
}

}  // namespace
