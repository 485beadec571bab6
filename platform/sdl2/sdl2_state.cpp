// Shared state of the SDL2 back-end and the handle checks.
//
// What it does: brings up SDL's video once, on the first call that needs it;
// hands out handles that name one window or context for the life of the
// process. What it lacks: more than one display and more than one window.
#include "platform/sdl2/sdl2_state.h"

#include <cstdint>
#include <cstdio>

namespace sdl2 {

State& state() {
    static State instance;
    return instance;
}

bool ensureVideo() {
    State& s = state();
    if (s.videoReady) return true;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "embm: no display: %s\n", SDL_GetError());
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

// A handle is a number that names one window (or context) of the process's
// life: never null, never given to a later one, and accepted only while what
// it names exists. So a stale handle is refused instead of followed.
namespace {
template <typename H>
H handleFor(unsigned kind, unsigned generation) {
    return reinterpret_cast<H>((static_cast<std::uintptr_t>(kind) << 28) | ((generation & 0xFFFFFFu) << 4));
}
}  // namespace

HWND windowHandle() { return state().window ? handleFor<HWND>(1, state().windowGeneration) : nullptr; }

SDL_Window* windowFor(HWND handle) {
    return handle && handle == windowHandle() ? state().window : nullptr;
}

HDC deviceContextHandle() { return handleFor<HDC>(2, state().windowGeneration); }

HGLRC contextHandle() { return handleFor<HGLRC>(3, state().contextGeneration); }

void post(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    MSG msg{};
    msg.hwnd = window;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    msg.time = SDL_GetTicks();
    state().queue.push_back(msg);
}

}  // namespace sdl2
