// The pictures folder a screenshot falls back to, from the environment and
// the user-dirs.dirs file that xdg-user-dirs writes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "image/pictures_folder.h"

namespace {

// Runs each test with the listed variables unset and a fresh, empty home directory. The
// environment belongs to the whole process, so it is put back afterwards for the tests that
// follow.
class PicturesFolder : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : NAMES) {
            const char* value = std::getenv(name);
            // The flag keeps a variable that was set to an empty string apart from one that was
            // not set; both are saved as "". Entries are pushed in the order of NAMES, which
            // TearDown relies on when it pairs them by index.
            saved.emplace_back(value ? value : "", value != nullptr);
            unsetenv(name);
        }
        char pattern[] = "/tmp/embm-pictures-XXXXXX";
        // mkdtemp fills in the pattern array itself, so home has to be copied from it after the
        // call.
        ASSERT_NE(mkdtemp(pattern), nullptr);
        home = pattern;
    }
    void TearDown() override {
        for (size_t i = 0; i < saved.size(); ++i) {
            if (saved[i].second) setenv(NAMES[i], saved[i].first.c_str(), 1);
            else unsetenv(NAMES[i]);
        }
        std::filesystem::remove_all(home);
    }
    // Turns a refusal into "(none)", so that the tables can state it as an expected string like a
    // path.
    std::string choice(int k) {
        char out[4096];
        return picturesFolder(k, out, sizeof out) ? out : "(none)";
    }
    static constexpr const char* NAMES[] = {"XDG_PICTURES_DIR", "XDG_CONFIG_HOME", "HOME", "USERPROFILE"};
    std::vector<std::pair<std::string, bool>> saved;
    std::string home;
};

TEST_F(PicturesFolder, ChoicesInOrder) {
    struct Case {
        const char* what;
        const char* pictures;   // XDG_PICTURES_DIR, null: unset
        const char* userDirs;   // a line of ~/.config/user-dirs.dirs, null: no file
        bool setHome;
        // Indexed by the choice number passed to picturesFolder. The expected folders end in
        // exactly one separator, whether or not the source had one.
        std::string expected[3];  // "~" stands for the home folder
    } cases[] = {
        {"environment", "/srv/shots", nullptr, true, {"/srv/shots/", "~/Pictures/", "~/"}},
        {"environment with separator", "/srv/shots/", nullptr, true, {"/srv/shots/", "~/Pictures/", "~/"}},
        {"user-dirs below home", nullptr, "XDG_PICTURES_DIR=\"$HOME/Bilder\"", true,
         {"~/Bilder/", "~/Pictures/", "~/"}},
        {"user-dirs absolute", nullptr, "XDG_PICTURES_DIR=\"/data/img\"", true, {"/data/img/", "~/Pictures/", "~/"}},
        {"user-dirs without the key", nullptr, "XDG_MUSIC_DIR=\"$HOME/Music\"", true,
         {"(none)", "~/Pictures/", "~/"}},
        {"environment wins over user-dirs", "/srv/shots", "XDG_PICTURES_DIR=\"$HOME/Bilder\"", true,
         {"/srv/shots/", "~/Pictures/", "~/"}},
        {"no home", nullptr, nullptr, false, {"(none)", "(none)", "(none)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        unsetenv("XDG_PICTURES_DIR");
        unsetenv("HOME");
        // The cases share one home, so a user-dirs file left by an earlier case would otherwise
        // answer for a later one that expects none.
        std::filesystem::remove_all(home + "/.config");
        if (c.pictures) setenv("XDG_PICTURES_DIR", c.pictures, 1);
        if (c.setHome) setenv("HOME", home.c_str(), 1);
        if (c.userDirs) {
            std::filesystem::create_directories(home + "/.config");
            // The comment line and the desktop key come first, so the reader has to skip lines
            // that are not the wanted key.
            std::ofstream(home + "/.config/user-dirs.dirs") << "# written by xdg-user-dirs-update\n"
                                                            << "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                                                            << c.userDirs << "\n";
        }
        for (int k = 0; k < 3; ++k) {
            std::string expected = c.expected[k];
            // "(none)" starts with a parenthesis and so passes through unchanged.
            if (expected[0] == '~') expected = home + expected.substr(1);
            EXPECT_EQ(choice(k), expected) << "choice " << k;
        }
    }
}

// XDG_CONFIG_HOME moves the user-dirs file.
TEST_F(PicturesFolder, UserDirsUnderXdgConfigHome) {
    // XDG_PICTURES_DIR stays unset from SetUp, so choice 0 has to come from the file. Nothing is
    // written to ~/.config, which leaves conf as the only place to find it.
    setenv("HOME", home.c_str(), 1);
    std::filesystem::create_directories(home + "/conf");
    std::ofstream(home + "/conf/user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/Obrazky\"\n";
    setenv("XDG_CONFIG_HOME", (home + "/conf").c_str(), 1);
    EXPECT_EQ(choice(0), home + "/Obrazky/");
}

}  // namespace
