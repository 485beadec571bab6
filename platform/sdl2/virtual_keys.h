// SDL keys to Windows virtual-key codes.
#pragma once

#include <SDL.h>

// The virtual-key code of a key, 0 for keys the program has no code for.
// Letters follow the keyboard layout where it has Latin letters and the key's
// position otherwise; digits of the top row follow the position (as Windows
// does on layouts that put accented letters there); the keypad digits follow
// NumLock (KMOD_NUM) as on Windows.
int virtualKeyFor(const SDL_Keysym& key);
