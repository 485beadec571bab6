// The missing-file box keeps its caption and the path as its text in every
// language; the plain line before it says, in the chosen language, why the
// file could not be read, judged from the real file.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/double/win32_double.h"
#include "state/data_folder.h"
#include "state/load_failed.h"
#include "state/settings.h"
#include "tests/texture/test_files.h"
#include "texture/missing_file.h"
#include "texture/texture.h"

namespace {

namespace fs = std::filesystem;

// A JPEG whose frame header claims `side` x `side`: the rest of the file is
// that of a small picture.
void writeJpegClaiming(const std::string& path, int side) {
    // A real 8 x 8 JPEG is the base, so that only the claimed size is out of the ordinary.
    testfiles::writeJpeg(path, testfiles::patternPicture(8, 8, 3, 1));
    std::FILE* file = std::fopen(path.c_str(), "r+b");
    ASSERT_NE(file, nullptr);
    std::vector<unsigned char> bytes(static_cast<size_t>(fs::file_size(path)));
    ASSERT_EQ(std::fread(bytes.data(), 1, bytes.size(), file), bytes.size());
    // The last width byte lies at i + 8, so the bound keeps the whole header field inside the
    // file.
    for (size_t i = 0; i + 9 < bytes.size(); ++i) {
        if (bytes[i] == 0xFF && bytes[i + 1] == 0xC0) {
            // FF C0, length (2), precision (1), height (2), width (2).
            const unsigned char high = static_cast<unsigned char>(side >> 8), low = static_cast<unsigned char>(side);
            // Big-endian, height before width: 40000 is 0x9C40, giving 9C 40 9C 40.
            const unsigned char dims[4] = {high, low, high, low};
            // Skips marker, length and precision, 2 + 2 + 1 bytes. The seek is also required by C
            // between reading and writing one stream.
            std::fseek(file, static_cast<long>(i + 5), SEEK_SET);
            ASSERT_EQ(std::fwrite(dims, 1, 4, file), 4u);
            std::fclose(file);
            return;
        }
    }
    std::fclose(file);
    FAIL() << "no baseline frame header in " << path;
}

// One way a file can be unreadable: `make` puts it at the path, and the two texts are fragments
// looked for in the plain line, not the full line.
struct ReasonCase {
    const char* what;
    const char* name;  // below the test's folder
    void (*make)(const std::string& path);
    const char* english;
    const char* slovak;
};

// The missing file's `make` does nothing, since the folder starts empty. The lambdas capture
// nothing, which lets them convert to plain function pointers.
const ReasonCase REASONS[] = {
    {"missing", "base.jpg", [](const std::string&) {}, "the file is missing", "subor chyba"},
    {"a folder", "base.jpg", [](const std::string& p) { fs::create_directory(p); }, "cannot be opened",
     "neda otvorit"},
    {"unknown extension", "base.png", [](const std::string& p) { testfiles::writeBytes(p, {1, 2, 3}); },
     "not a picture this program reads", "nie je to obrazok"},
    {"damaged JPEG", "base.jpg", [](const std::string& p) { testfiles::writeBytes(p, {0xFF, 0xD8, 0xFF, 0x00, 7}); },
     "damaged", "poskodeny"},
    {"empty BMP", "font.bmp", [](const std::string& p) { testfiles::writeBytes(p, {}); }, "damaged", "poskodeny"},
    {"JPEG larger than decoded", "bump.jpg", [](const std::string& p) { writeJpegClaiming(p, 40000); },
     "larger than the program decodes", "vacsi, nez program dekoduje"},
};

class MissingFileTest : public ::testing::Test {
protected:
    // Also called by hand for each case of the table below, so it must set up everything a case
    // depends on: the double's log, the settings, the flag and a fresh folder.
    void SetUp() override {
        win32double::reset();
        settings = Settings{};
        loadFailed = false;
        folder = testfiles::makeTempDirectory();
        std::snprintf(dataFolder, sizeof dataFolder, "%s", folder.c_str());
    }
    void TearDown() override {
        dataFolder[0] = '\0';
        loadFailed = false;
        fs::remove_all(folder);
    }
    std::string folder;
};

TEST_F(MissingFileTest, PlainLineSaysWhyInTheChosenLanguageAndTheBoxStaysAsItWas) {
    for (const ReasonCase& c : REASONS) {
        for (bool english : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (english ? " in English" : " in Slovak"));
            // A fresh start per case and language: a file or a logged call left from the round
            // before would spoil the reason found or the exact call list.
            SetUp();
            settings.english = english;
            // Nothing is put between the two, so the folder has to end in a separator.
            const std::string path = folder + c.name;
            c.make(path);
            reportMissingFile(path.c_str());

            EXPECT_TRUE(loadFailed);
            EXPECT_EQ(win32double::callNames(), (std::vector<std::string>{"PlainLine", "MessageBox"}));
            const win32double::Call box = win32double::callsNamed("MessageBox").at(0);
            EXPECT_EQ(box.text, path);
            // The caption is the same in both languages. The literal is split because a hex escape
            // would otherwise take the b of "bor" as another digit.
            EXPECT_EQ(box.caption, "Nen\xE1jden\xFD s\xFA" "bor");
            const std::string line = win32double::callsNamed("PlainLine").at(0).text;
            // Searching backwards from position 0 can only match at the start, so this is a prefix
            // test.
            EXPECT_EQ(line.rfind("embm: ", 0), 0u) << line;
            EXPECT_NE(line.find(path), std::string::npos) << line;
            EXPECT_NE(line.find(english ? c.english : c.slovak), std::string::npos) << line;
            // The path itself contains the folder, so the semicolon is needed to tell the separate
            // mention from it.
            EXPECT_NE(line.find(folder + ";"), std::string::npos) << "the data folder is not named apart: " << line;
            // The framework runs it once more after the test; remove_all on a folder already gone
            // is no error.
            TearDown();
        }
    }
}

// A loader reaches the same report with its own path.
TEST_F(MissingFileTest, LoaderOfAMissingPictureReportsItWithItsReason) {
    // The new folder has no data folder in it, so the file cannot exist.
    const std::string path = folder + "data/base.jpg";
    Texture texture;
    EXPECT_FALSE(texture.loadFromFile(path.c_str(), true, 1, false));
    ASSERT_EQ(win32double::callsNamed("PlainLine").size(), 1u);
    EXPECT_NE(win32double::callsNamed("PlainLine")[0].text.find("the file is missing"), std::string::npos);
    EXPECT_EQ(win32double::callsNamed("MessageBox").at(0).text, path);
    EXPECT_TRUE(loadFailed);
}

}  // namespace
