// The Win32 double's dropped files and the CBT hook of its message boxes.
#include "platform/double/double_state.h"
#include "platform/win32_drop_list.h"

namespace win32double {

// The attempt is logged even when it is refused. The paths are stored under the new handle before
// the message that carries it in wParam is queued, so DragQueryFile can find them.
bool dropFiles(const std::vector<std::string>& paths) {
    State& s = state();
    record("dropFiles", {static_cast<std::int64_t>(paths.size())});
    if (!s.window || s.acceptsFiles != s.window) return false;
    HDROP drop = newHandle<HDROP>();
    s.drops[drop] = paths;
    queueMessage(WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0);
    return true;
}

size_t dropsNotFinished() { return state().drops.size(); }

}  // namespace win32double

using namespace win32double;

void DragAcceptFiles(HWND window, BOOL accept) {
    record("DragAcceptFiles", {asInt(window), accept});
    State& s = state();
    if (!window || window != s.window) return;
    // Turning acceptance off clears the field only if this window holds it.
    if (accept)
        s.acceptsFiles = window;
    else if (s.acceptsFiles == window)
        s.acceptsFiles = nullptr;
}

UINT DragQueryFileA(HDROP drop, UINT index, LPSTR buffer, UINT size) {
    record("DragQueryFile", {asInt(drop), index, buffer ? 1 : 0, size});
    const auto found = state().drops.find(drop);
    // A handle that is unknown or already finished reaches queryPaths as a null list, which keeps
    // it distinct from a drop with no paths.
    return win32subset::queryPaths(found == state().drops.end() ? nullptr : &found->second, index, buffer, size);
}

void DragFinish(HDROP drop) {
    record("DragFinish", {asInt(drop)});
    // Erasing an unknown handle does nothing, so finishing a drop twice leaves the count of open
    // drops right.
    state().drops.erase(drop);
}

HHOOK SetWindowsHookExA(int idHook, HOOKPROC procedure, HINSTANCE module, DWORD threadId) {
    record("SetWindowsHookEx", {idHook, asInt(procedure), asInt(module), threadId});
    if (failing("SetWindowsHookEx")) return nullptr;
    // The module and thread are only logged; the hook kind and procedure are what MessageBoxA's
    // activation works with.
    return state().boxHook.set(idHook, procedure);
}

BOOL UnhookWindowsHookEx(HHOOK hook) {
    record("UnhookWindowsHookEx", {asInt(hook)});
    return state().boxHook.remove(hook);
}

LRESULT CallNextHookEx(HHOOK, int, WPARAM, LPARAM) { return 0; }

BOOL SetDlgItemTextA(HWND dialog, int item, LPCSTR text) {
    Call& call = record("SetDlgItemText", {asInt(dialog), item});
    // Fill in the entry before calling the hook state: the reference lasts only until the log
    // grows. The log shows null text as empty, while setItemText gets the pointer as passed.
    call.text = text ? text : "";
    return state().boxHook.setItemText(dialog, item, text);
}

DWORD GetCurrentThreadId() { return 1; }
