// The Win32 double's cursor (position, display count) and clocks (performance
// counter at 1,000,000 counts per second, timeGetTime), both plain state that
// moves only when the program or the test moves it.
#include "platform/double/double_state.h"

namespace win32double {

void moveCursor(int x, int y) { state().cursor = POINT{x, y}; }
POINT cursorPosition() { return state().cursor; }
int cursorDisplayCount() { return state().cursorCount; }

void setPerformanceCounterAvailable(bool available) { state().counterAvailable = available; }

void advanceClock(double seconds) { state().micros += static_cast<std::int64_t>(seconds * 1e6 + 0.5); }

void setMilliseconds(DWORD value) {
    // Stores only the offset from the running clock, so timeGetTime answers value now and keeps
    // advancing. With 5000 ms elapsed and value 100, the unsigned difference wraps, and adding
    // 5000 back wraps it to 100 again.
    state().millisBase = value - static_cast<DWORD>(state().micros / 1000);
}

}  // namespace win32double

using namespace win32double;

int ShowCursor(BOOL show) {
    record("ShowCursor", {show});
    // The count has no bounds and the new value is returned, so a caller looping until it drops
    // below zero does finish.
    state().cursorCount += show ? 1 : -1;
    return state().cursorCount;
}

BOOL SetCursorPos(int x, int y) {
    record("SetCursorPos", {x, y});
    // The call is logged before the failure check, so a failed attempt still shows in the log
    // while the cursor stays put.
    if (failing("SetCursorPos")) return FALSE;
    state().cursor = POINT{x, y};
    return TRUE;
}

BOOL GetCursorPos(POINT* point) {
    record("GetCursorPos");
    if (failing("GetCursorPos")) return FALSE;
    *point = state().cursor;
    return TRUE;
}

HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR name) {
    record("LoadCursor", {asInt(instance), asInt(name)});
    if (failing("LoadCursor")) return nullptr;
    return reinterpret_cast<HCURSOR>(static_cast<std::intptr_t>(0x7F00));
}

BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency) {
    record("QueryPerformanceFrequency");
    bool available = state().counterAvailable && !failing("QueryPerformanceFrequency");
    frequency->QuadPart = available ? 1000000 : 0;
    return available ? TRUE : FALSE;
}

BOOL QueryPerformanceCounter(LARGE_INTEGER* count) {
    record("QueryPerformanceCounter");
    // While the counter is unavailable, && skips failing(), so a one-time failure stays pending
    // for a later call.
    bool available = state().counterAvailable && !failing("QueryPerformanceCounter");
    count->QuadPart = available ? state().micros : 0;
    return available ? TRUE : FALSE;
}

DWORD timeGetTime() {
    record("timeGetTime");
    return state().millisBase + static_cast<DWORD>(state().micros / 1000);
}
