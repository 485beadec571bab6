// With EMBM_GL_OBJECT_COUNTS naming a file, the objects made and deleted
// through the table are counted per context, a SIGUSR1 appends the counts to
// the file, and a new context moves what the old one held into left_.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <unistd.h>

#include "platform/gl/gl_api.h"
#include "tests/support/offscreen_gl.h"

namespace {

// Set before main, so before the first context loads the table.
const std::string countsFile = [] {
    std::string path = "/tmp/embm-gl-counts-" + std::to_string(getpid()) + ".txt";
    unlink(path.c_str());
    setenv("EMBM_GL_OBJECT_COUNTS", path.c_str(), 1);
    return path;
}();

// The fields of the file's last line, after asking for one more.
std::map<std::string, long> counts() {
    raise(SIGUSR1);
    std::ifstream in(countsFile);
    std::string line, last;
    while (std::getline(in, line)) last = line;
    std::map<std::string, long> fields;
    std::istringstream words(last);
    std::string word;
    while (words >> word) {
        const auto equals = word.find('=');
        if (equals != std::string::npos) fields[word.substr(0, equals)] = std::stol(word.substr(equals + 1));
    }
    return fields;
}

TEST(GLObjectCounts, CountsWhatIsAliveInTheContextAndWhatEarlierContextsLeft) {
    GLuint textures[3] = {};
    GLuint lists = 0;
    GLuint program = 0;
    {
        OffscreenGL gl(64, 64);
        REQUIRE_GL(gl);
        const auto start = counts();
        EXPECT_EQ(start.at("contexts"), 1);

        glGenTextures(3, textures);
        const GLuint notAlive[] = {0, textures[1], 99999, textures[1]};
        glDeleteTextures(4, notAlive);
        EXPECT_NE(textures[0], 0u) << "the driver made the names";
        lists = glGenLists(256);
        ASSERT_NE(lists, 0u);
        glDeleteLists(lists, 10);
        glDeleteLists(lists, 10);  // deleted before: nothing changes
        ASSERT_NE(glTable.glGenProgramsARB, nullptr);
        glTable.glGenProgramsARB(1, &program);
        ASSERT_NE(program, 0u);

        const auto now = counts();
        EXPECT_EQ(now.at("textures") - start.at("textures"), 2);
        EXPECT_EQ(now.at("lists") - start.at("lists"), 246);
        EXPECT_EQ(now.at("programs") - start.at("programs"), 1);
        EXPECT_EQ(now.at("left_textures"), 0);

        glDeleteTextures(3, textures);
        glTable.glDeleteProgramsARB(1, &program);
        const auto after = counts();
        EXPECT_EQ(after.at("textures"), start.at("textures"));
        EXPECT_EQ(after.at("programs"), start.at("programs"));
        EXPECT_EQ(after.at("lists") - start.at("lists"), 246) << "the lists are left alive";
    }
    OffscreenGL next(64, 64);
    REQUIRE_GL(next);
    const auto fresh = counts();
    EXPECT_EQ(fresh.at("contexts"), 2);
    EXPECT_EQ(fresh.at("lists"), 0);
    EXPECT_GE(fresh.at("left_lists"), 246);
    // Names of the new context count afresh, even where they repeat old ones.
    GLuint again = 0;
    glGenTextures(1, &again);
    EXPECT_EQ(counts().at("textures"), fresh.at("textures") + 1);
    glDeleteTextures(1, &again);
    unlink(countsFile.c_str());
}

}  // namespace
