// Without EMBM_GL_OBJECT_COUNTS the driver table's entries are the driver's
// own (the stand-in may still intercept some above them): counting costs
// nothing when it is off.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/gl/gl_api.h"
#include "tests/support/offscreen_gl.h"

namespace {

TEST(GLObjectCountsOff, TheEntriesAreTheDriversOwn) {
    unsetenv("EMBM_GL_OBJECT_COUNTS");
    OffscreenGL gl(16, 16);
    REQUIRE_GL(gl);
    for (const char* name : {"glGenTextures", "glDeleteTextures", "glGenLists", "glDeleteLists",
                             "glGenProgramsARB", "glDeleteProgramsARB", "glGenFramebuffers", "glDeleteFramebuffers"}) {
        ASSERT_NE(OffscreenGL::procAddress(name), nullptr) << name;
        EXPECT_EQ(glDriverEntry(name), OffscreenGL::procAddress(name)) << name;
    }
}

}  // namespace
