// The one window with its OpenGL rendering context, optionally in a
// full-screen display mode, and the Scene created as the last step of opening.
#pragma once

#include "platform/win32.h"

// Opens the window and its context and, as the last opening step, builds the
// Scene. True when the window is shown, its context current and the Scene
// fully set up; otherwise the reason has been shown in a message box.
bool createGLWindow(const char* title, int width, int height, int colorBits, bool fullscreen);
// Releases what exists, in reverse order; safe after a partial opening.
void killGLWindow();

// What the opening uses, for the report of `embm --info`, which makes the
// same context in a window it never shows: the class "OpenGL" with the
// program's window procedure, and the pixel format asked for.
extern const char* const WINDOW_CLASS_NAME;
bool registerWindowClass();
PIXELFORMATDESCRIPTOR programPixelFormat(int colorBits);
