// Virtual-key codes of the Scene's letter commands (Windows has no VK_
// names for letters: their codes are the capital letters' ASCII codes).
#pragma once

constexpr int KEY_C = 0x43;  // mouse mode
constexpr int KEY_G = 0x47;  // sphere-map overlay
constexpr int KEY_H = 0x48;  // help page, while held
constexpr int KEY_L = 0x4C;  // language, with Ctrl
constexpr int KEY_M = 0x4D;  // more bumpiness
constexpr int KEY_N = 0x4E;  // less bumpiness
constexpr int KEY_V = 0x56;  // camera type
