// The Win32 double's window class, window, display mode and focus calls.
#include "platform/double/double_state.h"

namespace win32double {

// The result holds offsets to add to a client rectangle, so left and top are negative. With a
// caption the width grows by 8 + 8 = 16 and the height by 31 + 8 = 39.
RECT frameFor(DWORD style, DWORD exStyle) {
    // An overlapped window has a caption and sizing borders; a pop-up has none.
    const DWORD caption = 0x00C00000u;
    // The mask has two bits and both must be set; a style with just one of them counts as
    // frameless.
    if ((style & caption) == caption) return RECT{-8, -31, 8, 8};
    return RECT{0, 0, 0, 0};
}

// Changes the position without adding a log entry; the size stays.
void moveWindow(int x, int y) {
    state().windowX = x;
    state().windowY = y;
}

}  // namespace win32double

using namespace win32double;

// There is one class slot: registering a different name replaces the class before it. The call is
// logged first, so refused attempts show in the log too.
ATOM RegisterClassExA(const WNDCLASSEXA* c) {
    Call& call = record("RegisterClassEx",
                        {asInt(c->cbSize), asInt(c->style), asInt(c->lpfnWndProc), asInt(c->cbClsExtra),
                         asInt(c->cbWndExtra), asInt(c->hInstance), asInt(c->hIcon), asInt(c->hCursor),
                         asInt(c->hbrBackground), asInt(c->lpszMenuName), asInt(c->hIconSm)});
    call.caption = c->lpszClassName ? c->lpszClassName : "";
    if (failing("RegisterClassEx")) return 0;
    // Win32 refuses a second class of the same name.
    if (state().classIsRegistered && state().registeredClass == call.caption) return 0;
    state().registeredClass = call.caption;
    state().classIsRegistered = true;
    state().procedure = c->lpfnWndProc;
    state().lastClass = *c;
    // The copied structure still points at the caller's name, which may not outlive this call, so
    // it is redirected to the string kept in the state.
    state().lastClass.lpszClassName = state().registeredClass.c_str();
    return 0xC001;
}

// Clears just the flag; the procedure and the copied structure stay readable afterwards.
BOOL UnregisterClassA(LPCSTR className, HINSTANCE instance) {
    Call& call = record("UnregisterClass", {asInt(instance)});
    call.caption = className ? className : "";
    if (failing("UnregisterClass")) return FALSE;
    if (!state().classIsRegistered || state().registeredClass != call.caption) return FALSE;
    state().classIsRegistered = false;
    return TRUE;
}

// Width and height are kept as the outer size, frame included. No message is sent to the window
// procedure from here.
HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
    Call& call = record("CreateWindowEx", {asInt(exStyle), asInt(style), x, y, width, height, asInt(parent),
                                           asInt(menu), asInt(instance), asInt(param)});
    call.text = windowName ? windowName : "";
    call.caption = className ? className : "";
    if (failing("CreateWindowEx")) return nullptr;
    if (!classRegistered(call.caption)) return nullptr;
    State& s = state();
    // A new window replaces the one before, whose handle then no longer matches in the calls that
    // compare it.
    s.window = newHandle<HWND>();
    s.windowStyle = style;
    s.windowExStyle = exStyle;
    s.windowX = x;
    s.windowY = y;
    s.windowWidth = width;
    s.windowHeight = height;
    return s.window;
}

BOOL DestroyWindow(HWND window) {
    record("DestroyWindow", {asInt(window)});
    if (failing("DestroyWindow")) return FALSE;
    // Without the null test, a null handle would match the empty state when no window exists.
    if (!window || window != state().window) return FALSE;
    state().window = nullptr;
    state().dc = nullptr;  // a destroyed window takes its device context with it
    return TRUE;
}

// With a caption, {0, 0, 640, 480} becomes {-8, -31, 648, 488}. The menu flag is logged but adds
// no height.
BOOL AdjustWindowRectEx(RECT* rect, DWORD style, BOOL menu, DWORD exStyle) {
    record("AdjustWindowRectEx",
           {rect->left, rect->top, rect->right, rect->bottom, asInt(style), menu, asInt(exStyle)});
    if (failing("AdjustWindowRectEx")) return FALSE;
    RECT frame = frameFor(style, exStyle);
    rect->left += frame.left;
    rect->top += frame.top;
    rect->right += frame.right;
    rect->bottom += frame.bottom;
    return TRUE;
}

BOOL GetClientRect(HWND window, RECT* rect) {
    record("GetClientRect", {asInt(window)});
    if (failing("GetClientRect") || !window || window != state().window) return FALSE;
    RECT frame = frameFor(state().windowStyle, state().windowExStyle);
    rect->left = 0;
    rect->top = 0;
    // Reverses AdjustWindowRectEx: an outer 656 by 519 with a caption gives 640 by 480.
    rect->right = state().windowWidth - (frame.right - frame.left);
    rect->bottom = state().windowHeight - (frame.bottom - frame.top);
    return TRUE;
}

BOOL ClientToScreen(HWND window, POINT* point) {
    record("ClientToScreen", {asInt(window), point->x, point->y});
    if (failing("ClientToScreen") || !window || window != state().window) return FALSE;
    RECT frame = frameFor(state().windowStyle, state().windowExStyle);
    // The frame's left and top are negative, so subtracting them moves inwards: for a captioned
    // window at (100, 50), client (0, 0) becomes (108, 81).
    point->x += state().windowX - frame.left;
    point->y += state().windowY - frame.top;
    return TRUE;
}

// No visibility is kept; the result depends on the scripted failure alone.
BOOL ShowWindow(HWND window, int command) {
    record("ShowWindow", {asInt(window), command});
    return failing("ShowWindow") ? FALSE : TRUE;
}

BOOL SetForegroundWindow(HWND window) {
    record("SetForegroundWindow", {asInt(window)});
    return failing("SetForegroundWindow") ? FALSE : TRUE;
}

HWND SetFocus(HWND window) {
    record("SetFocus", {asInt(window)});
    // Null is also the answer when nothing had the focus before, so a first successful call
    // returns it too.
    if (failing("SetFocus")) return nullptr;
    HWND previous = state().focus;
    state().focus = window;
    return previous;
}

LONG ChangeDisplaySettingsA(DEVMODEA* mode, DWORD flags) {
    std::vector<std::int64_t> args{mode ? 1 : 0, asInt(flags)};
    if (mode) {
        args.insert(args.end(), {mode->dmSize, asInt(mode->dmFields), asInt(mode->dmPelsWidth),
                                 asInt(mode->dmPelsHeight), asInt(mode->dmBitsPerPel)});
        // Kept before the failure checks, so a refused request can still be inspected.
        state().lastMode = *mode;
    }
    record("ChangeDisplaySettings", std::move(args));
    if (failing("ChangeDisplaySettings")) return DISP_CHANGE_FAILED;
    if (!mode) {
        state().displayChanged = false;
        return DISP_CHANGE_SUCCESSFUL;
    }
    LONG result = state().displayChangeResult;
    // A refused request leaves the flag alone, so an earlier successful change still counts until
    // the restore.
    if (result == DISP_CHANGE_SUCCESSFUL) state().displayChanged = true;
    return result;
}
