// F11 and F12 on a whole Scene: the files, their sizes and their pixels
// against the sphere-map texture and the frame buffer.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/win32.h"
#include "platform/gl/gl_capabilities.h"
#include "state/key_state.h"
#include "state/load_failed.h"
#include "tests/image/file_size_limit.h"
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

namespace {

// Environment variables set for one test and put back after it.
class Environment {
public:
    explicit Environment(std::initializer_list<const char*> names) {
        for (const char* name : names) {
            const char* value = std::getenv(name);
            saved.push_back({name, value != nullptr, value ? value : ""});
            unsetenv(name);
        }
    }
    ~Environment() {
        for (const Saved& s : saved) {
            if (s.set) setenv(s.name.c_str(), s.value.c_str(), 1);
            else unsetenv(s.name.c_str());
        }
    }

private:
    struct Saved {
        std::string name;
        bool set;
        std::string value;
    };
    std::vector<Saved> saved;
};

// The pixels of the text row below the status lines that differ between two
// pictures of the window.
size_t noteRowDifferences(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    size_t different = 0;
    for (int y = 600 - 3 * 16; y < 600 - 2 * 16; ++y)
        for (int x = 0; x < 800; ++x)
            for (int c = 0; c < 3; ++c) different += a[(static_cast<size_t>(y) * 800 + x) * 4 + c] != b[(static_cast<size_t>(y) * 800 + x) * 4 + c];
    return different;
}

}  // namespace

// /proc takes no new file, not even from root. A picture that the start
// folder does not take goes to the pictures folder, and the user is told
// where: on standard error and for a few seconds below the status lines.
TEST_F(Screenshots, StartFolderThatTakesNoFileSendsThePictureToThePicturesFolder) {
    Environment environment({"XDG_PICTURES_DIR", "XDG_CONFIG_HOME", "HOME", "USERPROFILE"});
    const std::string pictures = dir->path() + "/My Pictures";
    std::filesystem::create_directory(pictures);
    setenv("XDG_PICTURES_DIR", pictures.c_str(), 1);
    setenv("HOME", dir->path().c_str(), 1);
    char previous[4096];
    ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
    ASSERT_EQ(chdir("/proc"), 0);

    frame();
    const std::vector<std::uint8_t> before = gl->readRGBA();
    testing::internal::CaptureStderr();
    press(VK_F12);
    frame();
    press(VK_F11);
    frame();
    const std::string said = testing::internal::GetCapturedStderr();
    const std::vector<std::uint8_t> noted = gl->readRGBA();
    EXPECT_EQ(dir->fileSize("My Pictures/screen000.bmp"), 54 + 2400L * 600);
    EXPECT_TRUE(dir->exists("My Pictures/screen001.bmp")) << "F11 too, under the next name there";
    EXPECT_NE(said.find("screen000.bmp cannot be written in the start folder /proc"), std::string::npos) << said;
    EXPECT_NE(said.find("saved as " + pictures + "/screen000.bmp"), std::string::npos) << said;
    EXPECT_NE(said.find("saved as " + pictures + "/screen001.bmp"), std::string::npos) << said;
    EXPECT_EQ(std::string(scene->screenshotNote), "Screenshot saved as " + pictures + "/screen001.bmp");
    EXPECT_GT(noteRowDifferences(before, noted), 200u) << "the note is on screen";

    for (int i = 0; i < 5; ++i) frame(1.0);
    frame();
    EXPECT_LT(noteRowDifferences(before, gl->readRGBA()), 20u) << "and gone a few seconds later";

    // Without a pictures folder, the home folder; with no folder that takes
    // a file, no picture, and the user is told so.
    unsetenv("XDG_PICTURES_DIR");
    press(VK_F12);
    frame();
    EXPECT_TRUE(dir->exists("screen000.bmp")) << "~/Pictures does not exist, so ~";
    setenv("HOME", "/proc", 1);
    testing::internal::CaptureStderr();
    press(VK_F12);
    frame();
    const std::string failed = testing::internal::GetCapturedStderr();
    EXPECT_NE(failed.find("the screenshot is not saved"), std::string::npos) << failed;
    EXPECT_EQ(std::string(scene->screenshotNote), "Screenshot not saved: no folder takes it");
    EXPECT_FALSE(dir->exists("screen001.bmp"));
    ASSERT_EQ(chdir(previous), 0);
}

// Where the start folder takes the file, nothing is said.
TEST_F(Screenshots, StartFolderThatTakesTheFileIsUsedQuietly) {
    testing::internal::CaptureStderr();
    press(VK_F12);
    frame();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(dir->exists("screen000.bmp"));
    EXPECT_EQ(scene->screenshotNoteSeconds, 0.0f);
}

// A full disk (every file capped below the size of a window's picture): F12
// leaves no partial file in the start folder nor in the pictures folder,
// says which file, folder and error on standard error and on screen that it
// is not saved; the smaller F11 picture still fits and is saved quietly.
TEST_F(Screenshots, FullDiskLeavesNoPartialFileAndSaysSo) {
    Environment environment({"XDG_PICTURES_DIR", "XDG_CONFIG_HOME", "HOME", "USERPROFILE"});
    const std::string pictures = dir->path() + "/My Pictures";
    std::filesystem::create_directory(pictures);
    setenv("XDG_PICTURES_DIR", pictures.c_str(), 1);
    setenv("HOME", "/proc", 1);
    const long sphereFile = 54L + (scene->sphereMapSize * 3 + 3) / 4 * 4 * static_cast<long>(scene->sphereMapSize);
    ASSERT_LT(sphereFile, 200000);
    std::string said;
    {
        FileSizeLimit full(200000);
        ASSERT_TRUE(full.isActive());
        testing::internal::CaptureStderr();
        press(VK_F12);
        frame();
        said = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(dir->exists("screen000.bmp")) << "a partial file in the start folder";
        EXPECT_FALSE(dir->exists("My Pictures/screen000.bmp")) << "a partial file in the pictures folder";
        EXPECT_NE(said.find("screen000.bmp cannot be written in the start folder " + dir->path() + " (" +
                            std::strerror(EFBIG) + ")"),
                  std::string::npos)
            << said;
        EXPECT_NE(said.find(pictures + "/screen000.bmp cannot be written in the folder " + pictures + "/ (" +
                            std::strerror(EFBIG) + ")"),
                  std::string::npos)
            << said;
        EXPECT_NE(said.find("the screenshot is not saved"), std::string::npos) << said;
        EXPECT_EQ(std::string(scene->screenshotNote), "Screenshot not saved: no folder takes it");
        EXPECT_GT(scene->screenshotNoteSeconds, 0.0f);

        press(VK_F11);
        frame();
        EXPECT_EQ(dir->fileSize("screen000.bmp"), sphereFile) << "a picture that fits is still saved";
    }
    press(VK_F12);
    frame();
    EXPECT_EQ(dir->fileSize("screen001.bmp"), 54 + 2400L * 600) << "with room again F12 saves";
}

// With screen000.bmp ... screen998.bmp all present, no file is overwritten:
// the picture goes to the pictures folder, and where there is none the user
// is told that every name is taken.
TEST_F(Screenshots, EveryNameTakenOverwritesNothing) {
    Environment environment({"XDG_PICTURES_DIR", "XDG_CONFIG_HOME", "HOME", "USERPROFILE"});
    char name[32];
    for (int number = 0; number <= 998; ++number) {
        std::snprintf(name, sizeof name, "screen%03d.bmp", number);
        dir->writeFile(name, name);
    }
    const std::string pictures = dir->path() + "/My Pictures";
    std::filesystem::create_directory(pictures);
    setenv("XDG_PICTURES_DIR", pictures.c_str(), 1);
    setenv("HOME", "/proc", 1);

    testing::internal::CaptureStderr();
    press(VK_F12);
    frame();
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("screen000.bmp ... screen998.bmp all exist in the start folder " + dir->path()),
              std::string::npos)
        << said;
    EXPECT_EQ(dir->fileSize("My Pictures/screen000.bmp"), 54 + 2400L * 600);
    EXPECT_EQ(std::string(scene->screenshotNote), "Screenshot saved as " + pictures + "/screen000.bmp");

    unsetenv("XDG_PICTURES_DIR");
    testing::internal::CaptureStderr();
    press(VK_F12);
    frame();
    said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("the screenshot is not saved"), std::string::npos) << said;
    EXPECT_EQ(std::string(scene->screenshotNote), "Screenshot not saved: screen000-screen998.bmp all taken");
    for (int number = 0; number <= 998; ++number) {
        std::snprintf(name, sizeof name, "screen%03d.bmp", number);
        ASSERT_EQ(fileBytes(dir->path() + "/" + name), std::vector<char>(name, name + std::strlen(name)))
            << name << " was overwritten";
    }
    EXPECT_FALSE(dir->exists("screen999.bmp"));
}
