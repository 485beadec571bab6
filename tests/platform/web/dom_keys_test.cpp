// The browser's keys give the virtual-key codes the SDL2 back-end gives for
// the same physical key and meaning, so that the program sees one keyboard.
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/sdl2/virtual_keys.h"
#include "platform/web/dom_keys.h"
#include "platform/win32.h"

namespace {

struct SameKey {
    const char* code;      // KeyboardEvent.code
    const char* key;       // KeyboardEvent.key
    SDL_Scancode scancode;  // the same key for SDL
    SDL_Keycode sym;
    Uint16 mod;
};

// US layout unless noted; KMOD_NUM where NumLock is on.
const SameKey SAME_KEYS[] = {
    {"KeyA", "a", SDL_SCANCODE_A, SDLK_a, 0},
    {"KeyL", "l", SDL_SCANCODE_L, SDLK_l, KMOD_CTRL},
    {"KeyM", "M", SDL_SCANCODE_M, SDLK_m, KMOD_SHIFT},
    {"KeyZ", "z", SDL_SCANCODE_Z, SDLK_z, 0},
    // A French layout: the key at Q's place writes "a".
    {"KeyQ", "a", SDL_SCANCODE_Q, SDLK_a, 0},
    // A Slovak layout: a letter key with a non-Latin letter goes by position.
    {"KeyW", "\xC4\x8D", SDL_SCANCODE_W, 0x10D, 0},
    // The top row by position, whatever the layout writes there.
    {"Digit1", "1", SDL_SCANCODE_1, SDLK_1, 0},
    {"Digit2", "\xC4\xBE", SDL_SCANCODE_2, 0x13E, 0},
    {"Digit0", ")", SDL_SCANCODE_0, SDLK_RIGHTPAREN, KMOD_SHIFT},
    {"F1", "F1", SDL_SCANCODE_F1, SDLK_F1, 0},
    {"F10", "F10", SDL_SCANCODE_F10, SDLK_F10, 0},
    {"F11", "F11", SDL_SCANCODE_F11, SDLK_F11, 0},
    {"F12", "F12", SDL_SCANCODE_F12, SDLK_F12, 0},
    {"F13", "F13", SDL_SCANCODE_F13, SDLK_F13, 0},
    {"F14", "F14", SDL_SCANCODE_F14, SDLK_F14, 0},
    {"Space", " ", SDL_SCANCODE_SPACE, SDLK_SPACE, 0},
    {"Backspace", "Backspace", SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, 0},
    {"Escape", "Escape", SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, 0},
    {"Enter", "Enter", SDL_SCANCODE_RETURN, SDLK_RETURN, 0},
    {"NumpadEnter", "Enter", SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, KMOD_NUM},
    {"Tab", "Tab", SDL_SCANCODE_TAB, SDLK_TAB, 0},
    {"ArrowUp", "ArrowUp", SDL_SCANCODE_UP, SDLK_UP, 0},
    {"ArrowLeft", "ArrowLeft", SDL_SCANCODE_LEFT, SDLK_LEFT, 0},
    {"PageUp", "PageUp", SDL_SCANCODE_PAGEUP, SDLK_PAGEUP, 0},
    {"PageDown", "PageDown", SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN, 0},
    {"Home", "Home", SDL_SCANCODE_HOME, SDLK_HOME, 0},
    {"End", "End", SDL_SCANCODE_END, SDLK_END, 0},
    {"Insert", "Insert", SDL_SCANCODE_INSERT, SDLK_INSERT, 0},
    {"Delete", "Delete", SDL_SCANCODE_DELETE, SDLK_DELETE, 0},
    {"ShiftLeft", "Shift", SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, KMOD_LSHIFT},
    {"ShiftRight", "Shift", SDL_SCANCODE_RSHIFT, SDLK_RSHIFT, KMOD_RSHIFT},
    {"ControlLeft", "Control", SDL_SCANCODE_LCTRL, SDLK_LCTRL, KMOD_LCTRL},
    {"ControlRight", "Control", SDL_SCANCODE_RCTRL, SDLK_RCTRL, KMOD_RCTRL},
    {"AltLeft", "Alt", SDL_SCANCODE_LALT, SDLK_LALT, KMOD_LALT},
    {"NumpadAdd", "+", SDL_SCANCODE_KP_PLUS, SDLK_KP_PLUS, KMOD_NUM},
    {"NumpadSubtract", "-", SDL_SCANCODE_KP_MINUS, SDLK_KP_MINUS, 0},
    {"NumpadMultiply", "*", SDL_SCANCODE_KP_MULTIPLY, SDLK_KP_MULTIPLY, KMOD_NUM},
    {"NumpadDivide", "/", SDL_SCANCODE_KP_DIVIDE, SDLK_KP_DIVIDE, KMOD_NUM},
    // The keypad with NumLock on: digits and the point.
    {"Numpad0", "0", SDL_SCANCODE_KP_0, SDLK_KP_0, KMOD_NUM},
    {"Numpad5", "5", SDL_SCANCODE_KP_5, SDLK_KP_5, KMOD_NUM},
    {"Numpad9", "9", SDL_SCANCODE_KP_9, SDLK_KP_9, KMOD_NUM},
    {"NumpadDecimal", ".", SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, KMOD_NUM},
    // ... and off: the navigation keys it carries.
    {"Numpad0", "Insert", SDL_SCANCODE_KP_0, SDLK_KP_0, 0},
    {"Numpad1", "End", SDL_SCANCODE_KP_1, SDLK_KP_1, 0},
    {"Numpad5", "Clear", SDL_SCANCODE_KP_5, SDLK_KP_5, 0},
    {"Numpad8", "ArrowUp", SDL_SCANCODE_KP_8, SDLK_KP_8, 0},
    {"Numpad9", "PageUp", SDL_SCANCODE_KP_9, SDLK_KP_9, 0},
    {"NumpadDecimal", "Delete", SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, 0},
    // Keys neither back-end has a code for.
    {"Semicolon", ";", SDL_SCANCODE_SEMICOLON, SDLK_SEMICOLON, 0},
    {"CapsLock", "CapsLock", SDL_SCANCODE_CAPSLOCK, SDLK_CAPSLOCK, 0},
    {"MetaLeft", "Meta", SDL_SCANCODE_LGUI, SDLK_LGUI, 0},
};

TEST(DomKeys, SameCodesAsTheSdl2BackEnd) {
    for (const SameKey& k : SAME_KEYS) {
        SDL_Keysym sdl{};
        sdl.scancode = k.scancode;
        sdl.sym = k.sym;
        sdl.mod = k.mod;
        EXPECT_EQ(virtualKeyForDom(k.code, k.key), virtualKeyFor(sdl)) << k.code << " / " << k.key;
    }
}

// The codes the program acts on, stated outright, so that a fault shared by
// both back-ends shows too.
TEST(DomKeys, TheProgramsKeys) {
    const struct {
        const char* code;
        const char* key;
        int vk;
    } cases[] = {
        {"F1", "F1", VK_F1},          {"F11", "F11", VK_F11},         {"F12", "F12", VK_F12},
        {"Space", " ", VK_SPACE},     {"Backspace", "Backspace", VK_BACK},
        {"KeyM", "m", 'M'},           {"KeyN", "n", 'N'},              {"KeyG", "g", 'G'},
        {"KeyH", "h", 'H'},           {"KeyC", "c", 'C'},              {"KeyV", "v", 'V'},
        {"KeyL", "l", 'L'},           {"ControlLeft", "Control", VK_CONTROL},
        {"Escape", "Escape", VK_ESCAPE}, {"NumpadAdd", "+", VK_ADD},   {"Numpad7", "Home", VK_HOME},
        {"Numpad7", "7", VK_NUMPAD0 + 7},
    };
    for (const auto& c : cases) EXPECT_EQ(virtualKeyForDom(c.code, c.key), c.vk) << c.code;
}

TEST(DomKeys, OddInputGivesNoKey) {
    EXPECT_EQ(virtualKeyForDom(nullptr, "a"), 0);
    EXPECT_EQ(virtualKeyForDom("", ""), 0);
    EXPECT_EQ(virtualKeyForDom("F0", "F0"), 0);
    EXPECT_EQ(virtualKeyForDom("F15", "F15"), 0);
    EXPECT_EQ(virtualKeyForDom("F123", "F123"), 0);
    EXPECT_EQ(virtualKeyForDom("KeyAB", ""), 0);
    EXPECT_EQ(virtualKeyForDom("Numpad", "5"), 0);
    // A code without a key still gives its position.
    EXPECT_EQ(virtualKeyForDom("KeyQ", nullptr), 'Q');
}

}  // namespace
