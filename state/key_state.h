// Which keys and mouse buttons are down, by Windows virtual-key code. Entries
// 1 and 2 are the left and right mouse buttons, WHEEL_FORWARD_ENTRY and
// WHEEL_BACKWARD_ENTRY (124 and 125) one wheel notch forward and backward.
//
// `keys` is what a frame reads (and what the one-shot commands clear). A key
// that went down since the last frame counts as down for the next frame even
// when it has gone up before that frame, so that a tap shorter than a frame
// is never lost; a key held over many frames is down for all of them. Each
// further press before a frame has seen the first gets a frame of its own,
// so two quick taps are two commands (auto-repeat, which presses a key that
// is still down, adds none).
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
    // Presses after the first one since the last frame, each still to be
    // seen by a frame of its own.
    unsigned char pressesWaiting[256] = {};
    // The key each scan code (with the extended-key bit: 512 codes) went
    // down as, 0 for none: the release lets go of that key even when the
    // same scan code now means another one (NumLock toggled while a keypad
    // key is held).
    unsigned char keyOfScanCode[512] = {};

    void press(int key) {
        const bool tapUnseen = pressedSinceFrame[key] && !down[key];
        if (tapUnseen && pressesWaiting[key] < 255) ++pressesWaiting[key];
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
    // Focus lost: no release will come for what is down now. Taps no frame
    // has seen yet still reach it.
    void releaseAll() {
        for (int key = 0; key < 256; ++key)
            if (down[key]) release(key);
        for (unsigned char& key : keyOfScanCode) key = 0;
    }
    // After a frame: the taps it has seen are let go, and the next waiting
    // press of a key is set for the next frame.
    void frameDone() {
        for (int key = 0; key < 256; ++key) {
            if (pressesWaiting[key]) {
                --pressesWaiting[key];
                keys[key] = 1;
                pressedSinceFrame[key] = 1;
                continue;
            }
            if (pressedSinceFrame[key] && !down[key]) keys[key] = 0;
            pressedSinceFrame[key] = 0;
        }
    }
};

extern KeyState keyState;
