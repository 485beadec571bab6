// Settings in the page's address reach the program through its own readers,
// and nothing in an address can add a line of its own or be cut.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/web/address_settings.h"
#include "state/render_settings.h"
#include "state/settings.h"

namespace fs = std::filesystem;

namespace {

TEST(AddressSettings, QueryGivesOneLinePerAcceptedPair) {
    const struct {
        const char* query;
        const char* lines;
    } cases[] = {
        {"", ""},
        {"?", ""},
        {"?language=1", "language = 1\n"},
        {"language=1&filterForCubeMap=3", "language = 1\nfilterForCubeMap = 3\n"},
        {"?width=640&&height=480&", "width = 640\nheight = 480\n"},
        // Percent escapes and '+' are decoded.
        {"?fullscreen=%79es", "fullscreen = yes\n"},
        {"?fullscreen=may+be", "fullscreen = may be\n"},
        // An escaped line end or carriage return would add a line of its own.
        {"?language=1%0Awidth=9999", ""},
        {"?language=1%0D", ""},
        // A comment mark would cut the value where the reader sees it.
        {"?language=1%2F%2Fx", ""},
        // Names are letters only; malformed escapes and pairs without '='.
        {"?lang%20uage=1", ""},
        {"?width%3D=5", ""},
        {"?=5", ""},
        {"?width=%4", ""},
        {"?width=%zz", ""},
        {"?width", ""},
        // Other page options pass as names the readers ignore.
        {"?touch=1", "touch = 1\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(settingsLinesFromQuery(c.query), c.lines) << c.query;
    EXPECT_EQ(settingsLinesFromQuery(nullptr), "");
}

TEST(AddressSettings, LinesLongerThanTheReadersLineAreLeftOut) {
    // "width = " + value + "\n" must stay within 99 bytes.
    const std::string fits(99 - 9, '7');
    const std::string tooLong(fits + "7");
    EXPECT_EQ(settingsLinesFromQuery(("?width=" + fits).c_str()), "width = " + fits + "\n");
    EXPECT_EQ(settingsLinesFromQuery(("?width=" + tooLong).c_str()), "");
}

class AddressSettingsFile : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = fs::current_path();
        char pattern[] = "/tmp/embm_address_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        directory_ = pattern;
        fs::create_directory(directory_ / "data");
        fs::current_path(directory_);
        settings = Settings{};
    }
    void TearDown() override {
        fs::current_path(previous_);
        fs::remove_all(directory_);
        settings = Settings{};
    }
    static void write(const std::string& content) {
        std::ofstream("data/init.txt", std::ios::binary) << content;
    }
    static std::string read() {
        std::ifstream in("data/init.txt", std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

private:
    fs::path previous_;
    fs::path directory_;
};

// The program's readers take the address's values over the file's.
TEST_F(AddressSettingsFile, TheReadersSeeTheAddressOverTheFile) {
    write("width = 800\nlanguage = 0\nfullscreen = no\nfilterForCubeMap = 1\nrenderableTexture = 256");
    ASSERT_TRUE(appendSettingsLines("data/init.txt",
                                    settingsLinesFromQuery("?language=1&filterForCubeMap=3&width=640")));
    EXPECT_FALSE(loadSettings());
    EXPECT_FALSE(settings.english);
    EXPECT_EQ(settings.width, 640);
    EXPECT_FALSE(settings.fullscreen);
    int sphereMapSize = 0, textureFilter = 0;
    ASSERT_TRUE(loadRenderSettings("data/init.txt", sphereMapSize, textureFilter));
    EXPECT_EQ(textureFilter, 3);
    EXPECT_EQ(sphereMapSize, 256);
    // The file's last line had no line end; the first added line starts its own.
    EXPECT_EQ(read(), "width = 800\nlanguage = 0\nfullscreen = no\nfilterForCubeMap = 1\nrenderableTexture = 256\n"
                      "language = 1\nfilterForCubeMap = 3\nwidth = 640\n");
}

TEST_F(AddressSettingsFile, AMissingFileStaysMissing) {
    EXPECT_FALSE(appendSettingsLines("data/init.txt", "language = 1\n"));
    EXPECT_FALSE(fs::exists("data/init.txt"));
    // ... and the program asks about full screen, as it does without a file.
    EXPECT_TRUE(loadSettings());
}

TEST_F(AddressSettingsFile, NoLinesLeaveTheFileAlone) {
    write("language = 0\n");
    EXPECT_TRUE(appendSettingsLines("data/init.txt", ""));
    EXPECT_EQ(read(), "language = 0\n");
}

}  // namespace
