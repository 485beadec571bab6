// Mipmap levels made on the processor against the levels the driver makes
// itself (GL_SGIS_generate_mipmap, the way textures were made before), read
// back level by level from real Mesa: the shipped pictures, non-square
// power-of-two shapes (the only sides the program uploads) and every channel
// count, on 2D and cube-map targets.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "image/image_readers.h"
#include "tests/texture/gl_fixture.h"
#include "tests/texture/test_files.h"
#include "texture/mip_chain.h"
#include "texture/texture_upload.h"

namespace {

enum class Way { Processor, Driver };

Image imageOf(const testfiles::Picture& picture) {
    Image image;
    image.bytesPerPixel = picture.channels;
    image.width = picture.width;
    image.height = picture.height;
    image.pixels = new (std::nothrow) std::uint8_t[picture.bytes.size()];
    std::memcpy(image.pixels, picture.bytes.data(), picture.bytes.size());
    return image;
}

GLenum readFormat(int channels) { return channels == 1 ? GL_ALPHA : (channels == 3 ? GL_RGB : GL_RGBA); }

struct Case {
    std::string what;
    Image image;  // owned by the case list below
};

}  // namespace

class MipChain : public MesaTextureTest {
protected:
    // A new texture on `bindTarget` whose targets (GL_TEXTURE_2D, or the six
    // faces in face order, as the cube map is made) all get the image with
    // its levels, made the given way; the levels' bytes of every target.
    std::vector<std::vector<std::uint8_t>> levelsMade(Way way, GLenum bindTarget, Image& image) {
        std::vector<GLenum> targets = {GL_TEXTURE_2D};
        if (bindTarget == GL_TEXTURE_CUBE_MAP_ARB) {
            targets.clear();
            for (int face = 0; face < 6; ++face) targets.push_back(GL_TEXTURE_CUBE_MAP_POSITIVE_X_ARB + face);
        }
        GLuint id = 0;
        replaceTextureName(id, bindTarget);
        glTexParameteri(bindTarget, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        TransferFormat format;
        EXPECT_TRUE(chooseTransferFormat(image, false, format));
                for (GLenum target : targets) {
            if (way == Way::Processor)
                EXPECT_TRUE(uploadWithMipChain(target, image, format));
            else
                uploadWithDriverMipmaps(target, bindTarget, image, format);
        }
        glCaps = mesaCaps;
        std::vector<std::vector<std::uint8_t>> levels;
        for (GLenum target : targets)
            for (int level = 0; level <= mipLevelsBelowZero(image.width, image.height); ++level)
                levels.push_back(textureBytes(target, level, readFormat(image.bytesPerPixel), image.bytesPerPixel));
        glDeleteTextures(1, &id);
        return levels;
    }
};

TEST_F(MipChain, LevelsMatchThoseTheDriverGeneratesWithinALevel) {
    ASSERT_TRUE(mesaCaps.hasGenerateMipmap) << "the driver's own levels are the reference";
    std::vector<Case> cases;
    for (const char* file : {"data/opengl/front.jpg", "data/base.jpg", "data/font.bmp"}) {
        char extension[5];
        extensionOf(file, extension);
        cases.push_back({file, readImageByExtension(file, extension)});
        ASSERT_NE(cases.back().image.pixels, nullptr) << file;
    }
    cases.push_back({"16 x 4 RGB", imageOf(testfiles::patternPicture(16, 4, 3, 1))});
    cases.push_back({"4 x 32 alpha", imageOf(testfiles::patternPicture(4, 32, 1, 2))});
    cases.push_back({"8 x 8 RGBA", imageOf(testfiles::patternPicture(8, 8, 4, 3))});
    cases.push_back({"1 x 1 RGB", imageOf(testfiles::patternPicture(1, 1, 3, 4))});

    for (Case& c : cases) {
        for (GLenum bindTarget : {GL_TEXTURE_2D, GL_TEXTURE_CUBE_MAP_ARB}) {
            // Cube faces are square.
            if (bindTarget == GL_TEXTURE_CUBE_MAP_ARB && c.image.width != c.image.height) continue;
            SCOPED_TRACE(c.what + (bindTarget == GL_TEXTURE_2D ? ", 2D" : ", cube map"));
            auto mine = levelsMade(Way::Processor, bindTarget, c.image);
            auto drivers = levelsMade(Way::Driver, bindTarget, c.image);
            ASSERT_EQ(mine.size(), drivers.size());
            for (std::size_t i = 0; i < mine.size(); ++i) {
                // Face after face, each from level 0 down.
                ASSERT_EQ(mine[i].size(), drivers[i].size()) << "level " << i;
                ASSERT_FALSE(mine[i].empty()) << "level " << i;
                int worst = 0;
                for (std::size_t k = 0; k < mine[i].size(); ++k)
                    worst = std::max(worst, std::abs(int(mine[i][k]) - int(drivers[i][k])));
                EXPECT_LE(worst, 1) << "level " << i;
            }
        }
    }
    for (Case& c : cases) releasePixels(c.image);
}
