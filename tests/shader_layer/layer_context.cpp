/*
 * Makes an offscreen EGL context of the requested kind, fills the GL tables from it, binds a
 * framebuffer object to draw into, and reads the pixels back. The constructor works in a fixed
 * order and at the first failure leaves the reason in error_ and returns with ok_ still false. The
 * destructor runs even then, and uses the handles stored so far to decide what to undo. The tables
 * glDriver and glTable are global and the destructor empties them, so one object must be gone
 * before the next is made.
 */
#define EMBM_GL_NO_MACROS
#include "tests/shader_layer/layer_context.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include "platform/gl/gl_api.h"
#include "platform/gl/shader_layer.h"

namespace {

void* resolve(const char* name) { return reinterpret_cast<void*>(eglGetProcAddress(name)); }

}  // namespace

void* KindContext::procAddress(const char* name) { return resolve(name); }

const char* contextKindName(ContextKind kind) {
    switch (kind) {
        case ContextKind::Compatibility: return "compatibility";
        case ContextKind::Core33: return "core 3.3";
        default: return "ES 3.0";
    }
}

KindContext::KindContext(ContextKind kind, int width, int height) : kind_(kind), width_(width), height_(height) {
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    EGLDisplay display =
        getPlatformDisplay ? getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr)
                           : EGL_NO_DISPLAY;
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr)) {
        error_ = "no surfaceless EGL display";
        return;
    }
    // Stored only once eglInitialize has succeeded, so the destructor terminates no display that
    // was never initialised.
    display_ = display;
    const bool es = kind == ContextKind::Es30;
    // eglCreateContext makes a context for the API bound here, so this has to come first.
    if (!eglBindAPI(es ? EGL_OPENGL_ES_API : EGL_OPENGL_API)) {
        error_ = "API not available through EGL";
        return;
    }
    EGLint compat[] = {EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT, EGL_NONE};
    EGLint core[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3, EGL_CONTEXT_OPENGL_PROFILE_MASK,
                     EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
    EGLint gles[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
    const EGLint* attributes = kind == ContextKind::Compatibility ? compat : kind == ContextKind::Core33 ? core : gles;
    EGLContext context = eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
    if (context == EGL_NO_CONTEXT) {
        error_ = std::string("eglCreateContext failed for ") + contextKindName(kind);
        return;
    }
    // Stored before it is made current, so the destructor also destroys a context that
    // eglMakeCurrent refused.
    context_ = context;
    if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
        error_ = "eglMakeCurrent failed";
        return;
    }
    // The names are resolved with the context already current; the calls below depend on the
    // filled table.
    loadGLEntryPoints(&resolve);
    GLTable& d = glDriver;
    // A context without a surface has no default framebuffer, so colour and depth storage are made
    // here and stay bound for the caller.
    d.glGenFramebuffers(1, &framebuffer_);
    d.glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    d.glGenRenderbuffers(1, &colorBuffer_);
    d.glBindRenderbuffer(GL_RENDERBUFFER, colorBuffer_);
    d.glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    d.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorBuffer_);
    d.glGenRenderbuffers(1, &depthBuffer_);
    d.glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer_);
    d.glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    d.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthBuffer_);
    d.glBindRenderbuffer(GL_RENDERBUFFER, 0);
    if (d.glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        error_ = "frame-buffer object incomplete";
        return;
    }
    // No surface has given the viewport a size, so it is set to the whole framebuffer.
    d.glViewport(0, 0, width, height);
    if (kind != ContextKind::Compatibility &&
        !installShaderLayer(es ? ShaderDialect::Essl300 : ShaderDialect::Glsl330)) {
        error_ = std::string("the shader layer did not install: ") + shaderLayerLastProgramError();
        return;
    }
    ok_ = true;
}

// The layer is released while the context is still current. The framebuffer and renderbuffers need
// no calls of their own: the context shares its objects with no other, so they go with it.
KindContext::~KindContext() {
    releaseShaderLayer();
    if (context_) {
        eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(display_, context_);
    }
    if (display_) eglTerminate(display_);
    glTable = GLTable{};
    glDriver = GLTable{};
}

std::vector<std::uint8_t> KindContext::readRGBA() const {
    glTable.glFinish();  // through the table: the layer draws what it has gathered
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width_) * height_ * 4);
    glDriver.glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glDriver.glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // Puts back GL's default, so later readers find the alignment they expect.
    glDriver.glPixelStorei(GL_PACK_ALIGNMENT, 4);
    return pixels;
}
