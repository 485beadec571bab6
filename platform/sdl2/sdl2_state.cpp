// Shared state of the SDL2 back-end and the handle checks.
//
// What it does: brings up SDL's video once, on the first call that needs it,
// and only on a display that shows something;
// hands out handles that name one window or context for the life of the
// process. What it lacks: more than one display and more than one window.
#include "platform/sdl2/sdl2_state.h"

#include <cstdio>

namespace sdl2 {

State& state() {
    static State instance;
    return instance;
}

namespace {

// SDL's drivers that show nothing; SDL falls back on them where no display
// is found, but the program takes them only when SDL_VIDEODRIVER asks.
const char* const INVISIBLE_DRIVERS[] = {"offscreen", "dummy"};

bool invisible(const char* driver) {
    for (const char* name : INVISIBLE_DRIVERS)
        if (SDL_strcasecmp(driver, name) == 0) return true;
    return false;
}

// True when the comma-separated SDL_VIDEODRIVER list names the driver.
bool asked(const char* driver) {
    const char* list = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    const size_t length = SDL_strlen(driver);
    for (const char* item = list; item && *item;) {
        const char* end = SDL_strchr(item, ',');
        const size_t itemLength = end ? static_cast<size_t>(end - item) : SDL_strlen(item);
        if (itemLength == length && SDL_strncasecmp(item, driver, length) == 0) return true;
        item = end ? end + 1 : nullptr;
    }
    return false;
}

}  // namespace

bool ensureVideo() {
    State& s = state();
    if (s.videoReady) return true;
    // Tried once: every later caller gets the same answer without a second
    // attempt or a second line.
    if (s.videoMissing) return false;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "embm: no display was found: %s\n", SDL_GetError());
        s.videoMissing = true;
        return false;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && invisible(driver) && !asked(driver)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        std::fprintf(stderr,
                     "embm: no display was found (SDL offers only its %s video driver, which shows nothing; "
                     "SDL_VIDEODRIVER=%s would take it)\n",
                     driver, driver);
        s.videoMissing = true;
        return false;
    }
    s.videoReady = true;
    return true;
}

RECT frameFor(DWORD style) {
    const DWORD caption = 0x00C00000u;
    if ((style & caption) == caption) return RECT{-8, -31, 8, 8};
    return RECT{0, 0, 0, 0};
}

using win32subset::handleFor;

HWND windowHandle() { return state().window ? handleFor<HWND>(1, state().windowGeneration) : nullptr; }

SDL_Window* windowFor(HWND handle) {
    return handle && handle == windowHandle() ? state().window : nullptr;
}

HDC deviceContextHandle() { return handleFor<HDC>(2, state().windowGeneration); }

HGLRC contextHandle() { return handleFor<HGLRC>(3, state().contextGeneration); }

void post(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    state().queue.push_back(win32subset::queuedMessage(window, message, wParam, lParam, SDL_GetTicks()));
}

}  // namespace sdl2
