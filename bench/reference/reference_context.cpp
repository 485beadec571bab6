/*
 * Builds an offscreen drawing target: a surfaceless GL context and a frame-buffer object with a
 * colour and a depth render buffer of one fixed size. Construction stops at the first step that
 * fails and leaves ok_ false, so callers test ok() before drawing. readRGB then copies the colour
 * buffer back to the CPU, and the destructor frees the GL objects before the context that owns
 * them.
 */
#include "bench/reference/reference_context.h"

#include "bench/reference/reference_gl.h"

ReferenceContext::ReferenceContext(int width, int height) : width_(width), height_(height) {
    if (!makeSurfacelessContext(SurfacelessKind::Compatibility, egl_, error_)) return;
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glGenRenderbuffers(1, &colorBuffer_);
    glBindRenderbuffer(GL_RENDERBUFFER, colorBuffer_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorBuffer_);
    glGenRenderbuffers(1, &depthBuffer_);
    glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthBuffer_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        error_ = "frame-buffer object incomplete";
        return;
    }
    ok_ = true;
}

ReferenceContext::~ReferenceContext() {
    if (!egl_.context) return;
    // Deletion acts on whichever context is current, so without this switch the same numbers could
    // name another context's objects.
    if (makeCurrent() && framebuffer_) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &framebuffer_);
        const GLuint buffers[2] = {colorBuffer_, depthBuffer_};
        glDeleteRenderbuffers(2, buffers);
    }
    // The display is shared with the program's context in the same process,
    // so it stays initialised; only this context goes.
    releaseSurfaceless(egl_, false);
}

bool ReferenceContext::makeCurrent() { return makeSurfacelessCurrent(egl_); }

std::vector<std::uint8_t> ReferenceContext::readRGB() const {
    std::vector<std::uint8_t> pixels(static_cast<size_t>(width_) * height_ * 3);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    // Rows must be tightly packed to fit the vector: at width 801 a row takes 2403 bytes, which an
    // alignment of 4 would pad to 2404.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    return pixels;
}
