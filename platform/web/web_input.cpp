// The browser's input events as Win32 messages for the window.
//
// What it does: key events on the focused canvas become WM_KEYDOWN/WM_KEYUP
// with the virtual-key codes of dom_keys.cpp (WM_SYSKEYDOWN/WM_SYSKEYUP while
// Alt is held, for Alt itself and for F10), the browser's own use of every
// key the program knows (F1, F11, F12, Ctrl+L, space, backspace, the
// arrows...) being prevented; Escape while the page holds the pointer lock
// or full screen is left to the browser, which ends them with it, and does
// not quit the program. The left and right buttons become WM_LBUTTON* and
// WM_RBUTTON*, each wheel step one WM_MOUSEWHEEL of 120 (several steps in one
// event one message of their sum, as Windows sends them), a change of the
// canvas's drawing-buffer size WM_SIZE (after WM_DPICHANGED where the device
// pixels per CSS pixel changed with it), the canvas's focus and the page's
// visibility WM_ACTIVATE and WM_KILLFOCUS. The mouse moves the program's cursor
// (web_cursor.cpp). On a touch screen a short tap is a press of space (the
// next phase) and nothing else, two fingers pinching in and out turn the
// wheel, and one finger dragging acts by the mouse mode: while the cursor is
// free (3ds) it drags as the left button from where it went down; while the
// program holds the cursor hidden and pinned (q3) it moves the cursor by the
// drag, as the mouse does under the pointer lock, so the view turns by the
// drag, without a button.
// What it lacks: the middle button; WM_MOUSEMOVE; double clicks.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cmath>

#include "platform/web/dom_keys.h"
#include "platform/web/web_state.h"

using namespace web;

namespace {

LPARAM pointParam(long x, long y) {
    return static_cast<LPARAM>((static_cast<DWORD>(static_cast<WORD>(y)) << 16) | static_cast<WORD>(x));
}

EM_JS(int, embmPageHoldsEscape, (), { return embmPage.holdsEscape() ? 1 : 0; });
EM_JS(double, embmCanvasScale, (), { return embmPage.canvasScale(); });
// Device pixels of the buffer per CSS pixel (1 for a full-screen mode's).
EM_JS(double, embmPixelDensity, (), { return embmPage.pixelDensity(); });
EM_JS(void, embmFocusCanvasFromInput, (), { embmPage.focusCanvas(); });
// Fits the drawing buffer to the page where it fills the browser's window;
// true with the new size when it changed.
EM_JS(int, embmFitCanvas, (int* width, int* height), {
    var size = embmPage.fitCanvas();
    if (!size) return 0;
    HEAP32[width >> 2] = size[0];
    HEAP32[height >> 2] = size[1];
    return 1;
});

EM_BOOL onKey(int type, const EmscriptenKeyboardEvent* event, void*) {
    const int vk = virtualKeyForDom(event->code, event->key);
    if (vk == 0) return EM_FALSE;
    if (vk == VK_ESCAPE && embmPageHoldsEscape()) return EM_FALSE;
    const bool down = type == EMSCRIPTEN_EVENT_KEYDOWN;
    const bool system = event->altKey || vk == VK_MENU || vk == VK_F10;
    const UINT message = system ? (down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (down ? WM_KEYDOWN : WM_KEYUP);
    DWORD flags = 1u;
    if (event->altKey) flags |= 1u << 29;
    if (!down || event->repeat) flags |= 1u << 30;
    if (!down) flags |= 1u << 31;
    post(windowHandle(), message, static_cast<WPARAM>(vk), static_cast<LPARAM>(flags));
    return EM_TRUE;
}

// The mouse in the program's cursor pixels: CSS pixels on a canvas fitted
// to the page, buffer pixels on one shown larger or smaller than its buffer
// (embmPage.canvasScale).
void moveCursor(const EmscriptenMouseEvent& event) {
    State& s = state();
    const double scale = embmCanvasScale();
    if (s.cursorCount < 0) {
        s.cursorX += std::lround(event.movementX * scale);
        s.cursorY += std::lround(event.movementY * scale);
    } else {
        s.cursorX = std::lround(event.targetX * scale);
        s.cursorY = std::lround(event.targetY * scale);
    }
}

EM_BOOL onMouseMove(int, const EmscriptenMouseEvent* event, void*) {
    moveCursor(*event);
    return EM_FALSE;
}

EM_BOOL onMouseButton(int type, const EmscriptenMouseEvent* event, void*) {
    const bool down = type == EMSCRIPTEN_EVENT_MOUSEDOWN;
    UINT message;
    if (event->button == 0)
        message = down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
    else if (event->button == 2)
        message = down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
    else
        return EM_FALSE;
    moveCursor(*event);
    if (down) {
        embmFocusCanvasFromInput();
        // A click on the canvas while the cursor is hidden takes the pointer
        // lock back after the browser ended it (Escape).
        followCursorCount();
    }
    post(windowHandle(), message, 0, pointParam(state().cursorX, state().cursorY));
    return EM_TRUE;
}

// Wheel steps: the browser reports pixels (mode 0), lines (1) or pages (2);
// one step of a mouse wheel is about 100 pixels or 3 lines.
double wheelSteps(const EmscriptenWheelEvent& event) {
    switch (event.deltaMode) {
        case DOM_DELTA_PIXEL: return event.deltaY / 100.0;
        case DOM_DELTA_LINE: return event.deltaY / 3.0;
        default: return event.deltaY;
    }
}

void postWheel(int notches) {
    if (notches == 0) return;
    const short delta = static_cast<short>(notches * WHEEL_DELTA);
    const WPARAM wParam = static_cast<WPARAM>(static_cast<WORD>(delta)) << 16;
    post(windowHandle(), WM_MOUSEWHEEL, wParam, pointParam(state().cursorX, state().cursorY));
}

double wheelRest = 0.0;

EM_BOOL onWheel(int, const EmscriptenWheelEvent* event, void*) {
    // Forward (away from the user) is a negative deltaY and a positive
    // Win32 delta. Fine-grained devices add up to whole steps.
    wheelRest -= wheelSteps(*event);
    const int notches = static_cast<int>(wheelRest);
    wheelRest -= notches;
    postWheel(notches);
    return EM_TRUE;
}

// Touch: one finger drags (as the left button, or as mouse look where the
// cursor is captured), a short still touch taps space, two fingers pinch as
// the wheel.
struct Touch {
    int fingers = 0;
    double startTime = 0.0;
    long startX = 0, startY = 0;
    long lastX = 0, lastY = 0;  // where the finger was when the cursor last followed it
    bool moved = false;
    bool dragging = false;
    bool looking = false;  // the cursor was captured when the finger went down
    double pinchStart = 0.0;
} touch;

constexpr double TAP_SECONDS = 0.3;
constexpr long TAP_SLOP = 10;           // cursor pixels a tap may wander
constexpr double PINCH_PER_NOTCH = 40;  // cursor pixels of finger spread per wheel step

double spread(const EmscriptenTouchEvent& event, double scale) {
    if (event.numTouches < 2) return 0.0;
    const double dx = (event.touches[0].targetX - event.touches[1].targetX) * scale;
    const double dy = (event.touches[0].targetY - event.touches[1].targetY) * scale;
    return std::sqrt(dx * dx + dy * dy);
}

void endDrag() {
    if (!touch.dragging) return;
    touch.dragging = false;
    // The cursor stays hidden until the camera's next update ends the drag;
    // a touch before then is not mouse look.
    if (state().cursorCount < 0) state().touchDragEnding = true;
    post(windowHandle(), WM_LBUTTONUP, 0, pointParam(state().cursorX, state().cursorY));
}

// The cursor is captured (hidden and pinned by the program), not hidden by a
// drag of a finger that has just ended.
bool cursorCaptured() {
    const State& s = state();
    return s.cursorCount < 0 && !s.touchDragEnding;
}

EM_BOOL onTouch(int type, const EmscriptenTouchEvent* event, void*) {
    State& s = state();
    const double scale = embmCanvasScale();
    int fingers = 0;
    for (int i = 0; i < event->numTouches; ++i)
        if (!(type == EMSCRIPTEN_EVENT_TOUCHEND || type == EMSCRIPTEN_EVENT_TOUCHCANCEL) ||
            !event->touches[i].isChanged)
            ++fingers;
    const EmscriptenTouchPoint& first = event->touches[0];
    const long x = std::lround(first.targetX * scale), y = std::lround(first.targetY * scale);

    if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
        if (fingers == 1) {
            touch = Touch{};
            touch.fingers = 1;
            touch.startTime = emscripten_get_now();
            touch.startX = touch.lastX = x;
            touch.startY = touch.lastY = y;
            touch.looking = cursorCaptured();
            // A free cursor goes where the finger is; a captured one stays
            // where the program pinned it.
            if (!touch.looking) {
                s.cursorX = x;
                s.cursorY = y;
            }
        } else if (fingers == 2) {
            endDrag();
            touch.fingers = 2;
            touch.moved = true;  // no tap from a pinch
            touch.pinchStart = spread(*event, scale);
        }
    } else if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
        if (touch.fingers == 1 && fingers == 1) {
            if (!touch.moved && (std::labs(x - touch.startX) > TAP_SLOP || std::labs(y - touch.startY) > TAP_SLOP))
                touch.moved = true;
            if (touch.looking) {
                // The whole way from the start point once it is a drag, so
                // that the view turns by all of the drag.
                if (touch.moved) {
                    s.cursorX += x - touch.lastX;
                    s.cursorY += y - touch.lastY;
                    touch.lastX = x;
                    touch.lastY = y;
                }
            } else {
                if (touch.moved && !touch.dragging) {
                    // The press comes at the start point, so that the
                    // camera's drag measures the whole way from there.
                    touch.dragging = true;
                    post(windowHandle(), WM_LBUTTONDOWN, 0, pointParam(touch.startX, touch.startY));
                }
                s.cursorX = x;
                s.cursorY = y;
            }
        } else if (touch.fingers == 2 && event->numTouches >= 2) {
            const double now = spread(*event, scale);
            const int notches = static_cast<int>((now - touch.pinchStart) / PINCH_PER_NOTCH);
            // Fingers apart come closer, as the wheel turned forward.
            for (int i = 0; i < std::abs(notches); ++i) postWheel(notches > 0 ? 1 : -1);
            touch.pinchStart += notches * PINCH_PER_NOTCH;
        }
    } else {
        if (touch.fingers == 1 && !touch.moved && (emscripten_get_now() - touch.startTime) / 1000.0 < TAP_SECONDS) {
            post(windowHandle(), WM_KEYDOWN, VK_SPACE, 1);
            post(windowHandle(), WM_KEYUP, VK_SPACE, static_cast<LPARAM>(1u | (1u << 30) | (1u << 31)));
        }
        if (fingers == 0) {
            endDrag();
            touch.fingers = 0;
        }
    }
    return EM_TRUE;
}

EM_BOOL onResize(int, const EmscriptenUiEvent*, void*) {
    // The page resizes the drawing buffer first where it fits the browser's
    // window; the program hears of every new size.
    int width = 0, height = 0;
    if (embmFitCanvas(&width, &height)) {
        followPixelDensity();
        post(windowHandle(), WM_SIZE, 0, pointParam(width, height));
    }
    return EM_FALSE;
}

// The canvas is the window's keyboard focus. When it loses it (another part
// of the page, another window, another tab) no key-up comes for what is held,
// so the window is told as Windows tells it: deactivated, then the focus
// gone, which lets go of every held key and button. A tab in the background
// is a minimized window: no frames until it shows again.
EM_JS(int, embmCanvasHasFocus, (), {
    var c = embmPage.canvas();
    return c && document.activeElement === c && document.hasFocus() ? 1 : 0;
});

void postFocusLost(bool minimized) {
    post(windowHandle(), WM_ACTIVATE, WA_INACTIVE | (static_cast<WPARAM>(minimized ? 1 : 0) << 16), 0);
    post(windowHandle(), WM_KILLFOCUS, 0, 0);
}

EM_BOOL onFocus(int type, const EmscriptenFocusEvent*, void*) {
    if (type == EMSCRIPTEN_EVENT_FOCUS)
        post(windowHandle(), WM_ACTIVATE, WA_ACTIVE, 0);
    else
        postFocusLost(false);
    return EM_FALSE;
}

EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* event, void*) {
    if (event->hidden)
        postFocusLost(true);
    else
        post(windowHandle(), WM_ACTIVATE, embmCanvasHasFocus() ? WA_ACTIVE : WA_INACTIVE, 0);
    return EM_FALSE;
}

void setCanvasCallbacks(bool on) {
    const char* canvas = canvasSelector();
    em_key_callback_func key = on ? onKey : nullptr;
    emscripten_set_keydown_callback(canvas, nullptr, EM_TRUE, key);
    emscripten_set_keyup_callback(canvas, nullptr, EM_TRUE, key);
    emscripten_set_mousedown_callback(canvas, nullptr, EM_TRUE, on ? onMouseButton : nullptr);
    emscripten_set_mouseup_callback(canvas, nullptr, EM_TRUE, on ? onMouseButton : nullptr);
    emscripten_set_mousemove_callback(canvas, nullptr, EM_TRUE, on ? onMouseMove : nullptr);
    emscripten_set_wheel_callback(canvas, nullptr, EM_TRUE, on ? onWheel : nullptr);
    em_touch_callback_func touched = on ? onTouch : nullptr;
    emscripten_set_touchstart_callback(canvas, nullptr, EM_TRUE, touched);
    emscripten_set_touchmove_callback(canvas, nullptr, EM_TRUE, touched);
    emscripten_set_touchend_callback(canvas, nullptr, EM_TRUE, touched);
    emscripten_set_touchcancel_callback(canvas, nullptr, EM_TRUE, touched);
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, on ? onResize : nullptr);
    em_focus_callback_func focused = on ? onFocus : nullptr;
    emscripten_set_focus_callback(canvas, nullptr, EM_TRUE, focused);
    emscripten_set_blur_callback(canvas, nullptr, EM_TRUE, focused);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, focused);
    emscripten_set_visibilitychange_callback(nullptr, EM_TRUE, on ? onVisibility : nullptr);
}

}  // namespace

namespace web {

void followPixelDensity() {
    State& s = state();
    const int dpi = static_cast<int>(std::lround(96.0 * embmPixelDensity()));
    if (!s.window || dpi == s.dpi) return;
    s.dpi = dpi;
    const WPARAM acrossAndDown = (static_cast<WPARAM>(dpi) << 16) | static_cast<WPARAM>(dpi);
    post(windowHandle(), WM_DPICHANGED, acrossAndDown, 0);
}

void listenToCanvas() { setCanvasCallbacks(true); }
void stopListening() {
    setCanvasCallbacks(false);
    touch = Touch{};
}

}  // namespace web

// The page's buttons (shown on touch screens) press and release a key.
extern "C" EMSCRIPTEN_KEEPALIVE void embmPressKey(int vk, int down) {
    if (!state().window || vk <= 0 || vk > 255) return;
    post(windowHandle(), down ? WM_KEYDOWN : WM_KEYUP, static_cast<WPARAM>(vk),
         static_cast<LPARAM>(down ? 1u : (1u | (1u << 30) | (1u << 31))));
}
