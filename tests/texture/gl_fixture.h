// One real Mesa context for a whole test suite, the capabilities it reports,
// and a clean Win32 double, load flag and recorder for every test. Tests
// change single glCaps fields to play a driver without an
// extension; the fixture puts Mesa's answers back afterwards.
#pragma once

#include <gtest/gtest.h>

#include "platform/win32.h"  // first: GL's headers keep its calling-convention macros

#include <memory>
#include <vector>

#include "platform/gl/gl_capabilities.h"
#include "platform/gl/gl_recorder.h"
#include "tests/support/offscreen_gl.h"

class MesaTextureTest : public testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    // Runs the capability discovery again with the recorder answering the
    // given limit (GL_MAX_TEXTURE_SIZE, GL_MAX_CUBE_MAP_TEXTURE_SIZE_ARB).
    void discoverWithLimit(GLenum pname, GLint value);

    // What the driver holds for the bound texture.
    static GLint levelParameter(GLenum target, GLint level, GLenum pname);
    static GLint textureParameter(GLenum target, GLenum pname);
    // glGetTexImage of one level as tightly packed bytes.
    static std::vector<std::uint8_t> textureBytes(GLenum target, GLint level, GLenum format,
                                                  int channels);

    // The owner window given to message boxes.
    static HWND testWindow();

    static OffscreenGL* gl;
    static GLCapabilities mesaCaps;
};

// The recorded calls with this name whose first argument is `first`.
std::vector<GLCall> callsWithFirstArg(const std::string& name, double first);
