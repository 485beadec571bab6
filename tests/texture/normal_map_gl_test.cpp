// The bump texture built from a height-map file on real Mesa.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "image/image_readers.h"
#include "platform/double/win32_double.h"
#include "state/load_failed.h"
#include "tests/texture/gl_fixture.h"
#include "tests/texture/normal_map_reference.h"
#include "tests/texture/test_files.h"
#include "texture/normal_map.h"
#include "texture/texture.h"

using testfiles::Picture;

namespace {

// The expected normal map of a picture whose height is its red channel.
std::vector<std::uint8_t> expectedNormals(const Picture& picture, float scale) {
    Image heights;
    heights.bytesPerPixel = picture.channels;
    heights.width = picture.width;
    heights.height = picture.height;
    // The image only borrows the picture's bytes, and the cast is needed because its pixel pointer
    // is not const. The reference just reads through it, and the vector stays the owner, so
    // releasePixels must not be called on this image.
    heights.pixels = const_cast<std::uint8_t*>(picture.bytes.data());
    return reference::normalMap(heights, scale);
}

}  // namespace

class BumpTexture : public MesaTextureTest {};

TEST_F(BumpTexture, UploadsTheNormalsOfTheRedChannel) {
    // 8 pixels wide: the BMP comes back blue-first, and only red may count.
    const std::string file = testfiles::makeTempDirectory() + "bump.bmp";
    Picture picture = testfiles::patternPicture(8, 8, 3, 4);
    testfiles::writeBmp24(file, picture);
    for (bool driverHasBGRA : {true, false}) {
        SCOPED_TRACE(driverHasBGRA ? "with GL_EXT_bgra" : "without GL_EXT_bgra");
        // The flag is changed before the build so that both upload paths are tried on the same
        // file. The expected bytes are the same for both, since the red channel must be found
        // whichever way the driver takes pixels.
        glCaps.hasBGRA = driverHasBGRA;
        for (float scale : {1.0f, 1.3f}) {
            Texture texture;
            glrecorder::start();
            ASSERT_TRUE(texture.buildNormalMap(file.c_str(), true, 1, false, scale, nullptr, false));
            glrecorder::stop();
            // Four bytes a pixel with an opaque alpha: the driver copies them
            // as they are, and samples them as it would an RGB texture.
            auto uploads = glrecorder::callsNamed("glTexImage2D");
            ASSERT_EQ(uploads.size(), 1u);
            // Arguments count from 0 in glTexImage2D's own order: 2 is the internal format and 6
            // is the format of the bytes passed in.
            EXPECT_EQ(uploads[0].args[2], GL_RGBA8);
            EXPECT_EQ(uploads[0].args[6], GL_RGBA);
            EXPECT_EQ(textureParameter(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S), GL_REPEAT);
            EXPECT_EQ(textureParameter(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER), GL_LINEAR);
            // The readbacks name no texture, so they depend on the build leaving its new texture
            // bound. Colour and alpha are read apart because the reference makes three bytes a
            // pixel, while the texture holds four.
            EXPECT_EQ(textureBytes(GL_TEXTURE_2D, 0, GL_RGB, 3), expectedNormals(picture, scale));
            EXPECT_EQ(textureBytes(GL_TEXTURE_2D, 0, GL_ALPHA, 1), std::vector<std::uint8_t>(8 * 8, 255));
            EXPECT_STREQ(texture.path, file.c_str());
            EXPECT_EQ(texture.image.pixels, nullptr);
            // The next scale again expects exactly one upload, so the calls of this one must not
            // be counted with it.
            glrecorder::clear();
        }
        glCaps = mesaCaps;
    }
}

TEST_F(BumpTexture, GreyJpegHeightMapIsFittedLikeAnyTexture) {
    const std::string file = testfiles::makeTempDirectory() + "bump.jpg";
    // Neither 12 nor 6 is a power of two, and the texture is expected at 16 by 8. JPEG is lossy,
    // so the heights read back need not equal the pattern, and only sizes and format are compared.
    testfiles::writeJpeg(file, testfiles::patternPicture(12, 6, 1, 2));
    Texture texture;
    ASSERT_TRUE(texture.buildNormalMap(file.c_str(), true, 1, false, 1.0f, nullptr, false));
    EXPECT_EQ(levelParameter(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH), 16);
    EXPECT_EQ(levelParameter(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT), 8);
    EXPECT_EQ(levelParameter(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT), GL_RGBA8);
}

TEST_F(BumpTexture, KeepPixelsLeavesTheNormalMapAndMakesNoTexture) {
    const std::string dir = testfiles::makeTempDirectory();
    const std::string file = dir + "bump.bmp";
    const std::string dump = dir + "dump.bmp";
    Picture picture = testfiles::patternPicture(8, 4, 3, 9);
    testfiles::writeBmp24(file, picture);
    Texture texture;
    glrecorder::start();
    // The last two arguments matter here: a path for the dump file, and the flag that keeps the
    // pixels in memory instead of uploading them.
    ASSERT_TRUE(texture.buildNormalMap(file.c_str(), true, 1, false, 2.0f, dump.c_str(), true));
    glrecorder::stop();
    EXPECT_TRUE(glrecorder::calls().empty());
    EXPECT_EQ(texture.textureId, 0u);
    EXPECT_EQ(texture.path, nullptr) << "the path is stored only with an uploaded texture";
    ASSERT_NE(texture.image.pixels, nullptr);
    // Kept pixels have three bytes each, unlike the four of an uploaded normal map, so the copy
    // below takes 8 * 4 * 3 = 96 bytes.
    EXPECT_EQ(texture.image.bytesPerPixel, 3);
    EXPECT_FALSE(texture.image.bgr);
    std::vector<std::uint8_t> kept(texture.image.pixels, texture.image.pixels + 8 * 4 * 3);
    EXPECT_EQ(kept, expectedNormals(picture, 2.0f));

    Image dumped = readBmp(dump.c_str());
    ASSERT_NE(dumped.pixels, nullptr) << "the dump file is a readable bitmap";
    // The bitmap is read back blue-first, while the kept pixels are red-first. Without the swap
    // the X and Z parts of the normals would be compared with each other.
    swapRedBlue(dumped);
    EXPECT_EQ(std::vector<std::uint8_t>(dumped.pixels, dumped.pixels + 8 * 4 * 3), kept);
    releasePixels(dumped);
}

TEST_F(BumpTexture, MissingHeightMapIsReportedAndTheOldTextureStays) {
    const std::string dir = testfiles::makeTempDirectory();
    const std::string file = dir + "bump.bmp";
    testfiles::writeBmp24(file, testfiles::patternPicture(8, 8, 3, 1));
    Texture texture;
    // A null path means the path stored by an earlier build. This texture has none yet, so the
    // call fails quietly, without a message box.
    EXPECT_FALSE(texture.buildNormalMap(nullptr, true, 1, false, 1.0f, nullptr, false)) << "nothing stored";
    EXPECT_TRUE(win32double::callsNamed("MessageBox").empty());

    ASSERT_TRUE(texture.buildNormalMap(file.c_str(), true, 1, false, 1.0f, nullptr, false));
    const GLuint id = texture.textureId;
    glBindTexture(GL_TEXTURE_2D, id);
    auto before = textureBytes(GL_TEXTURE_2D, 0, GL_RGB, 3);
    // The path stays stored in the texture while the file is gone, so the rebuild below gets as
    // far as reading and fails there. That is the failure the user is told about.
    std::remove(file.c_str());

    glrecorder::start();
    EXPECT_FALSE(texture.buildNormalMap(nullptr, true, 1, false, 1.3f, nullptr, false));
    glrecorder::stop();
    // No delete call may appear: the old texture may be given up only once the new height map has
    // been read.
    EXPECT_TRUE(glrecorder::callsNamed("glDeleteTextures").empty());
    auto boxes = win32double::callsNamed("MessageBox");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, file);
    // The literal is split because b is also a hex digit: written in one piece, the last escape
    // would take it in as part of its number.
    EXPECT_EQ(boxes[0].caption, std::string("Nen\xE1jden\xFD s\xFA" "bor"));
    EXPECT_TRUE(loadFailed);
    EXPECT_EQ(texture.textureId, id);
    EXPECT_TRUE(glIsTexture(id));
    // Bound again by name, so that the bytes compared are those of the old texture whatever the
    // failed rebuild left bound.
    glBindTexture(GL_TEXTURE_2D, id);
    EXPECT_EQ(textureBytes(GL_TEXTURE_2D, 0, GL_RGB, 3), before);
}

TEST_F(BumpTexture, RebuildReadsTheFileAgain) {
    const std::string file = testfiles::makeTempDirectory() + "bump.bmp";
    testfiles::writeBmp24(file, testfiles::patternPicture(8, 8, 3, 1));
    Texture texture;
    ASSERT_TRUE(texture.buildNormalMap(file.c_str(), true, 1, false, 1.0f, nullptr, false));
    Picture changed = testfiles::patternPicture(8, 8, 3, 5);
    testfiles::writeBmp24(file, changed);
    // The null path makes the texture use its stored one. Both the file and the scale have changed
    // since the first build, so heights kept from that build would give the wrong normals here.
    ASSERT_TRUE(texture.buildNormalMap(nullptr, true, 1, false, 1.3f, nullptr, false));
    EXPECT_EQ(textureBytes(GL_TEXTURE_2D, 0, GL_RGB, 3), expectedNormals(changed, 1.3f));
}

// What the second build is given, after a first one that is always 8 by 8 and uncompressed. The
// inPlace field is the expected outcome: true only if neither the size nor the compression differs
// from the first build.
struct RebuildCase {
    const char* what;
    int width, height;  // of the file read at the rebuild
    bool compress;
    bool inPlace;
};

TEST_F(BumpTexture, RebuildOfTheSameSizeAndFormatReplacesThePixelsInPlace) {
    const RebuildCase cases[] = {
        {"same size", 8, 8, false, true},
        {"another size", 16, 8, false, false},
        {"compression asked for", 8, 8, true, false},
    };
    for (const RebuildCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string file = testfiles::makeTempDirectory() + "bump.bmp";
        testfiles::writeBmp24(file, testfiles::patternPicture(8, 8, 3, 1));
        Texture texture;
        ASSERT_TRUE(texture.buildNormalMap(file.c_str(), true, 1, false, 1.0f, nullptr, false));
        const GLuint id = texture.textureId;
        Picture changed = testfiles::patternPicture(c.width, c.height, 3, 6);
        testfiles::writeBmp24(file, changed);

        // Recording starts after the first build, so the counts below belong to the rebuild alone.
        glrecorder::start();
        ASSERT_TRUE(texture.buildNormalMap(nullptr, true, 1, c.compress, 1.3f, nullptr, false));
        glrecorder::stop();
        // The two ways exclude each other: in place means one glTexSubImage2D and nothing deleted,
        // made again means one glTexImage2D and one delete.
        EXPECT_EQ(glrecorder::callsNamed("glTexSubImage2D").size(), c.inPlace ? 1u : 0u);
        EXPECT_EQ(glrecorder::callsNamed("glTexImage2D").size(), c.inPlace ? 0u : 1u);
        EXPECT_EQ(glrecorder::callsNamed("glDeleteTextures").size(), c.inPlace ? 0u : 1u);
        // A texture made again must also get a different name. GL may hand out a freed name again,
        // so this holds reliably only if the new name is made before the old one is deleted.
        EXPECT_EQ(texture.textureId == id, c.inPlace);
        EXPECT_FALSE(glIsTexture(id) && !c.inPlace) << "a texture made again leaves no old name behind";
        glBindTexture(GL_TEXTURE_2D, texture.textureId);
        EXPECT_EQ(textureParameter(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S), GL_REPEAT);
        EXPECT_EQ(textureParameter(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER), GL_LINEAR);
        EXPECT_EQ(levelParameter(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH), c.width);
        // Compression may change the pixel values, so the exact bytes are compared only for
        // uncompressed textures.
        if (!c.compress) {
            EXPECT_EQ(textureBytes(GL_TEXTURE_2D, 0, GL_RGB, 3), expectedNormals(changed, 1.3f));
        }
        glrecorder::clear();
    }
}
