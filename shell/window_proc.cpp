#include "shell/window_proc.h"

#include <cstdint>

#include "shell/dropped_picture.h"
#include "shell/scene_calls.h"
#include "shell/scene_rebuild.h"
#include "state/key_state.h"
#include "state/shell_state.h"

namespace {

// The scan code of a key message, with the extended-key bit (bit 24) above
// it, so that the keypad and the arrow block of the same code differ.
int scanCodeOf(LPARAM lParam) { return static_cast<int>((static_cast<std::uintptr_t>(lParam) >> 16) & 0x1FF); }

// The wheel's entries are the wheel's alone: real F13 and F14 keys are not
// recorded.
void pressKey(WPARAM wParam, LPARAM lParam) {
    if (wParam >= 256 || isWheelEntry(static_cast<int>(wParam))) return;
    const int key = static_cast<int>(wParam);
    if (const int code = scanCodeOf(lParam)) keyState.keyOfScanCode[code] = static_cast<unsigned char>(key);
    keyState.press(key);
}

// Lets go of the key the press of this scan code gave, which is the message's
// key unless NumLock changed in between.
void releaseKey(WPARAM wParam, LPARAM lParam) {
    int key = wParam < 256 ? static_cast<int>(wParam) : 0;
    const int code = scanCodeOf(lParam);
    if (code && keyState.keyOfScanCode[code]) {
        key = keyState.keyOfScanCode[code];
        keyState.keyOfScanCode[code] = 0;
    }
    if (key && !isWheelEntry(key)) keyState.release(key);
}

}  // namespace

LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_ACTIVATE:
            // The high word is non-zero while the window is minimized.
            shellState.windowActive = HIWORD(wParam) == 0;
            // An inactive window gets no key-up for what is held now.
            shellState.windowFocused = LOWORD(wParam) != WA_INACTIVE;
            if (!shellState.windowFocused) keyState.releaseAll();
            return 0;
        case WM_KILLFOCUS:
            keyState.releaseAll();
            break;
        case WM_SYSCOMMAND:
            // Neither the screen saver nor monitor power-off may start.
            if (wParam == SC_SCREENSAVE || wParam == SC_MONITORPOWER) return 0;
            break;
        case WM_CLOSE:
            PostQuitMessage(0);
            return 0;
        case WM_KEYDOWN:
            pressKey(wParam, lParam);
            return 0;
        case WM_KEYUP:
            releaseKey(wParam, lParam);
            return 0;
        case WM_SYSKEYUP:
            // A key let go while Alt is down (Alt+Tab while walking) is let
            // go all the same; the system keeps its own use of the message.
            releaseKey(wParam, lParam);
            break;
        case WM_SIZE:
            // While the window is being built there is no Scene yet; it takes
            // the client size in its own set-up.
            if (shellState.currentScene) resizeScene(shellState.currentScene, LOWORD(lParam), HIWORD(lParam));
            return 0;
        case WM_GL_CONTEXT_LOST:
            // Its textures and lists are gone with the context: nothing is
            // drawn until the context is back.
            releaseCurrentScene();
            return 0;
        case WM_GL_CONTEXT_RESTORED:
            rebuildSceneOnRestoredContext();
            return 0;
        case WM_DPICHANGED:
            // The window keeps its size (a page's canvas: its buffer has
            // device pixels); the overlay keeps its size on the screen.
            shellState.dpiX = LOWORD(wParam);
            shellState.dpiY = HIWORD(wParam);
            if (shellState.currentScene) setSceneDpi(shellState.currentScene, shellState.dpiX, shellState.dpiY);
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
        case WM_DROPFILES:
            takeDroppedFiles(window, reinterpret_cast<HDROP>(wParam));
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
