// What the back-ends that implement the Win32 subset themselves (SDL2, the
// web page) keep alike: the registered window classes and the one window's
// class, procedure, device context and pixel format, with the rules Win32
// applies to them. Each back-end's state derives from WindowBookkeeping and
// answers the calls with these helpers; what differs (the window itself, the
// context) stays in the back-end.
#pragma once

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

}  // namespace win32subset
