// The message queue over SDL2's events.
//
// What it does: PeekMessage hands out posted messages first, then turns the
// waiting SDL events into Win32 messages for the window: keys into
// WM_KEYDOWN/WM_KEYUP with virtual-key codes (WM_SYSKEYDOWN/WM_SYSKEYUP while
// Alt is held, for Alt itself and for F10; a "repeat" sooner than any
// keyboard repeats is a second tap: a key-up, then a fresh key-down), the
// left and right buttons into WM_LBUTTON*/WM_RBUTTON*, each wheel event into
// one WM_MOUSEWHEEL of 120 per notch, size changes into WM_SIZE, focus and
// minimizing into WM_ACTIVATE (minimized in the high word; a lost focus also
// WM_KILLFOCUS), the close button into WM_CLOSE, the files of a drop into
// one WM_DROPFILES (sdl2_drops.cpp).
// DispatchMessage calls the procedure of the window's class.
// What it lacks: message filters (every call takes any message), WM_CHAR
// (TranslateMessage does nothing), WM_MOUSEMOVE and the middle button;
// DefWindowProc does nothing and answers 0 (no Alt+F4 closing, no system
// menu: the window manager closes the window instead).
#include "platform/sdl2/sdl2_state.h"
#include "platform/sdl2/virtual_keys.h"

using namespace sdl2;

namespace {

LPARAM pointParam(int x, int y) {
    return static_cast<LPARAM>((static_cast<DWORD>(static_cast<WORD>(y)) << 16) | static_cast<WORD>(x));
}

bool isOurs(Uint32 windowId) { return state().window && windowId == SDL_GetWindowID(state().window); }

// No keyboard repeats a key this soon after its press; SDL marks a second
// press as a repeat when it shares its release's time (taps sent at once, as
// by a remote desktop or xdotool), and such a press is a tap of its own.
const Uint32 SOONEST_REPEAT_MS = 100;

void translateKey(const SDL_KeyboardEvent& key) {
    int vk = virtualKeyFor(key.keysym);
    if (vk == 0) return;
    const bool down = key.type == SDL_KEYDOWN;
    const size_t code = static_cast<size_t>(key.keysym.scancode) % state().pressTime.size();
    bool repeat = key.repeat != 0;
    if (down && repeat && key.timestamp - state().pressTime[code] < SOONEST_REPEAT_MS) {
        // The release SDL took away comes first.
        SDL_KeyboardEvent release = key;
        release.type = SDL_KEYUP;
        release.repeat = 0;
        translateKey(release);
        repeat = false;
    }
    if (down && !repeat) state().pressTime[code] = key.timestamp;
    const bool system = (key.keysym.mod & KMOD_ALT) || vk == VK_MENU || vk == VK_F10;
    UINT message = system ? (down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (down ? WM_KEYDOWN : WM_KEYUP);
    // Repeat count 1, the scan code, bit 29 with Alt, bit 30 the previous
    // state (down for a repeat and for every release), bit 31 on release.
    DWORD flags = 1u | (static_cast<DWORD>(key.keysym.scancode & 0xFF) << 16);
    if (key.keysym.mod & KMOD_ALT) flags |= 1u << 29;
    if (!down || repeat) flags |= 1u << 30;
    if (!down) flags |= 1u << 31;
    post(windowHandle(), message, static_cast<WPARAM>(vk), static_cast<LPARAM>(flags));
}

void translateButton(const SDL_MouseButtonEvent& button) {
    const bool down = button.type == SDL_MOUSEBUTTONDOWN;
    UINT message;
    if (button.button == SDL_BUTTON_LEFT)
        message = down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
    else if (button.button == SDL_BUTTON_RIGHT)
        message = down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
    else
        return;
    post(windowHandle(), message, 0, pointParam(button.x, button.y));
}

void translateWheel(const SDL_MouseWheelEvent& wheel) {
    int notches = wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -wheel.y : wheel.y;
    if (notches == 0) return;
    short delta = static_cast<short>(notches * WHEEL_DELTA);
    int x = 0, y = 0;
    SDL_GetGlobalMouseState(&x, &y);
    WPARAM wParam = static_cast<WPARAM>(static_cast<WORD>(delta)) << 16;
    post(windowHandle(), WM_MOUSEWHEEL, wParam, pointParam(x, y));
}

void translateWindowEvent(const SDL_WindowEvent& event) {
    HWND window = windowHandle();
    const bool minimized = (SDL_GetWindowFlags(state().window) & SDL_WINDOW_MINIMIZED) != 0;
    const WPARAM minimizedWord = static_cast<WPARAM>(minimized ? 1 : 0) << 16;
    switch (event.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            post(window, WM_SIZE, 0, pointParam(event.data1, event.data2));
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            post(window, WM_ACTIVATE, WA_INACTIVE | (WPARAM{1} << 16), 0);
            post(window, WM_SIZE, SIZE_MINIMIZED, 0);
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED: {
            int width = 0, height = 0;
            SDL_GetWindowSize(state().window, &width, &height);
            post(window, WM_ACTIVATE, WA_ACTIVE, 0);
            post(window, WM_SIZE, 0, pointParam(width, height));
            break;
        }
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            post(window, WM_ACTIVATE, WA_ACTIVE | minimizedWord, 0);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // As Windows sends them: deactivated, then the focus gone.
            post(window, WM_ACTIVATE, WA_INACTIVE | minimizedWord, 0);
            post(window, WM_KILLFOCUS, 0, 0);
            break;
        case SDL_WINDOWEVENT_CLOSE:
            post(window, WM_CLOSE, 0, 0);
            break;
        default:
            break;
    }
}

void translate(const SDL_Event& event) {
    if (!state().window) return;
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            translateKey(event.key);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (isOurs(event.button.windowID)) translateButton(event.button);
            break;
        case SDL_MOUSEWHEEL:
            if (isOurs(event.wheel.windowID)) translateWheel(event.wheel);
            break;
        case SDL_WINDOWEVENT:
            if (isOurs(event.window.windowID)) translateWindowEvent(event.window);
            break;
        case SDL_DROPBEGIN:
        case SDL_DROPFILE:
        case SDL_DROPTEXT:
        case SDL_DROPCOMPLETE:
            translateDrop(event.drop);
            break;
        case SDL_QUIT:
            // A request to end from outside (a signal): as if the window closed.
            post(windowHandle(), WM_CLOSE, 0, 0);
            break;
        default:
            break;
    }
}

}  // namespace

BOOL PeekMessageA(MSG* msg, HWND, UINT, UINT, UINT removeFlags) {
    State& s = state();
    if (s.queue.empty() && s.videoReady) {
        SDL_Event event;
        while (s.queue.empty() && SDL_PollEvent(&event)) translate(event);
    }
    if (s.queue.empty()) return FALSE;
    *msg = s.queue.front();
    if (removeFlags & PM_REMOVE) s.queue.pop_front();
    return TRUE;
}

BOOL TranslateMessage(const MSG*) { return FALSE; }

LRESULT DispatchMessageA(const MSG* msg) {
    return win32subset::dispatchMessage(msg, state().windowProcedure, windowHandle());
}

LRESULT DefWindowProcA(HWND, UINT, WPARAM, LPARAM) { return 0; }

void PostQuitMessage(int exitCode) { post(nullptr, WM_QUIT, static_cast<WPARAM>(exitCode), 0); }
