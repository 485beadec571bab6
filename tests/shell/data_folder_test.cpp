// Where data/ is found: the start folder, the program's folder, the installed
// share folder, in that order, on real folders; the program's path and the
// current directory come from the Win32 double.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/double/win32_double.h"
#include "shell/data_folder_search.h"
#include "state/data_folder.h"

namespace {

namespace fs = std::filesystem;

class DataFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        win32double::reset();
        dataFolder[0] = '\0';
        char pattern[] = "/tmp/embm-data-folder-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = pattern;
    }
    void TearDown() override {
        win32double::reset();
        dataFolder[0] = '\0';
        fs::remove_all(root);
    }

    // A folder below root; with `font` its data/ holds font.bmp, otherwise
    // data/ holds only an init.txt (a folder the user made, not the data).
    std::string folder(const std::string& name, bool font) {
        const fs::path data = root / name / "data";
        fs::create_directories(data);
        std::ofstream(data / (font ? "font.bmp" : "init.txt")) << "x";
        return (root / name).string();
    }

    fs::path root;
};

// The program lies in <prefix>/bin; its installed data in <prefix>/share/embm.
TEST_F(DataFolderTest, FirstFolderWhoseDataHoldsTheFontIsTaken) {
    struct Case {
        const char* what;
        bool inStartFolder, besideProgram, installed;
        const char* expected;  // below root
    } cases[] = {
        {"all three: the start folder", true, true, true, "start/"},
        {"start folder has no data: beside the program", false, true, true, "prefix/bin/"},
        {"only installed", false, false, true, "prefix/share/embm/"},
        {"none: the last folder tried", false, false, false, "prefix/share/embm/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(root / "start");
        fs::remove_all(root / "prefix");
        win32double::setCurrentDirectory(folder("start", c.inStartFolder));
        folder("prefix/bin", c.besideProgram);
        if (c.installed) folder("prefix/share/embm", true);
        std::ofstream(root / "prefix/bin/embm") << "";
        win32double::setModuleFileName((root / "prefix/bin/embm").string());
        findDataFolder();
        EXPECT_EQ(std::string(dataFolder), (root / c.expected).string());
        EXPECT_EQ(std::string(DataPath("data/font.bmp").c_str()), (root / c.expected).string() + "data/font.bmp")
            << "a missing file is named by its full path";
    }
}

TEST_F(DataFolderTest, WithoutTheProgramsPathTheStartFolderInFull) {
    const std::string start = folder("start", false);
    win32double::setCurrentDirectory(start);
    findDataFolder();
    EXPECT_EQ(std::string(DataPath("data/base.jpg").c_str()), start + "/data/base.jpg");
}

// The folder names are put together as strings: the root folder, a Windows
// path with backslashes, and a current directory that does not fit.
TEST_F(DataFolderTest, FolderNamesAtTheEdges) {
    struct Case {
        const char* currentDirectory;
        const char* program;
        const char* expected;
    } cases[] = {
        {"/nonexistent-embm-start", "/embm", "/share/embm/"},
        {"C:\\nowhere", "C:\\Games\\embm\\embm.exe", "C:\\Games\\share\\embm\\"},
        {"/nonexistent-embm-start", "", "/nonexistent-embm-start/"},
        {"/", "", "/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        win32double::setCurrentDirectory(c.currentDirectory);
        win32double::setModuleFileName(c.program);
        findDataFolder();
        EXPECT_STREQ(dataFolder, c.expected);
    }

    const std::string tooLong(DATA_PATH_CAPACITY + 10, 'a');
    win32double::setCurrentDirectory("/" + tooLong);
    win32double::setModuleFileName("");
    findDataFolder();
    EXPECT_STREQ(dataFolder, "") << "no folder: the relative paths of the start folder";
    EXPECT_STREQ(DataPath("data/init.txt").c_str(), "data/init.txt");
}

TEST_F(DataFolderTest, PathThatWouldNotFitStaysRelative) {
    std::memset(dataFolder, 'a', DATA_PATH_CAPACITY - 5);
    dataFolder[DATA_PATH_CAPACITY - 5] = '\0';
    EXPECT_STREQ(DataPath("data/font.bmp").c_str(), "data/font.bmp");
    dataFolder[0] = '\0';
}

}  // namespace
