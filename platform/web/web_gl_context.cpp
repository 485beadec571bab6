// Device context, pixel format, buffer swap and WGL over WebGL 2.
//
// What it does: the window's device context is a handle to the canvas;
// ChoosePixelFormat offers the one format (double-buffered RGBA with depth);
// wglCreateContext makes a WebGL 2 context on the canvas (no antialiasing,
// no alpha, depth, the drawing buffer not preserved) and leaves it not
// current; wglMakeCurrent makes it current and fills the GL table from it
// (the loader puts the layer on shaders on top, since WebGL has no fixed
// pipeline).
// SwapBuffers hands the frame to the browser and waits for its next
// animation frame, so that the program's own loop runs at the display's
// rate and the page stays responsive between frames.
// A context the browser takes away is followed in web_context_loss.cpp.
// What it lacks: one context at a time; no sharing; no vertical-sync
// control (the browser's rate is the rate).
#include <emscripten.h>
#include <emscripten/html5.h>

#include "platform/web/web_state.h"
#include "platform/gl/gl_api.h"

using namespace web;

namespace {

void* resolveThroughWebGL(const char* name) { return emscripten_webgl_get_proc_address(name); }

bool isDeviceContext(HDC dc) { return dc && dc == deviceContextHandle() && state().deviceContextHeld; }
bool isContext(HGLRC context) { return context && context == contextHandle() && state().context; }

}  // namespace

EM_ASYNC_JS(void, embmWaitForFrame, (), { await embmPage.nextFrame(); });

HDC GetDC(HWND handle) {
    if (!isWindow(handle)) return nullptr;
    state().deviceContextHeld = true;
    return deviceContextHandle();
}

int ReleaseDC(HWND handle, HDC dc) {
    if (!isWindow(handle) || !isDeviceContext(dc)) return 0;
    state().deviceContextHeld = false;
    return 1;
}

int ChoosePixelFormat(HDC dc, const PIXELFORMATDESCRIPTOR* descriptor) {
    return win32subset::choosePixelFormat(isDeviceContext(dc), descriptor);
}

BOOL SetPixelFormat(HDC dc, int format, const PIXELFORMATDESCRIPTOR*) {
    return win32subset::setPixelFormat(isDeviceContext(dc), format, state().pixelFormatSet);
}

BOOL SwapBuffers(HDC dc) {
    if (!isDeviceContext(dc)) return FALSE;
    // The browser shows the canvas once the program waits: what the layer
    // holds back is drawn before.
    beforeSwapBuffers();
    embmWaitForFrame();
    return TRUE;
}

HGLRC wglCreateContext(HDC dc) {
    State& s = state();
    if (!isDeviceContext(dc) || !s.pixelFormatSet || s.context) return nullptr;
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_TRUE;
    attributes.stencil = EM_FALSE;
    attributes.antialias = EM_FALSE;
    attributes.premultipliedAlpha = EM_FALSE;
    attributes.preserveDrawingBuffer = EM_FALSE;
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.failIfMajorPerformanceCaveat = EM_FALSE;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(canvasSelector(), &attributes);
    if (context <= 0) return nullptr;
    s.context = context;
    ++s.contextGeneration;
    followContextLoss(true);
    return contextHandle();
}

BOOL wglMakeCurrent(HDC dc, HGLRC context) {
    State& s = state();
    if (!context) return emscripten_webgl_make_context_current(0) == EMSCRIPTEN_RESULT_SUCCESS ? TRUE : FALSE;
    if (!isDeviceContext(dc) || !isContext(context)) return FALSE;
    if (emscripten_webgl_make_context_current(s.context) != EMSCRIPTEN_RESULT_SUCCESS) return FALSE;
    // The loader sees an OpenGL ES 3.0 context (WebGL 2 reports itself so)
    // and puts the layer on shaders in front of the table.
    loadGLEntryPoints(&resolveThroughWebGL);
    return TRUE;
}

BOOL wglDeleteContext(HGLRC context) {
    State& s = state();
    if (!isContext(context)) return FALSE;
    followContextLoss(false);
    if (emscripten_webgl_get_current_context() == s.context) emscripten_webgl_make_context_current(0);
    emscripten_webgl_destroy_context(s.context);
    s.context = 0;
    return TRUE;
}

PROC wglGetProcAddress(LPCSTR name) {
    if (!name) return nullptr;
    void* address = glTableEntry(name);
    if (!address) address = emscripten_webgl_get_proc_address(name);
    return reinterpret_cast<PROC>(address);
}
