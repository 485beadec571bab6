// State shared by the files of the SDL2 back-end: the registered window
// classes, the one window with its device context and rendering context, the
// display mode asked for, the queue of messages not yet taken.
#pragma once

#include <SDL.h>

#include <array>
#include <deque>
#include <string>
#include <vector>

#include "platform/win32.h"
#include "platform/win32_bookkeeping.h"
#include "platform/win32_box_hook.h"
#include "platform/win32_drop_list.h"

namespace sdl2 {

using win32subset::WindowClass;

// The classes, the window's class and procedure, its device context and
// pixel format are the bookkeeping the web and SDL2 back-ends share.
struct State : win32subset::WindowBookkeeping {
    bool videoReady = false;
    bool videoMissing = false;  // tried, and no display was found

    // The one window. Handles are checked against these before use, so that a
    // stale handle is refused instead of followed.
    SDL_Window* window = nullptr;
    unsigned windowGeneration = 0;   // counts the windows made, for their handles
    unsigned contextGeneration = 0;  // likewise for the contexts
    SDL_GLContext context = nullptr;

    // The full-screen mode granted by ChangeDisplaySettings, used by the next
    // pop-up window; cleared by the restore.
    bool fullscreenMode = false;
    SDL_DisplayMode mode{};

    std::deque<MSG> queue;
    std::array<Uint32, SDL_NUM_SCANCODES> pressTime{};  // of each key's last fresh press
    int cursorCount = 0;

    // DragAcceptFiles(TRUE) on the current window; the files of a drop
    // under way, collected until SDL says it is complete.
    bool acceptsFiles = false;
    std::vector<std::string> droppedFiles;

    win32subset::BoxHook boxHook;
};

State& state();

// Initialises SDL's video subsystem once; false when there is no display
// (also when SDL found only a driver that shows nothing and SDL_VIDEODRIVER
// did not ask for it). Says so on the standard error stream, once.
bool ensureVideo();

// The frame that AdjustWindowRectEx adds for a style and CreateWindowEx takes
// off again: a caption and borders for an overlapped window, nothing for a
// pop-up.
RECT frameFor(DWORD style);

// The largest window coordinate and size the back-end accepts: X11 (and
// Win32) keep window coordinates as 16-bit signed numbers.
constexpr long long MAX_WINDOW_COORDINATE = 32767;

HWND windowHandle();  // the handle of the current window (null when none)
SDL_Window* windowFor(HWND handle);  // null unless it is the current window's
HDC deviceContextHandle();
HGLRC contextHandle();

void post(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// SDL's drop events for the window (sdl2_drops.cpp): the files of one drop
// become one WM_DROPFILES, while the window accepts files.
void translateDrop(const SDL_DropEvent& drop);
// Turns SDL's drop events off, so that the window system is told no file is
// taken; called for every new window and when it goes.
void stopTakingDrops();

}  // namespace sdl2
