#include "shell/window_proc.h"

#include "state/key_state.h"
#include "shell/scene_calls.h"
#include "state/shell_state.h"

LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_ACTIVATE:
            // The high word is non-zero while the window is minimized.
            shellState.windowActive = HIWORD(wParam) == 0;
            return 0;
        case WM_SYSCOMMAND:
            // Neither the screen saver nor monitor power-off may start.
            if (wParam == SC_SCREENSAVE || wParam == SC_MONITORPOWER) return 0;
            break;
        case WM_CLOSE:
            PostQuitMessage(0);
            return 0;
        case WM_KEYDOWN:
            if (wParam < 256 && !isWheelEntry(static_cast<int>(wParam))) keyState.press(static_cast<int>(wParam));
            return 0;
        case WM_KEYUP:
            if (wParam < 256 && !isWheelEntry(static_cast<int>(wParam))) keyState.release(static_cast<int>(wParam));
            return 0;
        case WM_SIZE:
            // While the window is being built there is no Scene yet; it takes
            // the client size in its own set-up.
            if (shellState.currentScene) resizeScene(shellState.currentScene, LOWORD(lParam), HIWORD(lParam));
            return 0;
        case WM_LBUTTONDOWN:
            keyState.press(VK_LBUTTON);
            return 0;
        case WM_LBUTTONUP:
            keyState.release(VK_LBUTTON);
            return 0;
        case WM_RBUTTONDOWN:
            keyState.press(VK_RBUTTON);
            return 0;
        case WM_RBUTTONUP:
            keyState.release(VK_RBUTTON);
            return 0;
        case WM_MOUSEWHEEL: {
            // Exactly one notch counts; several at once, or a fraction of
            // one, do nothing.
            int notches = GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA;
            if (notches == 1) keyState.keys[WHEEL_FORWARD_ENTRY] = 1;
            if (notches == -1) keyState.keys[WHEEL_BACKWARD_ENTRY] = 1;
            break;
        }
    }
    return DefWindowProc(window, message, wParam, lParam);
}
