// MessageBox as the page's own dialog.
//
// What it does: the Windows-1250 text and caption shown in a dialog over the
// page (the browser decodes the code page), with an icon class (stop,
// exclamation, information, question) and the buttons OK, or Yes and No;
// the program waits for the answer while the page goes on (its frame loop
// is suspended, the browser is not). Enter answers OK or Yes, Escape No.
// What it lacks: only MB_OK and MB_YESNO; no default-button flags.
#include <emscripten.h>

#include "platform/win32.h"

EM_ASYNC_JS(int, embmShowDialog, (const char* text, const char* caption, int icon, int yesNo), {
    return await embmPage.dialog(embmPage.cp1250(HEAPU8, text), embmPage.cp1250(HEAPU8, caption), icon, !!yesNo);
});

int MessageBoxA(HWND, LPCSTR text, LPCSTR caption, UINT type) {
    int icon = 0;  // 0 information, 1 stop, 2 exclamation, 3 question
    switch (type & 0xF0u) {
        case MB_ICONSTOP: icon = 1; break;
        case MB_ICONEXCLAMATION: icon = 2; break;
        case MB_ICONQUESTION: icon = 3; break;
        default: break;
    }
    const bool yesNo = (type & 0x0Fu) == MB_YESNO;
    return embmShowDialog(text ? text : "", caption ? caption : "", icon, yesNo ? 1 : 0);
}
