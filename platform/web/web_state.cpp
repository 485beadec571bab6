// Shared state of the web back-end and the handle checks.
//
// What it does: hands out handles that name one window or context for the
// life of the page, and queues the messages for PeekMessage. What it lacks:
// more than one window.
#include "platform/web/web_state.h"


#include <emscripten.h>

namespace web {

State& state() {
    static State instance;
    return instance;
}

const char* canvasSelector() { return "#embm-canvas"; }

using win32subset::handleFor;

HWND windowHandle() { return state().window ? handleFor<HWND>(1, state().windowGeneration) : nullptr; }

bool isWindow(HWND handle) { return handle && handle == windowHandle(); }

HDC deviceContextHandle() { return handleFor<HDC>(2, state().windowGeneration); }

HGLRC contextHandle() { return handleFor<HGLRC>(3, state().contextGeneration); }

void post(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    state().queue.push(win32subset::queuedMessage(window, message, wParam, lParam, static_cast<DWORD>(emscripten_get_now())));
}

}  // namespace web
