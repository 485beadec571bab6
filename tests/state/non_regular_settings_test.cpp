// data/init.txt that is not a regular file reads as a missing file: both
// readers come back at once with the defaults, and the question is asked.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "state/regular_file.h"
#include "state/render_settings.h"
#include "state/settings.h"
#include "tests/support/non_regular_files.h"

namespace {

namespace fs = std::filesystem;

// Gives each test a temporary working directory of its own, because loadSettings takes no path and
// finds its file relative to the current directory.
class NonRegularSettings : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = fs::current_path();
        char pattern[] = "/tmp/embm_non_regular_XXXXXX";
        // mkdtemp writes the generated name into the array itself, which is why the pattern is not
        // a constant.
        ASSERT_NE(mkdtemp(pattern), nullptr);
        directory_ = pattern;
        fs::create_directory(directory_ / "data");
        fs::current_path(directory_);
    }
    void TearDown() override {
        // Leaves the directory before deleting it, so that the process does not stay in a
        // directory that is gone.
        fs::current_path(previous_);
        fs::remove_all(directory_);
        settings = Settings{};
    }
    fs::path previous_, directory_;
};

TEST_F(NonRegularSettings, ReadAsMissingAndAtOnce) {
    const std::string path = "data/init.txt";
    for (const non_regular::Kind& kind : non_regular::KINDS) {
        SCOPED_TRACE(kind.what);
        // Clears the previous round's entry, whatever its kind, so that the next one can be made
        // under the same name.
        fs::remove_all(path);
        kind.make(path);
        settings = Settings{};
        settings.fullscreen = false;  // the missing file's values are not set by a read
        bool ask = false;
        // Neither -5 is a default, so 128 and 1 afterwards prove that the reader wrote them.
        int sphereMapSize = -5, textureFilter = -5;
        bool read = true;
        // Opening or reading something other than a regular file can block for good; the bound
        // turns that into a failed test.
        ASSERT_TRUE(non_regular::withinBound(
            [&] {
                ask = loadSettings();
                read = loadRenderSettings(path.c_str(), sphereMapSize, textureFilter);
            },
            path));
        EXPECT_TRUE(ask);
        EXPECT_FALSE(read);
        EXPECT_EQ(settings.width, 800);
        EXPECT_EQ(settings.height, 600);
        EXPECT_EQ(settings.colorBits, 16);
        EXPECT_EQ(sphereMapSize, 128);
        EXPECT_EQ(textureFilter, 1);
    }
}

// The opening itself: regular files open (through a link too) and read from
// their start; nothing else opens.
TEST_F(NonRegularSettings, OnlyRegularFilesOpen) {
    {
        std::FILE* file = std::fopen("plain", "wb");
        ASSERT_NE(file, nullptr);
        std::fputs("width=640\n", file);
        std::fclose(file);
    }
    ASSERT_EQ(symlink("plain", "link"), 0);
    for (const char* name : {"plain", "link"}) {
        SCOPED_TRACE(name);
        std::FILE* file = openRegularFile(name);
        ASSERT_NE(file, nullptr);
        char text[32] = {};
        // One byte less than the array keeps a terminating zero for the string comparison. The
        // text is 10 characters with its newline.
        EXPECT_EQ(std::fread(text, 1, sizeof text - 1, file), 10u);
        EXPECT_STREQ(text, "width=640\n");
        std::fclose(file);
    }
    EXPECT_EQ(openRegularFile("no such file"), nullptr);
    EXPECT_EQ(openRegularFile(nullptr), nullptr);
    EXPECT_EQ(openRegularFile("/dev/zero"), nullptr);
    for (const non_regular::Kind& kind : non_regular::KINDS) {
        SCOPED_TRACE(kind.what);
        // The element's distance from the start of the table is its index, giving odd0, odd1 and
        // so on.
        const std::string path = std::string("odd") + std::to_string(&kind - non_regular::KINDS);
        kind.make(path);
        std::FILE* file = nullptr;
        ASSERT_TRUE(non_regular::withinBound([&] { file = openRegularFile(path.c_str()); }, path));
        EXPECT_EQ(file, nullptr);
        if (file) std::fclose(file);
    }
}

}  // namespace
