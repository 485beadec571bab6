// Which keys and mouse buttons are down, by Windows virtual-key code. Entries
// 1 and 2 are the left and right mouse buttons, WHEEL_FORWARD_ENTRY and
// WHEEL_BACKWARD_ENTRY (124 and 125) one wheel notch forward and backward.
//
// `keys` is what a frame reads (and what the one-shot commands clear). A key
// that went down since the last frame counts as down for the next frame even
// when it has gone up before that frame, so that a tap shorter than a frame
// is never lost; a key held over many frames is down for all of them.
#pragma once

// The wheel's entries. They are the codes of F13 and F14, so the window
// procedure keeps those keys out of them: only the wheel sets them.
constexpr int WHEEL_FORWARD_ENTRY = 124;
constexpr int WHEEL_BACKWARD_ENTRY = 125;
inline bool isWheelEntry(int key) { return key == WHEEL_FORWARD_ENTRY || key == WHEEL_BACKWARD_ENTRY; }

struct KeyState {
    unsigned char keys[256] = {};
    // Physically down, and gone down since the last frame.
    unsigned char down[256] = {};
    unsigned char pressedSinceFrame[256] = {};

    void press(int key) {
        keys[key] = 1;
        down[key] = 1;
        pressedSinceFrame[key] = 1;
    }
    // A key that went down since the last frame stays in `keys` until that
    // frame has seen it.
    void release(int key) {
        down[key] = 0;
        if (!pressedSinceFrame[key]) keys[key] = 0;
    }
    // After a frame: the taps it has seen are let go.
    void frameDone() {
        for (int key = 0; key < 256; ++key) {
            if (pressedSinceFrame[key] && !down[key]) keys[key] = 0;
            pressedSinceFrame[key] = 0;
        }
    }
};

extern KeyState keyState;
