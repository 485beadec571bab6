// Without EMBM_GL_OBJECT_COUNTS the table's entries are the driver's own:
// counting costs nothing when it is off.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/gl/gl_api.h"
#include "tests/support/offscreen_gl.h"

namespace {

TEST(GLObjectCountsOff, TheEntriesAreTheDriversOwn) {
    unsetenv("EMBM_GL_OBJECT_COUNTS");
    OffscreenGL gl(16, 16);
    ASSERT_TRUE(gl.ok()) << gl.error();
    for (const char* name : {"glGenTextures", "glDeleteTextures", "glGenLists", "glDeleteLists",
                             "glGenProgramsARB", "glDeleteProgramsARB", "glGenFramebuffers", "glDeleteFramebuffers"}) {
        ASSERT_NE(OffscreenGL::procAddress(name), nullptr) << name;
        EXPECT_EQ(glTableEntry(name), OffscreenGL::procAddress(name)) << name;
    }
}

}  // namespace
