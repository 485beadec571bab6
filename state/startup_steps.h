// Named points of the start-up: settings read, window and context made, each
// texture loaded, the first frame shown. The program watches none of them; a
// timing harness sets the observer to learn how long each step takes.
#pragma once

using StartupObserver = void (*)(const char* step);

// Null unless a harness set it; called with the name of the step just done.
extern StartupObserver startupObserver;

inline void startupStep(const char* step) {
    if (startupObserver) startupObserver(step);
}
