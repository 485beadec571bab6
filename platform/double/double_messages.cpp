// The Win32 double's message queue, window procedure dispatch and message
// boxes.
#include "platform/double/double_state.h"

namespace win32double {

// The message is bound to the window current at queueing time, null if there is none.
void queueMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    MSG msg{};
    msg.hwnd = state().window;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    state().queue.push_back(msg);
}

size_t queuedMessageCount() { return state().queue.size(); }

void setIdleHook(std::function<void()> hook) { state().idleHook = std::move(hook); }

}  // namespace win32double

using namespace win32double;

BOOL PeekMessageA(MSG* msg, HWND window, UINT filterMin, UINT filterMax, UINT removeFlags) {
    State& s = state();
    if (s.queue.empty() && s.idleHook) {
        // The hook may queue the next input, and may replace itself: it runs
        // moved out of the state and goes back unless a new one was set.
        std::function<void()> hook = std::move(s.idleHook);
        // A moved-from std::function has an unspecified value, so it is cleared explicitly;
        // otherwise the test after the call could mistake it for a new hook. While empty, it also
        // stops a nested PeekMessage from running the hook again.
        s.idleHook = nullptr;
        hook();
        if (!s.idleHook) s.idleHook = std::move(hook);
    }
    // Logged after the hook, so calls the hook makes stand before this one, and they cannot
    // invalidate the reference used below. The queue is then tested afresh, since the hook may
    // have filled it.
    Call& call = record("PeekMessage", {asInt(window), filterMin, filterMax, removeFlags});
    if (s.queue.empty()) {
        call.args.push_back(0);
        return FALSE;
    }
    *msg = s.queue.front();
    // Without PM_REMOVE the message stays in front and the next call returns it again. The window
    // and the filters are logged but select nothing.
    if (removeFlags & PM_REMOVE) s.queue.pop_front();
    call.args.push_back(msg->message);
    return TRUE;
}

BOOL TranslateMessage(const MSG* msg) {
    record("TranslateMessage", {asInt(msg->hwnd), msg->message, asInt(msg->wParam), asInt(msg->lParam)});
    return FALSE;
}

LRESULT DispatchMessageA(const MSG* msg) {
    record("DispatchMessage", {asInt(msg->hwnd), msg->message, asInt(msg->wParam), asInt(msg->lParam)});
    WNDPROC procedure = state().procedure;
    // WM_QUIT belongs to no window, so it is not passed to the procedure.
    if (!procedure || msg->message == WM_QUIT) return 0;
    return procedure(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    record("DefWindowProc", {asInt(window), message, asInt(wParam), asInt(lParam)});
    return 0;
}

void PostQuitMessage(int exitCode) {
    record("PostQuitMessage", {exitCode});
    MSG msg{};
    msg.message = WM_QUIT;
    msg.wParam = static_cast<WPARAM>(exitCode);
    // Goes to the back, so messages queued earlier are still delivered before the quit.
    state().queue.push_back(msg);
}

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    State& s = state();
    {
        Call& call = record("MessageBox", {asInt(owner), asInt(type)});
        call.text = text ? text : "";
        call.caption = caption ? caption : "";
    }
    // A failing box is already in the log, but it runs no hook and uses up no scripted answer.
    if (failing("MessageBox")) return 0;
    // The hook's own calls are logged after the box's (the log may grow).
    const size_t box = s.log.size() - 1;
    win32subset::BoxLabels labels;
    s.boxHook.activate(labels);
    // Looked up by index only after the hook has run, because a reference taken earlier could
    // dangle.
    std::vector<std::string>& buttons = s.log[box].buttons;
    // The low four bits select the button set and the icon flags lie above them: MB_YESNO with
    // MB_ICONQUESTION is 0x24, which masks to 4, MB_YESNO.
    switch (type & 0xFu) {
        case MB_YESNO: buttons = {labels.yes, labels.no}; break;
        case MB_YESNOCANCEL: buttons = {labels.yes, labels.no, labels.cancel}; break;
        default: buttons = {labels.ok}; break;
    }
    if (!s.messageBoxAnswers.empty()) {
        int answer = s.messageBoxAnswers.front();
        s.messageBoxAnswers.pop_front();
        return answer;
    }
    const UINT kind = type & 0xFu;
    return kind == MB_YESNO || kind == MB_YESNOCANCEL ? IDYES : IDOK;
}
