// The one window with its OpenGL rendering context, optionally in a
// full-screen display mode, and the Scene created as the last step of opening.
#pragma once

// Opens the window and its context and, as the last opening step, builds the
// Scene. True when the window is shown, its context current and the Scene
// fully set up; otherwise the reason has been shown in a message box.
bool createGLWindow(const char* title, int width, int height, int colorBits, bool fullscreen);
// Releases what exists, in reverse order; safe after a partial opening.
void killGLWindow();
