// The state behind the Win32 double, shared by its files.
#pragma once

#include <deque>
#include <type_traits>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/double/win32_double.h"
#include "platform/win32_box_hook.h"

namespace win32double {

struct State {
    std::vector<Call> log;
    std::set<std::string> failing;
    std::set<std::string> failingOnce;
    LONG displayChangeResult = DISP_CHANGE_SUCCESSFUL;
    bool displayChanged = false;
    std::deque<int> messageBoxAnswers;
    std::deque<MSG> queue;
    std::function<void()> idleHook;
    std::map<std::string, PROC> procAddresses;
    HWND acceptsFiles = nullptr;  // the window of the last DragAcceptFiles(TRUE)
    std::map<HDROP, std::vector<std::string>> drops;  // not yet finished
    win32subset::BoxHook boxHook;

    std::string registeredClass;
    bool classIsRegistered = false;
    WNDPROC procedure = nullptr;
    WNDCLASSEXA lastClass{};
    DEVMODEA lastMode{};
    PIXELFORMATDESCRIPTOR lastFormat{};

    HWND window = nullptr;
    DWORD windowStyle = 0;
    DWORD windowExStyle = 0;
    int windowX = 0;  // the outer window's top-left corner on the screen
    int windowY = 0;
    int windowWidth = 0;
    int windowHeight = 0;
    HDC dc = nullptr;  // the one device context handed out and not yet released
    HWND focus = nullptr;
    HGLRC current = nullptr;
    int chosenFormat = 1;
    std::intptr_t nextHandle = 0x1000;

    POINT cursor{0, 0};
    int cursorCount = 0;

    bool counterAvailable = true;
    std::int64_t micros = 0;
    DWORD millisBase = 0;

    std::string moduleFileName;    // empty: GetModuleFileName fails
    bool currentDirectorySet = false;
    std::string currentDirectory;  // unless set, the process's own
};

State& state();

// Appends a call to the log and returns it for further details.
Call& record(const char* name, std::vector<std::int64_t> args = {});
bool failing(const char* name);
// A fresh fake handle value, distinct from all earlier ones.
template <typename H>
H newHandle() {
    return reinterpret_cast<H>(state().nextHandle += 0x10);
}
template <typename T>
std::int64_t asInt(T value) {
    if constexpr (std::is_pointer_v<T>)
        return static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(value));
    else
        return static_cast<std::int64_t>(value);
}

}  // namespace win32double
