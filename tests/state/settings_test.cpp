// The two readers of data/init.txt, run on files written into a fresh
// temporary working directory.
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "state/render_settings.h"
#include "state/settings.h"

namespace {

namespace fs = std::filesystem;

// What both readers deliver for one file, gathered so that a table row can state it as a single
// list. The ask member is the return value of loadSettings.
struct Outcome {
    int width, height, colorBits;
    bool fullscreen, english, ask;
    int sphereMapSize, textureFilter;
};

// Puts a carriage return before each newline, so "a\n" becomes "a\r\n". The text must not contain
// CRLF already, or the carriage return would be doubled.
std::string withCrLf(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

// Runs each test in its own empty directory, since loadSettings opens
// data/init.txt relative to the working directory.
class SettingsFile : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = fs::current_path();
        char pattern[] = "/tmp/embm_settings_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        directory_ = pattern;
        fs::create_directory(directory_ / "data");
        fs::current_path(directory_);
        // The settings object is global, so it is reset both before and after a test to keep
        // values from leaking between tests.
        settings = Settings{};
    }
    void TearDown() override {
        fs::current_path(previous_);
        fs::remove_all(directory_);
        settings = Settings{};
    }

    static void writeInitFile(const std::string& content) {
        // Binary mode writes the bytes as given, so the line ends under test reach the file
        // unchanged. A failed ASSERT below leaves this helper only, not the calling test.
        std::FILE* file = std::fopen("data/init.txt", "wb");
        ASSERT_NE(file, nullptr);
        std::fwrite(content.data(), 1, content.size(), file);
        std::fclose(file);
    }

    // Both readers on the current data/init.txt, starting from the initial
    // Settings.
    static Outcome readBoth() {
        settings = Settings{};
        Outcome out{};
        out.ask = loadSettings();
        out.width = settings.width;
        out.height = settings.height;
        out.colorBits = settings.colorBits;
        out.fullscreen = settings.fullscreen;
        out.english = settings.english;
        // -7 is no valid result, so a value that loadRenderSettings failed to write would be
        // noticed.
        out.sphereMapSize = -7;
        out.textureFilter = -7;
        loadRenderSettings(SETTINGS_PATH, out.sphereMapSize, out.textureFilter);
        return out;
    }

    static void expectOutcome(const Outcome& expected, const Outcome& actual) {
        EXPECT_EQ(expected.width, actual.width);
        EXPECT_EQ(expected.height, actual.height);
        EXPECT_EQ(expected.colorBits, actual.colorBits);
        EXPECT_EQ(expected.fullscreen, actual.fullscreen);
        EXPECT_EQ(expected.english, actual.english);
        EXPECT_EQ(expected.ask, actual.ask);
        EXPECT_EQ(expected.sphereMapSize, actual.sphereMapSize);
        EXPECT_EQ(expected.textureFilter, actual.textureFilter);
    }

private:
    fs::path previous_;
    fs::path directory_;
};

struct FileCase {
    const char* what;
    const char* content;
    Outcome expected;
    // A line with a key name and no equals sign keeps its carriage return in
    // the name, so such a file reads differently with CRLF line ends.
    bool lfOnly;
};

// Rows with two lines for one key first move the value away from its default, so that "no change"
// and "back to the default" can be told apart: after width=640, a width of 0 gives 800. Blanks
// inside a value are dropped, so "1 0\t24" reads as 1024, and later equals signs are skipped, so
// "=12=3" reads as 123. Filters 0 and 3 are kept while -1 and 4 give 1. Once maybe has been seen,
// ask stays true even if a later line says yes.
const FileCase FILE_CASES[] = {
    // what, content, {width, height, colorBits, fullscreen, english, ask, sphere, filter}
    {"yes", "fullscreen = yes\n", {800, 600, 16, true, true, false, 128, 1}, false},
    {"nie", "fullscreen = nie\n", {800, 600, 16, false, true, false, 128, 1}, false},
    {"maybe asks", "fullscreen = maybe\n", {800, 600, 16, true, true, true, 128, 1}, false},
    {"1 changes nothing", "fullscreen = n\nfullscreen = 1\n", {800, 600, 16, false, true, false, 128, 1}, false},
    {"empty changes nothing", "fullscreen=N\nfullscreen =\n", {800, 600, 16, false, true, false, 128, 1}, false},
    {"Always after N", "fullscreen=n\nFullScreen=Always\n", {800, 600, 16, true, true, false, 128, 1}, false},
    {"N then M asks with window", "fullscreen = N\nfullscreen = M\n", {800, 600, 16, false, true, true, 128, 1},
     false},
    {"M stays seen after Y", "fullscreen=m\nfullscreen=Y\n", {800, 600, 16, true, true, true, 128, 1}, false},
    {"Width", "Width=640\n", {640, 600, 16, true, true, false, 128, 1}, false},
    {"WIDTH", "WIDTH=640\n", {640, 600, 16, true, true, false, 128, 1}, false},
    {"scene key case-sensitive", "RenderableTexture=256\nfilterforcubemap=2\n",
     {800, 600, 16, true, true, false, 128, 1}, false},
    {"scene keys", "renderableTexture=64\nfilterForCubeMap=2\n", {800, 600, 16, true, true, false, 64, 2}, false},
    {"slash starts a comment", "width=8/00\n", {8, 600, 16, true, true, false, 128, 1}, false},
    {"blank value is 0", "width=640\nwidth= \n", {800, 600, 16, true, true, false, 128, 1}, false},
    {"letters are 0", "width=640\nwidth=abc\n", {800, 600, 16, true, true, false, 128, 1}, false},
    {"sphere size 0", "renderableTexture=256\nrenderableTexture=0\n", {800, 600, 16, true, true, false, 128, 1},
     false},
    {"filter 4", "filterForCubeMap=4\n", {800, 600, 16, true, true, false, 128, 1}, false},
    {"filter -1", "filterForCubeMap=-1\n", {800, 600, 16, true, true, false, 128, 1}, false},
    {"filter 0", "filterForCubeMap=0\n", {800, 600, 16, true, true, false, 128, 0}, false},
    {"filter 3", "filterForCubeMap=3\n", {800, 600, 16, true, true, false, 128, 3}, false},
    {"Slovak", "language=1\n", {800, 600, 16, true, false, false, 128, 1}, false},
    {"language 2 changes nothing", "language=1\nlanguage=2\n", {800, 600, 16, true, false, false, 128, 1}, false},
    {"language 0", "language=1\nlanguage=0\n", {800, 600, 16, true, true, false, 128, 1}, false},
    {"blanks and tabs inside", "wid th = 1 0\t24\n\tHEI GHT\t=\t7 68\n", {1024, 768, 16, true, true, false, 128, 1},
     false},
    {"trailing text", "width=1024x768\n", {1024, 600, 16, true, true, false, 128, 1}, false},
    {"further equals skipped", "width==12=3\n", {123, 600, 16, true, true, false, 128, 1}, false},
    {"last occurrence wins", "width=640\nheight=480\nwidth=1024\n", {1024, 480, 16, true, true, false, 128, 1},
     false},
    {"negatives kept", "width=-5\nheight=-1\ncolorbit=-32\n", {-5, -1, -32, true, true, false, 128, 1}, false},
    {"zeros replaced", "width=640\nheight=480\ncolorbit=32\nwidth=0\nheight=0\ncolorbit=0\n",
     {800, 600, 16, true, true, false, 128, 1}, false},
    {"colorbit", "colorbit=32\n", {800, 600, 32, true, true, false, 128, 1}, false},
    {"signs", "width=+640\nheight=- 480\n", {640, -480, 16, true, true, false, 128, 1}, false},
    {"comments, blanks, no equals", "// width=640\n/height=480\n   \n\nwidth 1024\n",
     {800, 600, 16, true, true, false, 128, 1}, false},
    {"unknown names", "depth=24\nwidthx=5\nwidt=5\n", {800, 600, 16, true, true, false, 128, 1}, false},
    {"last line without newline", "width=640\nheight=480", {640, 480, 16, true, true, false, 128, 1}, false},
    {"huge number saturates", "renderableTexture=99999999999\nwidth=-99999999999\n",
     {INT_MIN, 600, 16, true, true, false, INT_MAX, 1}, false},
    {"example file",
     "width = 1024 // display width\nHEIGHT=768\nfullscreen = no\nlanguage = 1\nrenderableTexture = 256\n",
     {1024, 768, 16, false, false, false, 256, 1}, false},
    {"key without equals is 0", "width=640\nwidth\n", {800, 600, 16, true, true, false, 128, 1}, true},
};

TEST_F(SettingsFile, LinesGiveTheirSettingsWithLfAndCrLf) {
    for (const FileCase& c : FILE_CASES) {
        for (bool crlf : {false, true}) {
            // With CRLF such a file has a different outcome, which the next test covers.
            if (crlf && c.lfOnly) continue;
            SCOPED_TRACE(std::string(c.what) + (crlf ? " (CRLF)" : " (LF)"));
            writeInitFile(crlf ? withCrLf(c.content) : std::string(c.content));
            expectOutcome(c.expected, readBoth());
        }
    }
}

TEST_F(SettingsFile, KeyWithoutEqualsKeepsItsCarriageReturn) {
    writeInitFile("width=640\r\nwidth\r\n");
    Outcome out = readBoth();
    // The second line's name is "width" plus a carriage return, which matches no key, so 640
    // stays. With a bare newline the same line counts as width 0 and gives 800, as the last table
    // row shows.
    EXPECT_EQ(640, out.width);
}

TEST_F(SettingsFile, LongLineIsSplitAfter99Characters) {
    // 99 characters of comment, then 51 that hold a key of their own.
    std::string first = "//" + std::string(97, 'x');
    // 10 characters and 41 blanks make 51, which with the 99 before them gives the 150 checked
    // below. The key starts exactly where the second piece begins.
    std::string second = "height=700" + std::string(41, ' ');
    ASSERT_EQ(150u, (first + second).size());
    writeInitFile(first + second + "\n");

    std::FILE* file = std::fopen("data/init.txt", "rb");
    ASSERT_NE(file, nullptr);
    char line[CONFIG_LINE_CAPACITY], name[CONFIG_LINE_CAPACITY], value[CONFIG_LINE_CAPACITY];
    // A comment line still returns true, with an empty name. False is kept for the end of the
    // file, so a caller must not take an empty name as the end.
    ASSERT_TRUE(readConfigLine(file, line, name, value, CONFIG_LINE_CAPACITY));
    EXPECT_EQ(first, line);
    EXPECT_STREQ("", name);
    ASSERT_TRUE(readConfigLine(file, line, name, value, CONFIG_LINE_CAPACITY));
    EXPECT_EQ(second + "\n", line);
    EXPECT_STREQ("height", name);
    EXPECT_STREQ("700", value);
    // Filled with junk so that the empty string afterwards proves that the call at the end of the
    // file clears the line.
    std::strcpy(line, "junk");
    EXPECT_FALSE(readConfigLine(file, line, name, value, CONFIG_LINE_CAPACITY));
    EXPECT_STREQ("", line);
    std::fclose(file);

    EXPECT_EQ(700, readBoth().height);

    // A split inside a value: the digits past the 99th character are a line
    // of their own and no longer part of the number.
    writeInitFile("width=" + std::string(92, ' ') + "1234\n");
    // The key and its equals sign take 6 characters and the blanks 92, so the digit 1 is the 99th.
    // The remaining "234" becomes a line without a known key, and the width stays 1.
    EXPECT_EQ(1, readBoth().width);
}

// Each array is larger than the capacity told to the reader, and the extra 16 bytes show whether
// it writes past its limit.
TEST_F(SettingsFile, SplittingStaysInsideSmallBuffers) {
    constexpr int CAPACITY = 8;
    constexpr int GUARD = 16;
    char line[CAPACITY + GUARD], name[CAPACITY + GUARD], value[CAPACITY + GUARD];
    // The size is taken from the array line, since buffer is a pointer here and its size would be
    // that of a pointer.
    for (char* buffer : {line, name, value}) std::memset(buffer, 'Z', sizeof line);
    writeInitFile("abcdefghij=1234567\n=abcdefg\n");

    std::FILE* file = std::fopen("data/init.txt", "rb");
    ASSERT_NE(file, nullptr);
    struct Piece {
        const char* line;
        const char* name;
        const char* value;
    };
    // A capacity of 8 leaves 7 characters and the terminating zero. The first line is cut into
    // "abcdefg", "hij=123" and "4567\n", the second into "=abcdef" and "g\n". A piece without an
    // equals sign is all name, with its newline removed.
    const Piece pieces[] = {{"abcdefg", "abcdefg", ""}, {"hij=123", "hij", "123"}, {"4567\n", "4567", ""},
                            {"=abcdef", "", "abcdef"}, {"g\n", "g", ""}};
    for (const Piece& piece : pieces) {
        ASSERT_TRUE(readConfigLine(file, line, name, value, CAPACITY));
        EXPECT_STREQ(piece.line, line);
        EXPECT_STREQ(piece.name, name);
        EXPECT_STREQ(piece.value, value);
    }
    EXPECT_FALSE(readConfigLine(file, line, name, value, CAPACITY));
    std::fclose(file);
    for (const char* buffer : {line, name, value}) {
        // Starts at the first byte past the capacity; a terminating zero written one place too far
        // would already be caught here.
        for (int i = CAPACITY; i < CAPACITY + GUARD; ++i) EXPECT_EQ('Z', buffer[i]) << "byte " << i;
    }
}

TEST_F(SettingsFile, MissingFileAsksAndKeepsDefaults) {
    Outcome out = readBoth();
    expectOutcome({800, 600, 16, true, true, true, 128, 1}, out);

    // Neither value is a default, so the checks below show that a missing file overwrites what the
    // caller had instead of leaving it.
    int size = 512, filter = 2;
    EXPECT_FALSE(loadRenderSettings(SETTINGS_PATH, size, filter));
    EXPECT_EQ(128, size);
    EXPECT_EQ(1, filter);

    writeInitFile("renderableTexture=512\n");
    EXPECT_TRUE(loadRenderSettings(SETTINGS_PATH, size, filter));
    EXPECT_EQ(512, size);
}

TEST_F(SettingsFile, FileThatCannotBeReadCountsAsMissing) {
    // On Linux, opening a directory for reading with fopen can succeed and only the read fails, so
    // a check of the opening alone would not treat this as a missing file.
    fs::create_directory("data/init.txt");
    expectOutcome({800, 600, 16, true, true, true, 128, 1}, readBoth());
    int size = 0, filter = 0;
    EXPECT_FALSE(loadRenderSettings(SETTINGS_PATH, size, filter));
}

}  // namespace
