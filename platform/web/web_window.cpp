// Window classes and the window over a canvas of the page.
//
// What it does: a registry of window classes (name, instance, procedure);
// CreateWindowEx makes the page's canvas (#embm-canvas in #stage) of the
// requested size (a page has no caption or borders, so AdjustWindowRectEx
// adds nothing): as many CSS pixels where the page fits the picture to the
// browser's window, its drawing buffer having the device pixels of those
// (the window's dots per inch, WM_DPICHANGED, say how many), otherwise
// that many pixels of buffer and page;
// DestroyWindow removes it, so that the next window gets a fresh WebGL
// context. GetClientRect is the drawing buffer's size. ShowWindow shows or
// hides the canvas, SetFocus gives it the keyboard.
// What it lacks: one window at a time; positions (the canvas sits where the
// page puts it); class styles, icons, cursors and brushes are ignored.
#include <emscripten.h>

#include "platform/web/web_state.h"

using namespace web;

namespace {

// The largest drawing buffer the back-end asks the browser for.
constexpr int MAX_CANVAS_SIDE = 16384;

}  // namespace

EM_JS(void, embmMakeCanvas, (int width, int height, int fullscreen), { embmPage.makeCanvas(width, height, !!fullscreen); });
EM_JS(void, embmRemoveCanvas, (), { embmPage.removeCanvas(); });
EM_JS(void, embmShowCanvas, (int show), { embmPage.showCanvas(!!show); });
EM_JS(void, embmFocusCanvas, (), { embmPage.focusCanvas(); });
EM_JS(int, embmCanvasWidth, (), { var c = embmPage.canvas(); return c ? c.width : 0; });
EM_JS(int, embmCanvasHeight, (), { var c = embmPage.canvas(); return c ? c.height : 0; });
EM_JS(void, embmSetTitle, (const char* title), { embmPage.setTitle(embmPage.cp1250(HEAPU8, title)); });

ATOM RegisterClassExA(const WNDCLASSEXA* windowClass) {
    return state().registerClass(windowClass);
}

BOOL UnregisterClassA(LPCSTR className, HINSTANCE instance) {
    return state().unregisterClass(className, instance, state().window);
}

HCURSOR LoadCursorA(HINSTANCE, LPCSTR) {
    static int arrow;
    return reinterpret_cast<HCURSOR>(&arrow);
}

BOOL AdjustWindowRectEx(RECT* rect, DWORD, BOOL, DWORD) { return rect ? TRUE : FALSE; }

HWND CreateWindowExA(DWORD, LPCSTR className, LPCSTR windowName, DWORD style, int, int, int width, int height,
                     HWND, HMENU, HINSTANCE instance, LPVOID) {
    State& s = state();
    WindowClass* c = className ? state().findClass(className, instance) : nullptr;
    if (!c || s.window) return nullptr;
    if (width <= 0 || height <= 0 || width > MAX_CANVAS_SIDE || height > MAX_CANVAS_SIDE) return nullptr;

    // A pop-up window after a granted display-mode change fills the screen,
    // its drawing buffer keeping the mode's size as a display would.
    embmMakeCanvas(width, height, (style & WS_POPUP) && s.fullscreenMode ? 1 : 0);
    embmSetTitle(windowName ? windowName : "");
    s.window = true;
    s.acceptsFiles = false;
    ++s.windowGeneration;
    s.windowProcedure = c->procedure;
    s.windowClass = c->name;
    s.deviceContextHeld = false;
    s.pixelFormatSet = false;
    s.dpi = 0;
    listenToCanvas();
    followPixelDensity();
    return windowHandle();
}

BOOL DestroyWindow(HWND handle) {
    State& s = state();
    if (!isWindow(handle)) return FALSE;
    stopListening();
    embmRemoveCanvas();
    s.window = false;
    s.windowProcedure = nullptr;
    s.windowClass.clear();
    s.deviceContextHeld = false;
    s.queue.dropWindow(handle, finishDrop);
    s.acceptsFiles = false;
    return TRUE;
}

BOOL GetClientRect(HWND handle, RECT* rect) {
    if (!isWindow(handle) || !rect) return FALSE;
    *rect = RECT{0, 0, embmCanvasWidth(), embmCanvasHeight()};
    return TRUE;
}

BOOL ShowWindow(HWND handle, int command) {
    if (!isWindow(handle)) return FALSE;
    embmShowCanvas(command != 0 ? 1 : 0);
    return TRUE;
}

BOOL SetForegroundWindow(HWND handle) { return isWindow(handle) ? TRUE : FALSE; }

HWND SetFocus(HWND handle) {
    if (!isWindow(handle)) return nullptr;
    embmFocusCanvas();
    return handle;
}

// The canvas is the screen the program's cursor lives on: its client
// coordinates are screen coordinates.
BOOL ClientToScreen(HWND handle, POINT* point) { return isWindow(handle) && point ? TRUE : FALSE; }
