/*
 * Checks the offscreen context and the recorder against real Mesa: a clear issued through the
 * program's GL table must come back from the frame buffer, and recorded calls must keep their
 * names, arguments and order, with an overridden limit answered only while recording runs.
 */
#include <gtest/gtest.h>

#include "platform/gl/gl_api.h"
#include "platform/gl/gl_recorder.h"
#include "tests/support/offscreen_gl.h"

TEST(OffscreenGL, ClearsAndReadsBackThroughTheTable) {
    OffscreenGL gl(64, 32);
    REQUIRE_GL(gl);
    glClearColor(1.0f, 0.5f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    auto px = gl.readRGBA(10, 10, 1, 1);
    EXPECT_EQ(px[0], 255);
    // 0.5 of 255 is 127.5, so 127 and 128 are both right.
    EXPECT_NEAR(px[1], 128, 1);
    EXPECT_EQ(px[2], 0);
    GLint units = 0;
    glGetIntegerv(GL_MAX_TEXTURE_UNITS_ARB, &units);
    EXPECT_GE(units, 3);
}

TEST(GLRecorder, LogsArgumentsAndForwards) {
    OffscreenGL gl(16, 16);
    REQUIRE_GL(gl);
    glrecorder::start();
    GLfloat v[3] = {1.0f, 2.0f, 3.0f};
    glBegin(GL_TRIANGLES);
    glVertex3fv(v);
    glEnd();
    glrecorder::overrideInteger(GL_MAX_TEXTURE_SIZE, {256});
    GLint size = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
    glrecorder::stop();
    EXPECT_EQ(size, 256);
    auto vertex = glrecorder::callsNamed("glVertex3fv");
    ASSERT_EQ(vertex.size(), 1u);
    EXPECT_EQ(vertex[0].args, (std::vector<double>{1, 2, 3}));
    // Setting the override is not itself logged; the query it answers is.
    EXPECT_EQ(glrecorder::callNames(),
              (std::vector<std::string>{"glBegin", "glVertex3fv", "glEnd", "glGetIntegerv"}));
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
    EXPECT_GT(size, 256) << "the override ends with the recorder";
    glrecorder::clear();
    glrecorder::clearOverrides();
}
