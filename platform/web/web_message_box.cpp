// MessageBox as the page's own dialog.
//
// What it does: the Windows-1250 text and caption shown in a dialog over the
// page (the browser decodes the code page), with an icon class (stop,
// exclamation, information, question) and the buttons OK, Yes and No, or
// Yes, No and Cancel, with the labels a CBT hook gave them (SetWindowsHookEx,
// SetDlgItemText); the program waits for the answer while the page goes on
// (its frame loop is suspended, the browser is not). Enter answers the first
// button, Escape No (Cancel where there is one) or OK.
// What it lacks: only MB_OK, MB_YESNO and MB_YESNOCANCEL; no default-button
// flags.
#include <emscripten.h>

#include "platform/web/web_state.h"

using namespace web;

EM_ASYNC_JS(int, embmShowDialog,
            (const char* text, const char* caption, int icon, int kind, const char* ok, const char* yes,
             const char* no, const char* cancel),
            {
                var t = function(p) { return embmPage.cp1250(HEAPU8, p); };
                var buttons = kind == 3 ? [[t(yes), 6], [t(no), 7], [t(cancel), 2]]
                                        : kind == 4 ? [[t(yes), 6], [t(no), 7]] : [[t(ok), 1]];
                return await embmPage.dialog(t(text), t(caption), icon, buttons);
            });

int MessageBoxA(HWND, LPCSTR text, LPCSTR caption, UINT type) {
    int icon = 0;  // 0 information, 1 stop, 2 exclamation, 3 question
    switch (type & 0xF0u) {
        case MB_ICONSTOP: icon = 1; break;
        case MB_ICONEXCLAMATION: icon = 2; break;
        case MB_ICONQUESTION: icon = 3; break;
        default: break;
    }
    const UINT kind = type & 0x0Fu;
    win32subset::BoxLabels labels;
    state().boxHook.activate(labels);
    return embmShowDialog(text ? text : "", caption ? caption : "", icon,
                          kind == MB_YESNOCANCEL || kind == MB_YESNO ? static_cast<int>(kind) : 0, labels.ok.c_str(),
                          labels.yes.c_str(), labels.no.c_str(), labels.cancel.c_str());
}

HHOOK SetWindowsHookExA(int idHook, HOOKPROC procedure, HINSTANCE, DWORD) { return state().boxHook.set(idHook, procedure); }

BOOL UnhookWindowsHookEx(HHOOK hook) { return state().boxHook.remove(hook); }

LRESULT CallNextHookEx(HHOOK, int, WPARAM, LPARAM) { return 0; }

BOOL SetDlgItemTextA(HWND dialog, int item, LPCSTR text) { return state().boxHook.setItemText(dialog, item, text); }

DWORD GetCurrentThreadId() { return 1; }
