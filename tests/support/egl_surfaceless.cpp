/*
 * Opens a display on Mesa's surfaceless platform, creates a context of the chosen kind on it and
 * makes that current with no draw or read surface. The handles travel in the caller's
 * SurfacelessContext, filled in step by step, so that releaseSurfaceless can undo a setup that
 * stopped halfway. The same struct later serves to make the context current again.
 */
#include "tests/support/egl_surfaceless.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

const char* surfacelessKindName(SurfacelessKind kind) {
    switch (kind) {
        case SurfacelessKind::Core33:
            return "core 3.3";
        case SurfacelessKind::Es30:
            return "ES 3.0";
        default:
            return "compatibility";
    }
}

bool makeSurfacelessContext(SurfacelessKind kind, SurfacelessContext& made, std::string& error) {
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    EGLDisplay display = EGL_NO_DISPLAY;
    if (getPlatformDisplay) display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY) {
        error = "no surfaceless EGL display";
        return false;
    }
    if (!eglInitialize(display, nullptr, nullptr)) {
        error = "eglInitialize failed";
        return false;
    }
    // Stored only after eglInitialize has succeeded, so a failure above gives releaseSurfaceless
    // no new display to terminate.
    made.display = display;
    const bool es = kind == SurfacelessKind::Es30;
    // Has to precede eglCreateContext, which creates a context for the API bound on this thread.
    if (!eglBindAPI(es ? EGL_OPENGL_ES_API : EGL_OPENGL_API)) {
        error = es ? "OpenGL ES not available through EGL" : "desktop OpenGL not available through EGL";
        return false;
    }
    const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE, es ? EGL_OPENGL_ES3_BIT_KHR : EGL_OPENGL_BIT, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // When no config matches, count stays 0 and the context is created without one.
    eglChooseConfig(display, configAttributes, &config, 1, &count);
    const EGLint compatibility[] = {EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT,
                                    EGL_NONE};
    const EGLint core[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3,
                           EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
    const EGLint es30[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
    const EGLint* contextAttributes = kind == SurfacelessKind::Core33 ? core : es ? es30 : compatibility;
    EGLContext context =
        eglCreateContext(display, count ? config : EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, contextAttributes);
    if (context == EGL_NO_CONTEXT) {
        error = std::string("eglCreateContext failed for a ") + surfacelessKindName(kind) + " context";
        return false;
    }
    made.context = context;
    if (!makeSurfacelessCurrent(made)) {
        error = "eglMakeCurrent failed";
        return false;
    }
    return true;
}

bool makeSurfacelessCurrent(const SurfacelessContext& made) {
    // The null check matters: without a context, eglMakeCurrent would be asked to release the
    // current one, which can succeed.
    return made.context && eglMakeCurrent(made.display, EGL_NO_SURFACE, EGL_NO_SURFACE, made.context);
}

void releaseSurfaceless(SurfacelessContext& made, bool terminateDisplay) {
    if (made.context) {
        // A context that is still current is not really destroyed until it is released, so it is
        // unbound first.
        eglMakeCurrent(made.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(made.display, made.context);
        made.context = nullptr;
    }
    if (made.display && terminateDisplay) eglTerminate(made.display);
    made.display = nullptr;
}
