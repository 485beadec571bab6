// Browser keys to Windows virtual-key codes, the same codes the SDL2
// back-end gives for the same keys.
#pragma once

// The virtual-key code of a key event, 0 for keys the program has no code
// for. `code` is the event's physical key ("KeyA", "Numpad8", "F12"), `key`
// what it means in the layout ("a", "ArrowUp", "F12"). Letters follow the
// layout where it gives a Latin letter and the position otherwise; the
// top-row digits follow the position; the keypad gives its digits while
// NumLock is on (the browser then reports a digit as `key`) and the
// navigation keys while it is off.
int virtualKeyForDom(const char* code, const char* key);
