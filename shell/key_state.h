// Which keys and mouse buttons are down, by Windows virtual-key code. Entries
// 1 and 2 are the left and right mouse buttons, 124 and 125 one wheel notch
// forward and backward.
#pragma once

struct KeyState {
    unsigned char keys[256] = {};
};

extern KeyState keyState;
