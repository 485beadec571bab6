// The reference program's own GL context: EGL on Mesa's surfaceless platform,
// a compatibility-profile context (for GLSL 1.20) and a frame-buffer object of
// the window's size standing in for the window, as the program's offscreen
// context has. Its state is apart from the program's context, so the two can
// take turns in one process as two programs would.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/egl_surfaceless.h"

class ReferenceContext {
public:
    ReferenceContext(int width, int height);
    ~ReferenceContext();
    ReferenceContext(const ReferenceContext&) = delete;
    ReferenceContext& operator=(const ReferenceContext&) = delete;

    bool ok() const { return ok_; }
    const std::string& error() const { return error_; }
    int width() const { return width_; }
    int height() const { return height_; }

    // Makes this context current; every reference call needs it.
    bool makeCurrent();
    // The frame-buffer object that plays the window.
    unsigned windowFramebuffer() const { return framebuffer_; }
    // RGB bytes of the window, bottom row first (this context current).
    std::vector<std::uint8_t> readRGB() const;

private:
    bool ok_ = false;
    std::string error_;
    int width_;
    int height_;
    SurfacelessContext egl_;
    unsigned framebuffer_ = 0;
    unsigned colorBuffer_ = 0;
    unsigned depthBuffer_ = 0;
};
