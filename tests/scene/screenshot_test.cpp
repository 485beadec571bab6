// F11 and F12 on a whole Scene: the files, their sizes and their pixels
// against the sphere-map texture and the frame buffer.
#include <fstream>
#include <iterator>

#include "platform/win32.h"
#include "platform/gl/gl_capabilities.h"
#include "state/key_state.h"
#include "state/load_failed.h"
#include "tests/scene/scene_fixture.h"

namespace {

std::vector<char> fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class Screenshots : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        dir = std::make_unique<ScratchDirectory>();
        buildSceneAndFrame();
    }
    void TearDown() override {
        destroyScene();
        dir.reset();
        SceneTest::TearDown();
    }
    std::unique_ptr<ScratchDirectory> dir;
};

}  // namespace

// F11 is taken right after the sphere-map pass, F12 after the screen quads:
// in one frame F11 gets the first free name.
TEST_F(Screenshots, F11AndF12WriteTheSphereMapAndThePicture) {
    press(VK_F11);
    press(VK_F12);
    frame();
    EXPECT_EQ(keyState.keys[VK_F11], 0);
    EXPECT_EQ(keyState.keys[VK_F12], 0);
    const int side = scene->sphereMapSize;
    const long sphereStride = (side * 3 + 3) / 4 * 4;
    EXPECT_EQ(dir->fileSize("screen000.bmp"), 54 + sphereStride * side);
    EXPECT_EQ(dir->fileSize("screen001.bmp"), 54 + 2400L * 600);
    EXPECT_FALSE(dir->exists("screen002.bmp"));

    int w = 0, h = 0;
    std::vector<std::uint8_t> sphereShot;
    ASSERT_TRUE(readBmpRGB(dir->path() + "/screen000.bmp", w, h, sphereShot));
    int tw = 0, th = 0;
    std::vector<std::uint8_t> sphereTexture = textureRGB(scene->sphereMapTexture.textureId, tw, th);
    ASSERT_EQ(w, tw);
    ASSERT_EQ(h, th);
    EXPECT_TRUE(sphereShot == sphereTexture) << "the F11 picture is this frame's sphere map";
    size_t lit = 0;
    for (std::uint8_t v : sphereShot) lit += v > 16;
    EXPECT_GT(lit, sphereShot.size() / 4) << "the sphere map is not black";

    std::vector<std::uint8_t> picture;
    ASSERT_TRUE(readBmpRGB(dir->path() + "/screen001.bmp", w, h, picture));
    ASSERT_EQ(w, 800);
    ASSERT_EQ(h, 600);
    std::vector<std::uint8_t> screen = gl->readRGBA();
    size_t differentBelowText = 0, differentInText = 0;
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x) {
            const std::uint8_t* a = &picture[(static_cast<size_t>(y) * 800 + x) * 3];
            const std::uint8_t* b = &screen[(static_cast<size_t>(y) * 800 + x) * 4];
            bool same = a[0] == b[0] && a[1] == b[1] && a[2] == b[2];
            if (!same) ++(y < 560 ? differentBelowText : differentInText);
        }
    EXPECT_EQ(differentBelowText, 0u) << "F12 holds the finished picture";
    EXPECT_GT(differentInText, 50u) << "but not the text drawn after it";
}

TEST_F(Screenshots, WithoutBgraTheSameFileIsWritten) {
    ASSERT_TRUE(glCaps.hasBGRA);
    press(VK_F12);
    frame();
    glCaps.hasBGRA = false;
    press(VK_F12);
    frame();
    std::vector<char> withBgra = fileBytes(dir->path() + "/screen000.bmp");
    std::vector<char> withoutBgra = fileBytes(dir->path() + "/screen001.bmp");
    ASSERT_EQ(withBgra.size(), 54u + 2400 * 600);
    EXPECT_TRUE(withBgra == withoutBgra);
}
