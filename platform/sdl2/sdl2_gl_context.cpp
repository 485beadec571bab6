// Device context, pixel format, buffer swap and WGL over SDL2.
//
// What it does: the window's device context is a handle to the window itself;
// the pixel format the window was made with (double-buffered RGBA, 24 depth
// bits) is the one ChoosePixelFormat offers; wglCreateContext makes an
// OpenGL context for the window, asking for the kinds of
// platform/sdl2/sdl2_context_kinds.h in turn, and leaves it not current; wglMakeCurrent makes it current and loads the GL table from it;
// wglGetProcAddress answers the GL table's entry first, the driver's address
// otherwise.
// What it lacks: one pixel format (number 1) and no DescribePixelFormat; one
// context at a time; no sharing of objects between contexts.
// win32.h first: it defines APIENTRY, which gl.h then leaves alone.
#include "platform/sdl2/sdl2_state.h"
#include "platform/gl/gl_api.h"
#include "platform/sdl2/sdl2_context_kinds.h"

using namespace sdl2;

namespace {

void* resolveThroughSdl(const char* name) { return SDL_GL_GetProcAddress(name); }

bool isDeviceContext(HDC dc) { return dc && dc == deviceContextHandle() && state().deviceContextHeld; }
bool isContext(HGLRC context) { return context && context == contextHandle() && state().context; }

}  // namespace

HDC GetDC(HWND handle) {
    if (!windowFor(handle)) return nullptr;
    state().deviceContextHeld = true;
    return deviceContextHandle();
}

int ReleaseDC(HWND handle, HDC dc) {
    if (!windowFor(handle) || !isDeviceContext(dc)) return 0;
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
    beforeSwapBuffers();
    SDL_GL_SwapWindow(state().window);
    return TRUE;
}

HGLRC wglCreateContext(HDC dc) {
    State& s = state();
    if (!isDeviceContext(dc) || !s.pixelFormatSet || s.context) return nullptr;
    ContextAsk asks[3];
    const int count = contextAsks(asks);
    SDL_GLContext context = nullptr;
    for (int i = 0; i < count && !context; ++i) {
        setContextAttributes(asks[i]);
        context = SDL_GL_CreateContext(s.window);
        if (!context && i + 1 < count)
            SDL_Log("%s OpenGL context could not be made (%s); asking for %s one", contextAskName(asks[i]),
                    SDL_GetError(), contextAskName(asks[i + 1]));
    }
    if (!context) return nullptr;
    // SDL makes a new context current; WGL does not.
    SDL_GL_MakeCurrent(s.window, nullptr);
    s.context = context;
    ++s.contextGeneration;
    return contextHandle();
}

BOOL wglMakeCurrent(HDC dc, HGLRC context) {
    State& s = state();
    if (!context) return SDL_GL_MakeCurrent(s.window, nullptr) == 0 ? TRUE : FALSE;
    if (!isDeviceContext(dc) || !isContext(context)) return FALSE;
    if (SDL_GL_MakeCurrent(s.window, s.context) != 0) return FALSE;
    loadGLEntryPoints(&resolveThroughSdl);
    return TRUE;
}

BOOL wglDeleteContext(HGLRC context) {
    State& s = state();
    if (!isContext(context)) return FALSE;
    if (SDL_GL_GetCurrentContext() == s.context) SDL_GL_MakeCurrent(s.window, nullptr);
    SDL_GL_DeleteContext(s.context);
    s.context = nullptr;
    return TRUE;
}

PROC wglGetProcAddress(LPCSTR name) {
    if (!name) return nullptr;
    void* address = glTableEntry(name);
    if (!address) address = SDL_GL_GetProcAddress(name);
    return reinterpret_cast<PROC>(address);
}
