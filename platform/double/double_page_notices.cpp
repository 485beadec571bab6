// The double records what the program tells a page.
#include "platform/double/double_state.h"
#include "platform/page_notices.h"

void showBusyNotice(bool busy) { win32double::record("showBusyNotice", {busy ? 1 : 0}); }

void keepDroppedFiles(const char* const* paths, int count) {
    win32double::Call& call = win32double::record("keepDroppedFiles", {count});
    for (int i = 0; i < count; ++i) call.text += std::string(i ? "|" : "") + (paths[i] ? paths[i] : "");
}
