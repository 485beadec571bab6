// The Win32 double's device context, pixel format, buffer swap and WGL calls.
// wglMakeCurrent only remembers the context; it loads no GL entry points, so a
// test decides itself which GL (if any) stands behind the table.
#include "platform/double/double_state.h"
#include "platform/gl/gl_api.h"

namespace win32double {
void setChosenPixelFormat(int format) { state().chosenFormat = format; }
}  // namespace win32double

using namespace win32double;

HDC GetDC(HWND window) {
    record("GetDC", {asInt(window)});
    if (failing("GetDC") || !window || window != state().window) return nullptr;
    state().dc = newHandle<HDC>();
    return state().dc;
}

// As in Win32, only a device context that GetDC handed out for this window
// and that is still held can be released.
int ReleaseDC(HWND window, HDC dc) {
    record("ReleaseDC", {asInt(window), asInt(dc)});
    if (failing("ReleaseDC") || !dc || dc != state().dc || window != state().window) return 0;
    state().dc = nullptr;
    return 1;
}

int ChoosePixelFormat(HDC dc, const PIXELFORMATDESCRIPTOR* d) {
    record("ChoosePixelFormat",
           {asInt(dc), d->nSize, d->nVersion, asInt(d->dwFlags), d->iPixelType, d->cColorBits, d->cRedBits,
            d->cRedShift, d->cGreenBits, d->cGreenShift, d->cBlueBits, d->cBlueShift, d->cAlphaBits,
            d->cAlphaShift, d->cAccumBits, d->cAccumRedBits, d->cAccumGreenBits, d->cAccumBlueBits,
            d->cAccumAlphaBits, d->cDepthBits, d->cStencilBits, d->cAuxBuffers, d->iLayerType, d->bReserved,
            asInt(d->dwLayerMask), asInt(d->dwVisibleMask), asInt(d->dwDamageMask)});
    state().lastFormat = *d;
    return failing("ChoosePixelFormat") ? 0 : state().chosenFormat;
}

BOOL SetPixelFormat(HDC dc, int format, const PIXELFORMATDESCRIPTOR* descriptor) {
    record("SetPixelFormat", {asInt(dc), format, asInt(descriptor)});
    return failing("SetPixelFormat") ? FALSE : TRUE;
}

BOOL SwapBuffers(HDC dc) {
    record("SwapBuffers", {asInt(dc)});
    beforeSwapBuffers();
    return failing("SwapBuffers") ? FALSE : TRUE;
}

HGLRC wglCreateContext(HDC dc) {
    record("wglCreateContext", {asInt(dc)});
    if (failing("wglCreateContext") || !dc) return nullptr;
    return newHandle<HGLRC>();
}

BOOL wglMakeCurrent(HDC dc, HGLRC context) {
    record("wglMakeCurrent", {asInt(dc), asInt(context)});
    if (failing("wglMakeCurrent")) return FALSE;
    state().current = context;
    return TRUE;
}

BOOL wglDeleteContext(HGLRC context) {
    record("wglDeleteContext", {asInt(context)});
    if (failing("wglDeleteContext") || !context) return FALSE;
    if (state().current == context) state().current = nullptr;
    return TRUE;
}

PROC wglGetProcAddress(LPCSTR name) {
    Call& call = record("wglGetProcAddress");
    call.text = name ? name : "";
    if (failing("wglGetProcAddress") || !name) return nullptr;
    auto it = state().procAddresses.find(name);
    if (it != state().procAddresses.end()) return it->second;
    return reinterpret_cast<PROC>(glTableEntry(name));
}
