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

// Where GL is expected (EMBM_REQUIRE_GL) a missing context fails the test;
// elsewhere it skips, as REQUIRE_GL does.
#define SKIP_WITHOUT_GL(why)                                                   \
    do {                                                                       \
        if (glRequired()) FAIL() << "no offscreen GL (EMBM_REQUIRE_GL): " << (why); \
        noteSkippedForWantOfGL();                                              \
        GTEST_SKIP() << (why);                                                 \
    } while (0)

enum class ContextKind { Compatibility, Core33, Es30 };

const char* contextKindName(ContextKind kind);

class KindContext {
public:
    KindContext(ContextKind kind, int width, int height);
    ~KindContext();
    KindContext(const KindContext&) = delete;
    KindContext& operator=(const KindContext&) = delete;

    bool ok() const { return ok_; }
    const std::string& error() const { return error_; }
    ContextKind kind() const { return kind_; }
    // RGBA bytes of the frame buffer, bottom row first (read below the layer,
    // after glFinish through the table).
    std::vector<std::uint8_t> readRGBA() const;
    unsigned framebuffer() const { return framebuffer_; }
    // Resolves a GL name through EGL.
    static void* procAddress(const char* name);

private:
    ContextKind kind_;
    bool ok_ = false;
    std::string error_;
    int width_, height_;
    void* display_ = nullptr;
    void* context_ = nullptr;
    unsigned framebuffer_ = 0, colorBuffer_ = 0, depthBuffer_ = 0;
};
