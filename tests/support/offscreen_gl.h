// A real Mesa context for tests, without a display: EGL on the surfaceless
// platform, a context of the requested kind (desktop GL with the
// compatibility profile, desktop GL 3.3 with the core profile, or OpenGL ES
// 3.0) and a frame-buffer object of the requested size bound as the draw and
// read target, so that the program's reads of "the back buffer"
// (glReadPixels, glCopyTexSubImage2D) see what it drew. The GL table is
// loaded from this context, so the loader's choice of path follows the kind.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/egl_surfaceless.h"

class OffscreenGL {
public:
    using Kind = SurfacelessKind;

    explicit OffscreenGL(int width = 800, int height = 600, Kind kind = Kind::Compatibility);
    ~OffscreenGL();
    OffscreenGL(const OffscreenGL&) = delete;
    OffscreenGL& operator=(const OffscreenGL&) = delete;

    // False when no context could be made; `error()` says why.
    bool ok() const { return ok_; }
    const std::string& error() const { return error_; }
    int width() const { return width_; }
    int height() const { return height_; }
    Kind kind() const { return kind_; }
    // Makes this context current again after another one was.
    bool makeCurrent();

    // RGBA bytes of the frame buffer, bottom row first.
    std::vector<std::uint8_t> readRGBA() const;
    std::vector<std::uint8_t> readRGBA(int x, int y, int w, int h) const;

    // The frame-buffer object that plays the window.
    unsigned framebuffer() const { return framebuffer_; }

    // Resolves a GL or EGL name through EGL (for GL calls the tests make
    // themselves, outside the program's table).
    static void* procAddress(const char* name);

private:
    bool ok_ = false;
    std::string error_;
    int width_;
    int height_;
    Kind kind_;
    SurfacelessContext egl_;
    unsigned framebuffer_ = 0;
    unsigned colorBuffer_ = 0;
    unsigned depthBuffer_ = 0;
};

// "compatibility", "core 3.3" or "ES 3.0", for test names and messages.
const char* offscreenKindName(OffscreenGL::Kind kind);

// True where GL is expected: EMBM_REQUIRE_GL is set to anything but 0
// (scripts/test sets it, and so CI). There a test that cannot make its
// context fails; elsewhere (a bare developer run) it is skipped, and ctest
// lists it among the tests that did not run.
bool glRequired();
// Notes a test skipped for want of a context: the test program then ends
// with status 77, which ctest counts as not run.
void noteSkippedForWantOfGL();

// Fails or skips the current test (or fixture SetUp) when no context could
// be made. A fixture's TearDown still runs after it: it must not call GL
// unless the context is there.
#define REQUIRE_GL(gl)                                                                  \
    do {                                                                                \
        if (!(gl).ok()) {                                                               \
            if (glRequired()) FAIL() << "no offscreen GL (EMBM_REQUIRE_GL): " << (gl).error(); \
            noteSkippedForWantOfGL();                                                   \
            GTEST_SKIP() << "no offscreen GL: " << (gl).error();                        \
        }                                                                               \
    } while (0)
