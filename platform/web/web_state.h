// State shared by the files of the web back-end: the registered window
// classes, the one window (a canvas of the page) with its device context and
// WebGL context, the messages not yet taken, the cursor the camera sees.
#pragma once

#include <emscripten/html5.h>

#include <string>
#include <vector>

#include "platform/web/message_ring.h"
#include "platform/win32.h"
#include "platform/win32_bookkeeping.h"
#include "platform/win32_box_hook.h"

namespace web {

using win32subset::WindowClass;

// The classes, the window's class and procedure, its device context and
// pixel format are the bookkeeping the web and SDL2 back-ends share.
struct State : win32subset::WindowBookkeeping {

    // The one window: a canvas made by CreateWindowEx and removed by
    // DestroyWindow, so that every window has a fresh WebGL context.
    bool window = false;
    unsigned windowGeneration = 0;
    unsigned contextGeneration = 0;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
    // The browser took the context away and has not given it back yet.
    bool contextLost = false;

    // Granted by ChangeDisplaySettings: the page is in the browser's full
    // screen; the next pop-up window takes it.
    bool fullscreenMode = false;

    MessageRing queue;

    // The cursor as the program sees it, in cursor pixels (the page's
    // canvasScale) from the canvas's top-left corner (the window sits at the screen's origin). While the cursor is
    // hidden it follows the mouse's movement, so that SetCursorPos can pin
    // it; while it shows it is where the mouse is.
    int cursorCount = 0;
    long cursorX = 0;
    long cursorY = 0;

    // DragAcceptFiles(TRUE) on the current window.
    bool acceptsFiles = false;
    win32subset::BoxHook boxHook;
    // A finger's drag has let go of the left button and the cursor is still
    // hidden by it, until the program shows it again.
    bool touchDragEnding = false;

    // The dots per inch the program last heard of (WM_DPICHANGED): 96 per
    // CSS pixel's worth of device pixels in the canvas's buffer.
    int dpi = 0;
};

State& state();

// The CSS selector of the current canvas, for the html5 calls.
const char* canvasSelector();

HWND windowHandle();  // null when no window exists
bool isWindow(HWND handle);
HDC deviceContextHandle();
HGLRC contextHandle();

void post(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Frees the drop of a WM_DROPFILES that no procedure will see.
void finishDrop(const MSG& msg);

// Starts and stops the input of the current canvas (keys, buttons, motion,
// wheel, focus, size), called by CreateWindowEx and DestroyWindow.
void listenToCanvas();
void stopListening();

// Follows the loss and restoration of the current WebGL context (from its
// creation to its deletion).
void followContextLoss(bool on);

// Asks the browser for the pointer lock or lets it go, after the cursor's
// display count changed.
void followCursorCount();

// Tells the program the canvas's dots per inch (WM_DPICHANGED) when they
// differ from what it last heard: a new window, a screen of another pixel
// ratio.
void followPixelDensity();

}  // namespace web
