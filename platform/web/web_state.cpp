// Shared state of the web back-end and the handle checks.
//
// What it does: hands out handles that name one window or context for the
// life of the page, and queues the messages for PeekMessage. What it lacks:
// more than one window.
#include "platform/web/web_state.h"

#include <cstdint>

#include <emscripten.h>

namespace web {

State& state() {
    static State instance;
    return instance;
}

const char* canvasSelector() { return "#embm-canvas"; }

namespace {
template <typename H>
H handleFor(unsigned kind, unsigned generation) {
    return reinterpret_cast<H>((static_cast<std::uintptr_t>(kind) << 28) | ((generation & 0xFFFFFFu) << 4));
}
}  // namespace

HWND windowHandle() { return state().window ? handleFor<HWND>(1, state().windowGeneration) : nullptr; }

bool isWindow(HWND handle) { return handle && handle == windowHandle(); }

HDC deviceContextHandle() { return handleFor<HDC>(2, state().windowGeneration); }

HGLRC contextHandle() { return handleFor<HGLRC>(3, state().contextGeneration); }

void post(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    MSG msg{};
    msg.hwnd = window;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    msg.time = static_cast<DWORD>(emscripten_get_now());
    state().queue.push(msg);
}

}  // namespace web
