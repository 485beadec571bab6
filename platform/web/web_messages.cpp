// The message queue of the web back-end.
//
// What it does: PeekMessage hands out the messages that the browser's events
// (web_input.cpp) and PostQuitMessage have queued; the events themselves
// arrive while the program waits in SwapBuffers or a dialog, a file the page
// was given among them (web_drops.cpp). DispatchMessage calls the procedure
// of the window's class.
// What it lacks: message filters; WM_CHAR (TranslateMessage does nothing);
// DefWindowProc does nothing and answers 0.
#include "platform/web/web_state.h"

using namespace web;

BOOL PeekMessageA(MSG* msg, HWND, UINT, UINT, UINT removeFlags) {
    State& s = state();
    if (s.queue.empty()) return FALSE;
    *msg = s.queue.front();
    if (removeFlags & PM_REMOVE) s.queue.pop();
    return TRUE;
}

BOOL TranslateMessage(const MSG*) { return FALSE; }

LRESULT DispatchMessageA(const MSG* msg) {
    return win32subset::dispatchMessage(msg, state().windowProcedure, windowHandle());
}

LRESULT DefWindowProcA(HWND, UINT, WPARAM, LPARAM) { return 0; }

void PostQuitMessage(int exitCode) { post(nullptr, WM_QUIT, static_cast<WPARAM>(exitCode), 0); }
