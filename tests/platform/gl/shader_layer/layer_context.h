// Real Mesa contexts of the three kinds the program meets, offscreen (EGL
// surfaceless), each with a frame-buffer object of the requested size bound
// for drawing and reading: a compatibility context on the fixed pipeline
// (with the bump stand-in where the loader puts it), and a core 3.3 or an
// OpenGL ES 3.0 context with the shader layer installed in front of the
// table.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/offscreen_gl.h"

// Where GL is expected (EMBM_REQUIRE_GL) a missing context fails the test;
// elsewhere it skips, as REQUIRE_GL does.
#define SKIP_WITHOUT_GL(why)                                                   \
    do {                                                                       \
        if (glRequired()) FAIL() << "no offscreen GL (EMBM_REQUIRE_GL): " << (why); \
        noteSkippedForWantOfGL();                                              \
        GTEST_SKIP() << (why);                                                 \
    } while (0)

// The kinds of OffscreenGL, under the name these tests use.
using ContextKind = OffscreenGL::Kind;

inline const char* contextKindName(ContextKind kind) { return offscreenKindName(kind); }

// An OffscreenGL of the kind, which the loader gives the shader layer when it
// is a core or ES context; not ok() unless the layer then stands in front of
// the table there.
class KindContext {
public:
    KindContext(ContextKind kind, int width, int height);
    ~KindContext();
    KindContext(const KindContext&) = delete;
    KindContext& operator=(const KindContext&) = delete;

    bool ok() const { return ok_; }
    const std::string& error() const { return error_; }
    ContextKind kind() const { return gl_.kind(); }
    // RGBA bytes of the frame buffer, bottom row first (read below the layer,
    // after glFinish through the table).
    std::vector<std::uint8_t> readRGBA() const { return gl_.readRGBA(); }
    unsigned framebuffer() const { return gl_.framebuffer(); }
    // Resolves a GL name through EGL.
    static void* procAddress(const char* name) { return OffscreenGL::procAddress(name); }

private:
    OffscreenGL gl_;
    bool ok_ = false;
    std::string error_;
};
