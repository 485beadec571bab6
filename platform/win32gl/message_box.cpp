// Message boxes on Windows: the program's texts are Windows-1250 bytes, which
// MessageBoxA would read in the system's ANSI code page (right only where that
// is 1250). They are converted to UTF-16 and shown with MessageBoxW, and the
// labels a CBT hook gives the buttons are set with SetDlgItemTextW.
#include <string>

#include "platform/win32.h"

namespace {

std::wstring fromWindows1250(LPCSTR text) {
    if (!text) return std::wstring();
    const int length = MultiByteToWideChar(1250, 0, text, -1, nullptr, 0);
    if (length <= 0) return std::wstring();
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(1250, 0, text, -1, &wide[0], length);
    return wide;
}

}  // namespace

int embmMessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    const std::wstring wideText = fromWindows1250(text);
    const std::wstring wideCaption = fromWindows1250(caption);
    return MessageBoxW(owner, text ? wideText.c_str() : nullptr, caption ? wideCaption.c_str() : nullptr, type);
}

BOOL embmSetDlgItemText(HWND dialog, int item, LPCSTR text) {
    const std::wstring wide = fromWindows1250(text);
    return SetDlgItemTextW(dialog, item, text ? wide.c_str() : nullptr);
}
