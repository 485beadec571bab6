// The shell's program-wide state: the handles of the one window and its
// rendering context, the current Scene, whether the window is active (not
// minimized) and whether it has the keyboard focus.
#pragma once

#include "platform/win32.h"

class Scene;

struct ShellState {
    HINSTANCE instanceHandle = nullptr;
    HWND windowHandle = nullptr;
    HDC deviceContext = nullptr;
    HGLRC renderingContext = nullptr;
    Scene* currentScene = nullptr;
    bool windowActive = true;
    bool windowFocused = true;
    // The window's dots per inch where the system told them (WM_DPICHANGED;
    // 0 where it never does), for every Scene made on it.
    int dpiX = 0;
    int dpiY = 0;
};

extern ShellState shellState;
