/*
 * Makes one 800 by 600 offscreen context for a whole suite, saves the capabilities found in it,
 * and restores that saved record before and after each test, so a test may alter glCaps freely.
 * The suite setup has to run first, because the per-test steps use its context and its record. The
 * readback helpers ask the driver about whatever texture is bound at that moment, so callers bind
 * first.
 */
#include "tests/texture/gl_fixture.h"

#include "platform/double/win32_double.h"
#include "platform/gl/gl_capabilities.h"
#include "state/load_failed.h"
#include "state/shell_state.h"

OffscreenGL* MesaTextureTest::gl = nullptr;
GLCapabilities MesaTextureTest::mesaCaps;

void MesaTextureTest::SetUpTestSuite() {
    gl = new OffscreenGL(800, 600);
    if (gl->ok()) {
        // A fresh record, keeping what the loader found for this context.
        const bool framebufferObject = glCaps.framebufferObject;
        glCaps = GLCapabilities{};
        glCaps.framebufferObject = framebufferObject;
        discoverGLCapabilities();
        mesaCaps = glCaps;
    }
}

void MesaTextureTest::TearDownTestSuite() {
    delete gl;
    gl = nullptr;
}

void MesaTextureTest::SetUp() {
    REQUIRE_GL(*gl);
    glCaps = mesaCaps;
    win32double::reset();
    shellState.windowHandle = testWindow();
    loadFailed = false;
    glrecorder::clear();
    glrecorder::clearOverrides();
    // GL can hold more than one pending error, so they are read until none is left. Otherwise an
    // old error would fail the check in TearDown of a test that did not cause it.
    while (glGetError() != GL_NO_ERROR) {
    }
}

void MesaTextureTest::TearDown() {
    glrecorder::stop();
    glrecorder::clear();
    glrecorder::clearOverrides();
    if (gl->ok()) {
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
    glCaps = mesaCaps;
}

void MesaTextureTest::discoverWithLimit(GLenum pname, GLint value) {
    bool wasRunning = glrecorder::running();
    glrecorder::start();
    glrecorder::overrideInteger(pname, {value});
    discoverGLCapabilities();
    glrecorder::clearOverrides();
    if (!wasRunning) glrecorder::stop();
    // This also drops whatever was recorded before the call, even when the recorder was already
    // running and is left running.
    glrecorder::clear();
}

GLint MesaTextureTest::levelParameter(GLenum target, GLint level, GLenum pname) {
    // The query leaves the value alone when it fails, so -1 shows up in the comparison instead of
    // a random number.
    GLint value = -1;
    glGetTexLevelParameteriv(target, level, pname, &value);
    return value;
}

GLint MesaTextureTest::textureParameter(GLenum target, GLenum pname) {
    GLint value = -1;
    glGetTexParameteriv(target, pname, &value);
    return value;
}

std::vector<std::uint8_t> MesaTextureTest::textureBytes(GLenum target, GLint level, GLenum format,
                                                       int channels) {
    GLint width = levelParameter(target, level, GL_TEXTURE_WIDTH);
    GLint height = levelParameter(target, level, GL_TEXTURE_HEIGHT);
    std::vector<std::uint8_t> bytes(static_cast<size_t>(width) * height * channels);
    // With GL's default alignment of 4, rows are padded: 5 RGB pixels would take 16 bytes instead
    // of 15, and the readback would overrun the vector. The default is put back afterwards.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(target, level, format, GL_UNSIGNED_BYTE, bytes.data());
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    return bytes;
}

HWND MesaTextureTest::testWindow() { return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(0x5150)); }

std::vector<GLCall> callsWithFirstArg(const std::string& name, double first) {
    std::vector<GLCall> matching;
    for (const GLCall& call : glrecorder::callsNamed(name))
        if (!call.args.empty() && call.args[0] == first) matching.push_back(call);
    return matching;
}
