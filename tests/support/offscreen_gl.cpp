/*
 * Builds the tests' offscreen window: a surfaceless context, the GL tables loaded from it, and a
 * frame-buffer object with a colour and a depth buffer left bound. The constructor stops at the
 * first failure with ok_ false, and the destructor copes with whatever was made until then. The
 * rest settles what a missing context means for a test run, through an environment variable and a
 * listener that changes the exit status.
 */
#define EMBM_GL_NO_MACROS
#include "tests/support/offscreen_gl.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <gtest/gtest.h>

#include "platform/gl/gl_api.h"

namespace {

// Frame buffers and renderbuffers share the Gen, Bind and Delete signatures, so one type serves
// both.
typedef void(EMBM_GLAPI* GenFn)(GLsizei, GLuint*);
typedef void(EMBM_GLAPI* BindFn)(GLenum, GLuint);
typedef void(EMBM_GLAPI* StorageFn)(GLenum, GLenum, GLsizei, GLsizei);
typedef void(EMBM_GLAPI* AttachFn)(GLenum, GLenum, GLenum, GLuint);
typedef GLenum(EMBM_GLAPI* StatusFn)(GLenum);
typedef void(EMBM_GLAPI* DeleteFn)(GLsizei, const GLuint*);

void* resolve(const char* name) { return reinterpret_cast<void*>(eglGetProcAddress(name)); }

// The cast is unchecked: F must be the signature of the named function.
template <typename F>
F fn(const char* name) {
    return reinterpret_cast<F>(eglGetProcAddress(name));
}

}  // namespace

void* OffscreenGL::procAddress(const char* name) { return resolve(name); }

const char* offscreenKindName(OffscreenGL::Kind kind) { return surfacelessKindName(kind); }

OffscreenGL::OffscreenGL(int width, int height, Kind kind) : width_(width), height_(height), kind_(kind) {
    if (!makeSurfacelessContext(kind, egl_, error_)) return;
    // Needs the context made current above, and must come before the first use of glDriver below.
    loadGLEntryPoints(&resolve);

    auto genFramebuffers = fn<GenFn>("glGenFramebuffers");
    auto bindFramebuffer = fn<BindFn>("glBindFramebuffer");
    auto genRenderbuffers = fn<GenFn>("glGenRenderbuffers");
    auto bindRenderbuffer = fn<BindFn>("glBindRenderbuffer");
    auto storage = fn<StorageFn>("glRenderbufferStorage");
    auto attach = fn<AttachFn>("glFramebufferRenderbuffer");
    auto status = fn<StatusFn>("glCheckFramebufferStatus");
    genFramebuffers(1, &framebuffer_);
    bindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    genRenderbuffers(1, &colorBuffer_);
    bindRenderbuffer(GL_RENDERBUFFER, colorBuffer_);
    storage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    attach(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorBuffer_);
    genRenderbuffers(1, &depthBuffer_);
    bindRenderbuffer(GL_RENDERBUFFER, depthBuffer_);
    storage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    attach(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthBuffer_);
    if (status(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        // The objects stay allocated here; the destructor deletes them, since the context and
        // framebuffer_ are set.
        error_ = "frame-buffer object incomplete";
        return;
    }
    glDriver.glViewport(0, 0, width, height);
    ok_ = true;
}

OffscreenGL::~OffscreenGL() {
    // GL objects go before releaseSurfaceless, because deleting them needs a current context.
    if (egl_.context) {
        if (framebuffer_) {
            fn<BindFn>("glBindFramebuffer")(GL_FRAMEBUFFER, 0);
            fn<DeleteFn>("glDeleteFramebuffers")(1, &framebuffer_);
            GLuint buffers[2] = {colorBuffer_, depthBuffer_};
            fn<DeleteFn>("glDeleteRenderbuffers")(2, buffers);
        }
    }
    releaseSurfaceless(egl_, true);
    // The tables held pointers resolved for the context that has just ended; emptied, they let a
    // test such as the one for glFinish in readRGBA see that nothing is loaded.
    glTable = GLTable{};
    glDriver = GLTable{};
}

bool OffscreenGL::makeCurrent() { return makeSurfacelessCurrent(egl_); }

std::vector<std::uint8_t> OffscreenGL::readRGBA() const { return readRGBA(0, 0, width_, height_); }

std::vector<std::uint8_t> OffscreenGL::readRGBA(int x, int y, int w, int h) const {
    // Through the table first: the shader layer draws what it has gathered.
    if (glTable.glFinish) glTable.glFinish();
    std::vector<std::uint8_t> pixels(static_cast<size_t>(w) * h * 4);
    glDriver.glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glDriver.glReadPixels(x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // 4 is GL's initial pack alignment.
    glDriver.glPixelStorei(GL_PACK_ALIGNMENT, 4);
    return pixels;
}

bool glRequired() {
    const char* value = std::getenv("EMBM_REQUIRE_GL");
    // Unset, empty and exactly "0" mean not required; "00" or "false" count as required.
    return value && *value && std::strcmp(value, "0") != 0;
}

namespace {

bool skippedForWantOfGL = false;

// At the end of a test program that skipped tests for want of a context and
// failed none, ends it with 77.
class SkipStatus : public testing::EmptyTestEventListener {
    void OnTestProgramEnd(const testing::UnitTest& unitTest) override {
        if (skippedForWantOfGL && unitTest.Passed()) {
            // _Exit runs no destructors or exit handlers and need not flush streams, so buffered
            // test output would be lost without this.
            std::fflush(stdout);
            std::_Exit(77);
        }
    }
};

// Exists for its initialiser, which registers the listener during static initialisation;
// googletest takes ownership of it.
const bool skipStatusListening = [] {
    testing::UnitTest::GetInstance()->listeners().Append(new SkipStatus);
    return true;
}();

}  // namespace

void noteSkippedForWantOfGL() { skippedForWantOfGL = true; }
