// The window procedure: records keys, mouse buttons and wheel notches in
// keyState (and lets go of everything held when the window loses the focus),
// keeps windowActive, forwards the client size to the Scene and turns closing
// the window into the end of the message loop; a dropped file goes to
// shell/dropped_picture.h.
#pragma once

#include "platform/win32.h"

LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
