// Cursor visibility and position over the pointer lock.
//
// What it does: ShowCursor keeps the Win32 display count; while it is below
// 0 the page asks for the pointer lock (the cursor disappears and the mouse
// reports movement without bounds) and the program's cursor follows the
// movement, so that SetCursorPos can pin it and GetCursorPos measure how far
// the mouse went; at 0 and above the lock is let go and the cursor is where
// the mouse is. Escape ends the lock in the browser; the program stays in
// its mode (the cursor still follows the movement over the canvas) and a
// click on the canvas takes the lock again. Coordinates are canvas pixels,
// the window being at the screen's origin.
// What it lacks: moving the real mouse pointer (a page cannot), cursor
// shapes.
#include <emscripten.h>

#include "platform/web/web_state.h"

using namespace web;

EM_JS(void, embmPointerLock, (int locked), { embmPage.pointerLock(!!locked); });

namespace web {

void followCursorCount() {
    if (state().window) embmPointerLock(state().cursorCount < 0 ? 1 : 0);
}

}  // namespace web

int ShowCursor(BOOL show) {
    State& s = state();
    s.cursorCount += show ? 1 : -1;
    if (s.cursorCount >= 0) s.touchDragEnding = false;
    followCursorCount();
    return s.cursorCount;
}

BOOL SetCursorPos(int x, int y) {
    state().cursorX = x;
    state().cursorY = y;
    return TRUE;
}

BOOL GetCursorPos(POINT* point) {
    if (!point) return FALSE;
    point->x = static_cast<LONG>(state().cursorX);
    point->y = static_cast<LONG>(state().cursorY);
    return TRUE;
}
