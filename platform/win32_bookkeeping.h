// What the back-ends that implement the Win32 subset themselves (SDL2, the
// web page) keep alike: the registered window classes and the one window's
// class, procedure, device context and pixel format, with the rules Win32
// applies to them. Each back-end's state derives from WindowBookkeeping and
// answers the calls with these helpers; what differs (the window itself, the
// context) stays in the back-end.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/win32.h"

namespace win32subset {

struct WindowClass {
    std::string name;
    HINSTANCE instance = nullptr;
    WNDPROC procedure = nullptr;
};

struct WindowBookkeeping {
    std::vector<WindowClass> classes;
    // The window's class and procedure, and what GetDC and SetPixelFormat
    // have done to it.
    WNDPROC windowProcedure = nullptr;
    std::string windowClass;
    bool deviceContextHeld = false;
    bool pixelFormatSet = false;

    WindowClass* findClass(const char* name, HINSTANCE instance) {
        for (WindowClass& c : classes)
            if (c.name == name && c.instance == instance) return &c;
        return nullptr;
    }

    // RegisterClassEx: a class needs a name and a procedure, once per
    // instance.
    ATOM registerClass(const WNDCLASSEXA* windowClass) {
        if (!windowClass || !windowClass->lpszClassName || !windowClass->lpfnWndProc) return 0;
        if (findClass(windowClass->lpszClassName, windowClass->hInstance)) return 0;
        classes.push_back(WindowClass{windowClass->lpszClassName, windowClass->hInstance, windowClass->lpfnWndProc});
        return static_cast<ATOM>(0xC000 + classes.size());
    }

    // UnregisterClass: as in Win32, a class with a window still open stays.
    BOOL unregisterClass(LPCSTR className, HINSTANCE instance, bool windowOpen) {
        if (!className) return FALSE;
        WindowClass* c = findClass(className, instance);
        if (!c) return FALSE;
        if (windowOpen && windowClass == className) return FALSE;
        classes.erase(classes.begin() + (c - classes.data()));
        return TRUE;
    }
};

// ChoosePixelFormat: the one format (number 1), for an OpenGL RGBA request.
inline int choosePixelFormat(bool deviceContextValid, const PIXELFORMATDESCRIPTOR* descriptor) {
    if (!deviceContextValid || !descriptor) return 0;
    if (!(descriptor->dwFlags & PFD_SUPPORT_OPENGL) || descriptor->iPixelType != PFD_TYPE_RGBA) return 0;
    return 1;
}

// SetPixelFormat: as in Win32, a window's pixel format is set once.
inline BOOL setPixelFormat(bool deviceContextValid, int format, bool& pixelFormatSet) {
    if (!deviceContextValid || format != 1 || pixelFormatSet) return FALSE;
    pixelFormatSet = true;
    return TRUE;
}

// A handle is a number that names one window (or context) of the process's
// life: never null, never given to a later one, and accepted only while what
// it names exists. So a stale handle is refused instead of followed. `kind`
// keeps windows, device contexts and contexts apart.
template <typename H>
H handleFor(unsigned kind, unsigned generation) {
    return reinterpret_cast<H>((static_cast<std::uintptr_t>(kind) << 28) | ((generation & 0xFFFFFFu) << 4));
}

// A queued message as PeekMessage hands it out.
inline MSG queuedMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, DWORD time) {
    MSG msg{};
    msg.hwnd = window;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    msg.time = time;
    return msg;
}

// DispatchMessage: the window's procedure gets the messages of that window;
// WM_QUIT and any other window's messages go nowhere.
inline LRESULT dispatchMessage(const MSG* msg, WNDPROC procedure, HWND window) {
    if (!msg || msg->message == WM_QUIT) return 0;
    if (!procedure || msg->hwnd != window) return 0;
    return procedure(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

}  // namespace win32subset
