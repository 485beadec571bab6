// Browser keys to Windows virtual-key codes.
//
// What it does: letters, top-row digits, F1-F14, the cursor block, the
// keypad (digits and point with NumLock on, the navigation keys, VK_CLEAR
// for 5 and VK_DELETE for the point with NumLock off), Shift, Ctrl, Alt,
// space, backspace, tab, Return and Escape, as platform/sdl2/virtual_keys.cpp
// gives them. What it lacks: as there, the punctuation keys, the Windows and
// menu keys, lock keys and media keys.
#include "platform/web/dom_keys.h"

#include <cstring>

#include "platform/win32.h"

namespace {

struct CodePair {
    const char* code;
    int vk;
};

const CodePair NAMED_CODES[] = {
    {"Backspace", VK_BACK},       {"Tab", VK_TAB},
    {"Enter", VK_RETURN},         {"NumpadEnter", VK_RETURN},
    {"Escape", VK_ESCAPE},        {"Space", VK_SPACE},
    {"PageUp", VK_PRIOR},         {"PageDown", VK_NEXT},
    {"End", VK_END},              {"Home", VK_HOME},
    {"ArrowLeft", VK_LEFT},       {"ArrowUp", VK_UP},
    {"ArrowRight", VK_RIGHT},     {"ArrowDown", VK_DOWN},
    {"Insert", VK_INSERT},        {"Delete", VK_DELETE},
    {"ShiftLeft", VK_SHIFT},      {"ShiftRight", VK_SHIFT},
    {"ControlLeft", VK_CONTROL},  {"ControlRight", VK_CONTROL},
    {"AltLeft", VK_MENU},         {"AltRight", VK_MENU},
    {"NumpadAdd", VK_ADD},        {"NumpadSubtract", VK_SUBTRACT},
    {"NumpadMultiply", VK_MULTIPLY}, {"NumpadDivide", VK_DIVIDE},
};

// The keypad by position with NumLock off.
const CodePair KEYPAD_NAVIGATION[] = {
    {"Numpad0", VK_INSERT}, {"Numpad1", VK_END},   {"Numpad2", VK_DOWN},  {"Numpad3", VK_NEXT},
    {"Numpad4", VK_LEFT},   {"Numpad5", VK_CLEAR}, {"Numpad6", VK_RIGHT}, {"Numpad7", VK_HOME},
    {"Numpad8", VK_UP},     {"Numpad9", VK_PRIOR}, {"NumpadDecimal", VK_DELETE},
};

bool startsWith(const char* text, const char* prefix) { return std::strncmp(text, prefix, std::strlen(prefix)) == 0; }

// "F1" .. "F14"; 0 otherwise.
int functionKey(const char* code) {
    if (code[0] != 'F' || code[1] < '1' || code[1] > '9') return 0;
    int n = code[1] - '0';
    if (code[2]) {
        if (code[2] < '0' || code[2] > '9' || code[3]) return 0;
        n = n * 10 + (code[2] - '0');
    }
    return n >= 1 && n <= 14 ? VK_F1 + n - 1 : 0;
}

int keypad(const char* code, const char* key) {
    // With NumLock on the browser reports the digit (or the point, in any
    // layout's decimal sign) as the key's meaning.
    const bool numLock = key[0] && !key[1] && ((key[0] >= '0' && key[0] <= '9') || key[0] == '.' || key[0] == ',');
    if (!numLock) {
        for (const CodePair& pair : KEYPAD_NAVIGATION)
            if (std::strcmp(pair.code, code) == 0) return pair.vk;
        return 0;
    }
    if (std::strcmp(code, "NumpadDecimal") == 0) return VK_DECIMAL;
    if (code[6] >= '0' && code[6] <= '9' && !code[7]) return VK_NUMPAD0 + (code[6] - '0');
    return 0;
}

}  // namespace

int virtualKeyForDom(const char* code, const char* key) {
    if (!code) return 0;
    if (!key) key = "";
    // A Latin letter of the layout wins over the position.
    if (key[0] && !key[1]) {
        if (key[0] >= 'a' && key[0] <= 'z') return 'A' + (key[0] - 'a');
        if (key[0] >= 'A' && key[0] <= 'Z') return key[0];
    }
    if (startsWith(code, "Key") && code[3] >= 'A' && code[3] <= 'Z' && !code[4]) {
        // A layout that gives another ASCII character there (a digit, a
        // punctuation mark) has no letter on this key, as with SDL.
        const bool asciiOther = key[0] && !key[1] && static_cast<unsigned char>(key[0]) >= 0x20 &&
                                static_cast<unsigned char>(key[0]) < 0x80;
        return asciiOther ? 0 : code[3];
    }
    if (startsWith(code, "Digit") && code[5] >= '0' && code[5] <= '9' && !code[6]) return code[5];
    if (startsWith(code, "Numpad")) {
        if (int vk = keypad(code, key)) return vk;
    }
    if (int vk = functionKey(code)) return vk;
    for (const CodePair& pair : NAMED_CODES)
        if (std::strcmp(pair.code, code) == 0) return pair.vk;
    return 0;
}
