// Window classes and the window over SDL2.
//
// What it does: a registry of window classes (name, instance, procedure);
// ClientToScreen from the window's position on the screen;
// CreateWindowEx makes one SDL window with an OpenGL-capable surface whose
// client area is the requested outer size minus the frame AdjustWindowRectEx
// added, at the requested position (the top-left corner for this program); a
// pop-up window created after a granted display-mode change becomes a
// full-screen window in that mode. A window with a sizing border is
// resizable. Sizes and coordinates beyond what a window system takes are
// refused (AdjustWindowRectEx and CreateWindowEx fail).
// What it lacks: one window at a time; no child windows, menus or creation
// parameters; no WM_CREATE/WM_NCCREATE; class styles, icons, cursors and
// brushes are accepted and ignored. The pixel format is fixed when the window
// is made (double-buffered, 24 depth bits), since X11 chooses the visual then;
// so are the attributes of the first kind of context asked for
// (platform/sdl2/sdl2_context_kinds.h).
#include "platform/sdl2/cp1250.h"
#include "platform/sdl2/sdl2_context_kinds.h"
#include "platform/sdl2/sdl2_state.h"

using namespace sdl2;

ATOM RegisterClassExA(const WNDCLASSEXA* windowClass) {
    // Only bookkeeping: without a display the class is registered all the
    // same, and the window is what cannot be made.
    return state().registerClass(windowClass);
}

BOOL UnregisterClassA(LPCSTR className, HINSTANCE instance) {
    return state().unregisterClass(className, instance, state().window != nullptr);
}

HCURSOR LoadCursorA(HINSTANCE, LPCSTR) {
    // The system arrow: SDL's default cursor. Any non-null value will do.
    static int arrow;
    return reinterpret_cast<HCURSOR>(&arrow);
}

// A rectangle is enlarged only while every side stays a coordinate a window
// can have; otherwise it is left as it was and the call fails, so that no sum
// ever leaves the int range and CreateWindowEx refuses the size itself.
BOOL AdjustWindowRectEx(RECT* rect, DWORD style, BOOL, DWORD) {
    if (!rect) return FALSE;
    RECT frame = frameFor(style);
    const long long sides[4] = {static_cast<long long>(rect->left) + frame.left,
                                static_cast<long long>(rect->top) + frame.top,
                                static_cast<long long>(rect->right) + frame.right,
                                static_cast<long long>(rect->bottom) + frame.bottom};
    for (long long side : sides)
        if (side < -MAX_WINDOW_COORDINATE || side > MAX_WINDOW_COORDINATE) return FALSE;
    *rect = RECT{static_cast<LONG>(sides[0]), static_cast<LONG>(sides[1]), static_cast<LONG>(sides[2]),
                 static_cast<LONG>(sides[3])};
    return TRUE;
}

HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
    State& s = state();
    WindowClass* c = className ? state().findClass(className, instance) : nullptr;
    if (!c || s.window || !ensureVideo()) return nullptr;

    RECT frame = frameFor(style);
    const long long clientWidth = static_cast<long long>(width) - (frame.right - frame.left);
    const long long clientHeight = static_cast<long long>(height) - (frame.bottom - frame.top);
    if (clientWidth <= 0 || clientHeight <= 0) return nullptr;
    if (clientWidth > MAX_WINDOW_COORDINATE || clientHeight > MAX_WINDOW_COORDINATE) return nullptr;

    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    ContextAsk asks[3];
    contextAsks(asks);
    setContextAttributes(asks[0]);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN;
    const bool popup = (style & WS_POPUP) != 0;
    if (popup) flags |= SDL_WINDOW_BORDERLESS;
    if (popup && s.fullscreenMode) flags |= SDL_WINDOW_FULLSCREEN;
    // A sizing border (WS_OVERLAPPEDWINDOW has one, and a maximize box) lets
    // the user resize and maximize the window; each size reaches the
    // procedure as WM_SIZE.
    if (!popup && (style & WS_THICKFRAME)) flags |= SDL_WINDOW_RESIZABLE;
    std::string title = cp1250ToUtf8(windowName);
    // A new window takes no drops until DragAcceptFiles asks for them.
    stopTakingDrops();
    SDL_Window* window = SDL_CreateWindow(title.c_str(), x, y, static_cast<int>(clientWidth),
                                          static_cast<int>(clientHeight), flags);
    if (!window) return nullptr;
    if (flags & SDL_WINDOW_FULLSCREEN) SDL_SetWindowDisplayMode(window, &s.mode);

    s.window = window;
    ++s.windowGeneration;
    s.windowProcedure = c->procedure;
    s.windowClass = c->name;
    s.deviceContextHeld = false;
    s.pixelFormatSet = false;
    return windowHandle();
}

BOOL DestroyWindow(HWND handle) {
    State& s = state();
    SDL_Window* window = windowFor(handle);
    if (!window) return FALSE;
    if (s.context && SDL_GL_GetCurrentWindow() == window) SDL_GL_MakeCurrent(window, nullptr);
    SDL_DestroyWindow(window);
    s.window = nullptr;
    s.windowProcedure = nullptr;
    s.windowClass.clear();
    s.deviceContextHeld = false;
    // Messages for the window that is gone are dropped with it (a quit
    // message belongs to no window and stays).
    for (auto it = s.queue.begin(); it != s.queue.end();) {
        if (it->hwnd != handle) {
            ++it;
            continue;
        }
        if (it->message == WM_DROPFILES) win32subset::dragFinish(reinterpret_cast<HDROP>(it->wParam));
        it = s.queue.erase(it);
    }
    stopTakingDrops();
    return TRUE;
}

BOOL GetClientRect(HWND handle, RECT* rect) {
    SDL_Window* window = windowFor(handle);
    if (!window || !rect) return FALSE;
    int width = 0, height = 0;
    SDL_GetWindowSize(window, &width, &height);
    *rect = RECT{0, 0, width, height};
    return TRUE;
}

// SDL keeps the position of the client area's top-left corner on the
// screen, as the window system last reported it.
BOOL ClientToScreen(HWND handle, POINT* point) {
    SDL_Window* window = windowFor(handle);
    if (!window || !point) return FALSE;
    int x = 0, y = 0;
    SDL_GetWindowPosition(window, &x, &y);
    point->x += x;
    point->y += y;
    return TRUE;
}

BOOL ShowWindow(HWND handle, int command) {
    SDL_Window* window = windowFor(handle);
    if (!window) return FALSE;
    const bool wasVisible = (SDL_GetWindowFlags(window) & SDL_WINDOW_SHOWN) != 0;
    if (command == 0)
        SDL_HideWindow(window);
    else
        SDL_ShowWindow(window);
    return wasVisible ? TRUE : FALSE;
}

BOOL SetForegroundWindow(HWND handle) {
    SDL_Window* window = windowFor(handle);
    if (!window) return FALSE;
    SDL_RaiseWindow(window);
    return TRUE;
}

HWND SetFocus(HWND handle) {
    SDL_Window* window = windowFor(handle);
    if (!window) return nullptr;
    HWND previous = (SDL_GetWindowFlags(window) & SDL_WINDOW_INPUT_FOCUS) ? handle : nullptr;
    SDL_SetWindowInputFocus(window);
    return previous;
}
