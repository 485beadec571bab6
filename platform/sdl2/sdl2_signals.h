// SIGTERM and SIGINT end the program in every state.
//
// The handlers only write the signal's number into a pipe; a watching
// thread then asks the program to end the ordinary way (SDL_QUIT, which the
// message loop turns into WM_CLOSE) and, when that has not happened within
// END_GRACE_SECONDS (the program is loading, or blocked), ends the process
// with status 128 + the signal. While a message box is shown the program is
// waiting inside SDL for the box's process: that process is killed and the
// program ends at once. A box process also dies with the program when the
// program is killed outright.
#pragma once

namespace sdl2 {

constexpr int END_GRACE_SECONDS = 5;

// Installs the handlers and starts the watcher; before SDL starts, so that
// SDL keeps the handlers. Once only.
void watchEndSignals();
// True once SIGTERM or SIGINT has arrived: no further box is shown.
bool endRequested();

// Marks the time a message box is on the screen (the box's process, when SDL
// forks one, then dies with the program).
class ShownBox {
public:
    ShownBox();
    ~ShownBox();
    ShownBox(const ShownBox&) = delete;
    ShownBox& operator=(const ShownBox&) = delete;
};

}  // namespace sdl2
