// MessageBox over SDL2.
//
// What it does: a modal SDL message box with the Windows-1250 text and
// caption converted to UTF-8, the icon class (stop, exclamation, information
// or question) as SDL's error, warning or information box, and the buttons:
// OK (Return and Escape), or Yes and No (Return answers Yes, Escape No). The
// owner window, when it is the program's window, becomes the box's parent.
// Where no box can be shown (no display) the text goes to the standard error
// stream and the answer is 0, as a failed MessageBox gives.
// What it lacks: only MB_OK and MB_YESNO; no default-button or modality
// flags; no question-mark icon of its own.
#include <cstdio>

#include "platform/sdl2/cp1250.h"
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

    const SDL_MessageBoxButtonData yesNo[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, IDYES, "Yes"},
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDNO, "No"},
    };
    const SDL_MessageBoxButtonData ok[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDOK, "OK"},
    };
    const bool question = (type & 0x0Fu) == MB_YESNO;

    SDL_MessageBoxData box{};
    box.flags = flags;
    box.window = windowFor(owner);
    box.title = title.c_str();
    box.message = message.c_str();
    box.numbuttons = question ? 2 : 1;
    box.buttons = question ? yesNo : ok;

    int answer = 0;
    if (!ensureVideo() || SDL_ShowMessageBox(&box, &answer) != 0) {
        std::fprintf(stderr, "%s: %s\n", title.c_str(), message.c_str());
        return 0;
    }
    return answer;
}
