// A real Mesa context with the GL recorder in front of it: queries such as
// glGetFloatv(GL_MODELVIEW_MATRIX) answer real values, and every call the
// geometry makes, the multitexture coordinates included, is logged.
#pragma once

#include <gtest/gtest.h>

#include "platform/gl/gl_capabilities.h"

#include "math/matrix4.h"
#include "platform/gl/gl_recorder.h"
#include "tests/geometry/recorded_strips.h"
#include "tests/support/offscreen_gl.h"

class RecordingTest : public ::testing::Test {
protected:
    void SetUp() override {
        REQUIRE_GL(gl);
        glrecorder::start();
        // Fetched after the recorder is in place, so these calls are logged.
        glCaps.glMultiTexCoord2fARB = reinterpret_cast<MultiTexCoord2fFn>(glTableEntry("glMultiTexCoord2fARB"));
        ASSERT_NE(glCaps.glMultiTexCoord2fARB, nullptr);
        glrecorder::clear();
    }
    void TearDown() override {
        if (glrecorder::running()) glrecorder::stop();
        glCaps.glMultiTexCoord2fARB = nullptr;
    }
    // Loads the modelview and forgets the calls that did it.
    void loadModelview(const Matrix4& m) {
        glMatrixMode(GL_MODELVIEW);
        glLoadMatrixf(m.m);
        glrecorder::clear();
    }

    OffscreenGL gl{64, 64};
};
