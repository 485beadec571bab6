// SDL keys to Windows virtual-key codes.
//
// What it does: letters, top-row digits, F1-F14, the cursor block (arrows,
// Home, End, Insert, Delete, Page Up, Page Down), the keypad operators and
// its digits and point (VK_NUMPAD0-9 and VK_DECIMAL with NumLock on, the
// navigation keys and VK_CLEAR for 5 with NumLock off), Shift, Ctrl, Alt,
// space, backspace, tab, Return and Escape.
// What it lacks: the punctuation keys (VK_OEM_*), the Windows and menu keys,
// lock keys and media keys; left and right modifier keys share one code;
// Shift does not turn the NumLock keypad into navigation keys.
#include "platform/sdl2/virtual_keys.h"

#include "platform/win32.h"

namespace {

struct KeyPair {
    SDL_Keycode sdl;
    int vk;
};

const KeyPair NAMED_KEYS[] = {
    {SDLK_BACKSPACE, VK_BACK},   {SDLK_TAB, VK_TAB},           {SDLK_RETURN, VK_RETURN},
    {SDLK_KP_ENTER, VK_RETURN},  {SDLK_ESCAPE, VK_ESCAPE},     {SDLK_SPACE, VK_SPACE},
    {SDLK_PAGEUP, VK_PRIOR},     {SDLK_PAGEDOWN, VK_NEXT},     {SDLK_END, VK_END},
    {SDLK_HOME, VK_HOME},        {SDLK_LEFT, VK_LEFT},         {SDLK_UP, VK_UP},
    {SDLK_RIGHT, VK_RIGHT},      {SDLK_DOWN, VK_DOWN},         {SDLK_INSERT, VK_INSERT},
    {SDLK_DELETE, VK_DELETE},    {SDLK_LSHIFT, VK_SHIFT},      {SDLK_RSHIFT, VK_SHIFT},
    {SDLK_LCTRL, VK_CONTROL},    {SDLK_RCTRL, VK_CONTROL},     {SDLK_LALT, VK_MENU},
    {SDLK_RALT, VK_MENU},        {SDLK_KP_PLUS, VK_ADD},       {SDLK_KP_MINUS, VK_SUBTRACT},
    {SDLK_KP_MULTIPLY, VK_MULTIPLY}, {SDLK_KP_DIVIDE, VK_DIVIDE}, {SDLK_KP_PERIOD, VK_DECIMAL},
    {SDLK_F1, VK_F1},            {SDLK_F2, VK_F1 + 1},         {SDLK_F3, VK_F1 + 2},
    {SDLK_F4, VK_F1 + 3},        {SDLK_F5, VK_F1 + 4},         {SDLK_F6, VK_F1 + 5},
    {SDLK_F7, VK_F1 + 6},        {SDLK_F8, VK_F1 + 7},         {SDLK_F9, VK_F1 + 8},
    {SDLK_F10, VK_F10},          {SDLK_F11, VK_F11},           {SDLK_F12, VK_F12},
    {SDLK_F13, VK_F13},          {SDLK_F14, VK_F14},
    {SDLK_KP_0, VK_NUMPAD0},     {SDLK_KP_1, VK_NUMPAD0 + 1},  {SDLK_KP_2, VK_NUMPAD0 + 2},
    {SDLK_KP_3, VK_NUMPAD0 + 3}, {SDLK_KP_4, VK_NUMPAD0 + 4},  {SDLK_KP_5, VK_NUMPAD0 + 5},
    {SDLK_KP_6, VK_NUMPAD0 + 6}, {SDLK_KP_7, VK_NUMPAD0 + 7},  {SDLK_KP_8, VK_NUMPAD0 + 8},
    {SDLK_KP_9, VK_NUMPAD0 + 9},
};

// The keypad with NumLock off, by position, as Windows gives it: the
// navigation keys, VK_CLEAR for 5 and VK_DELETE for the decimal point.
struct KeypadPair {
    SDL_Scancode scancode;
    int vk;
};

const KeypadPair KEYPAD_NAVIGATION[] = {
    {SDL_SCANCODE_KP_0, VK_INSERT}, {SDL_SCANCODE_KP_1, VK_END},   {SDL_SCANCODE_KP_2, VK_DOWN},
    {SDL_SCANCODE_KP_3, VK_NEXT},   {SDL_SCANCODE_KP_4, VK_LEFT},  {SDL_SCANCODE_KP_5, VK_CLEAR},
    {SDL_SCANCODE_KP_6, VK_RIGHT},  {SDL_SCANCODE_KP_7, VK_HOME},  {SDL_SCANCODE_KP_8, VK_UP},
    {SDL_SCANCODE_KP_9, VK_PRIOR},  {SDL_SCANCODE_KP_PERIOD, VK_DELETE},
};

}  // namespace

int virtualKeyFor(const SDL_Keysym& key) {
    if (!(key.mod & KMOD_NUM))
        for (const KeypadPair& pair : KEYPAD_NAVIGATION)
            if (pair.scancode == key.scancode) return pair.vk;
    if (key.sym >= SDLK_a && key.sym <= SDLK_z) return 'A' + (key.sym - SDLK_a);
    if (key.scancode >= SDL_SCANCODE_A && key.scancode <= SDL_SCANCODE_Z && !(key.sym >= 0x20 && key.sym < 0x80))
        return 'A' + (key.scancode - SDL_SCANCODE_A);
    // The top row by position: 1..9 then 0.
    if (key.scancode >= SDL_SCANCODE_1 && key.scancode <= SDL_SCANCODE_9) return '1' + (key.scancode - SDL_SCANCODE_1);
    if (key.scancode == SDL_SCANCODE_0) return '0';
    for (const KeyPair& pair : NAMED_KEYS)
        if (pair.sdl == key.sym) return pair.vk;
    return 0;
}
