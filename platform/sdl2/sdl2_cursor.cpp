// Cursor visibility and position over SDL2.
//
// What it does: ShowCursor keeps the Win32 display count (the cursor shows
// while it is 0 or more) and hides or shows SDL's cursor accordingly;
// SetCursorPos and GetCursorPos work in screen coordinates (SDL's global mouse
// position, so the camera can centre the cursor and measure its motion).
// What it lacks: cursor shapes; clipping the cursor to the window.
#include "platform/sdl2/sdl2_state.h"

using namespace sdl2;

int ShowCursor(BOOL show) {
    State& s = state();
    s.cursorCount += show ? 1 : -1;
    if (ensureVideo()) SDL_ShowCursor(s.cursorCount >= 0 ? SDL_ENABLE : SDL_DISABLE);
    return s.cursorCount;
}

BOOL SetCursorPos(int x, int y) {
    if (!ensureVideo()) return FALSE;
    return SDL_WarpMouseGlobal(x, y) == 0 ? TRUE : FALSE;
}

BOOL GetCursorPos(POINT* point) {
    if (!point || !ensureVideo()) return FALSE;
    int x = 0, y = 0;
    SDL_GetGlobalMouseState(&x, &y);
    point->x = x;
    point->y = y;
    return TRUE;
}
