// WGL on Windows: the shell's wglMakeCurrent, wglGetProcAddress and
// SwapBuffers land here (platform/win32.h routes the three names), and call
// the system's own; the swap lets the GL table's layers draw what they hold
// back first.
//
// What it does: embmMakeCurrent makes the context current with the real
// wglMakeCurrent and, when a context (not null) became current, fills the GL
// table from it. The table's resolver asks wglGetProcAddress first; that
// answers only for functions past GL 1.1 (null, or 1, 2, 3 or -1 on some
// drivers, for the rest), so GL 1.1 functions and names the driver lacks are
// looked up among opengl32.dll's exports. embmGetProcAddress answers the
// table's entry first, so that the GL_ATI_envmap_bumpmap stand-in's functions
// are found where the driver has none, and the real wglGetProcAddress
// otherwise; the odd small values count as null there too.
// What it lacks: one table for the whole program, so only one context is
// followed, on the thread that made it current; no wglShareLists,
// wglCreateContextAttribsARB or pixel formats of WGL_ARB_pixel_format (the
// shell uses none of them).
#include "platform/win32.h"

// The real WGL functions from here on.
#undef wglMakeCurrent
#undef wglGetProcAddress
#undef SwapBuffers

#include <cstdint>

#include "platform/gl/gl_api.h"

namespace {

// wglGetProcAddress's answers that mean "no such function".
bool isNoAddress(PROC address) {
    const std::intptr_t value = reinterpret_cast<std::intptr_t>(address);
    return value == 0 || value == 1 || value == 2 || value == 3 || value == -1;
}

PROC driverAddress(LPCSTR name) {
    PROC address = wglGetProcAddress(name);
    return isNoAddress(address) ? nullptr : address;
}

void* resolveThroughWgl(const char* name) {
    PROC address = driverAddress(name);
    if (!address) {
        // opengl32.dll is linked into the program, so it is loaded for good.
        if (HMODULE openGL = GetModuleHandleA("opengl32.dll")) address = GetProcAddress(openGL, name);
    }
    return reinterpret_cast<void*>(address);
}

}  // namespace

BOOL embmMakeCurrent(HDC dc, HGLRC context) {
    if (!wglMakeCurrent(dc, context)) return FALSE;
    if (context) loadGLEntryPoints(&resolveThroughWgl);
    return TRUE;
}

BOOL embmSwapBuffers(HDC dc) {
    beforeSwapBuffers();
    return SwapBuffers(dc);
}

PROC embmGetProcAddress(LPCSTR name) {
    if (!name) return nullptr;
    if (void* entry = glTableEntry(name)) return reinterpret_cast<PROC>(entry);
    return driverAddress(name);
}
