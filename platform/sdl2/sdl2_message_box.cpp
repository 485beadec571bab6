// MessageBox over SDL2.
//
// What it does: a modal SDL message box with the Windows-1250 text and
// caption converted to UTF-8, the icon class (stop, exclamation, information
// or question) as SDL's error, warning or information box, and the buttons:
// OK (Return and Escape), Yes and No (Return answers Yes, Escape No), or Yes,
// No and Cancel (Escape answers Cancel), with the labels a CBT hook gave
// them (SetWindowsHookEx, SetDlgItemText). The owner window, when it is the
// program's window, becomes the box's parent.
// Where no box can be shown (no display) the text goes to the standard error
// stream and the answer is 0, as a failed MessageBox gives. A signal that
// ends the program ends it while a box is shown too (sdl2_signals.h).
// What it lacks: only MB_OK, MB_YESNO and MB_YESNOCANCEL; no default-button or modality
// flags; no question-mark icon of its own.
#include <cstdio>

#include "platform/sdl2/cp1250.h"
#include "platform/sdl2/sdl2_signals.h"
#include "platform/sdl2/sdl2_state.h"

using namespace sdl2;

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    std::string message = cp1250ToUtf8(text);
    std::string title = cp1250ToUtf8(caption);

    Uint32 flags = SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT;
    switch (type & 0xF0u) {
        case MB_ICONSTOP: flags |= SDL_MESSAGEBOX_ERROR; break;
        case MB_ICONEXCLAMATION: flags |= SDL_MESSAGEBOX_WARNING; break;
        default: flags |= SDL_MESSAGEBOX_INFORMATION; break;
    }

    // A CBT hook of the program may rename the buttons as the box opens.
    win32subset::BoxLabels labels;
    state().boxHook.activate(labels);
    const std::string yes = cp1250ToUtf8(labels.yes.c_str());
    const std::string no = cp1250ToUtf8(labels.no.c_str());
    const std::string cancel = cp1250ToUtf8(labels.cancel.c_str());
    const std::string okLabel = cp1250ToUtf8(labels.ok.c_str());
    const SDL_MessageBoxButtonData yesNo[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, IDYES, yes.c_str()},
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDNO, no.c_str()},
    };
    const SDL_MessageBoxButtonData yesNoCancel[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, IDYES, yes.c_str()},
        {0, IDNO, no.c_str()},
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDCANCEL, cancel.c_str()},
    };
    const SDL_MessageBoxButtonData ok[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDOK, okLabel.c_str()},
    };
    const UINT kind = type & 0x0Fu;

    SDL_MessageBoxData box{};
    box.flags = flags;
    box.window = windowFor(owner);
    box.title = title.c_str();
    box.message = message.c_str();
    box.numbuttons = kind == MB_YESNOCANCEL ? 3 : kind == MB_YESNO ? 2 : 1;
    box.buttons = kind == MB_YESNOCANCEL ? yesNoCancel : kind == MB_YESNO ? yesNo : ok;

    // After SIGTERM or SIGINT the program is ending: no box, answer 0.
    if (endRequested()) return 0;
    int answer = 0;
    const bool shown = ensureVideo() && [&] {
        ShownBox onScreen;
        return SDL_ShowMessageBox(&box, &answer) == 0;
    }();
    if (!shown) {
        std::fprintf(stderr, "%s: %s\n", title.c_str(), message.c_str());
        return 0;
    }
    return answer;
}

HHOOK SetWindowsHookExA(int idHook, HOOKPROC procedure, HINSTANCE, DWORD) { return state().boxHook.set(idHook, procedure); }

BOOL UnhookWindowsHookEx(HHOOK hook) { return state().boxHook.remove(hook); }

LRESULT CallNextHookEx(HHOOK, int, WPARAM, LPARAM) { return 0; }

BOOL SetDlgItemTextA(HWND dialog, int item, LPCSTR text) { return state().boxHook.setItemText(dialog, item, text); }

DWORD GetCurrentThreadId() { return 1; }
