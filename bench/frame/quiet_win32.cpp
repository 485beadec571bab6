// The few Win32 calls a Scene makes, answered without any record keeping.
//
// The test double logs every call (which allocates), so a harness that counts
// the program's heap allocations per frame cannot sit on it. Here the clock is
// the real monotonic clock, the cursor a plain point and message boxes are
// printed.
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "platform/gl/gl_api.h"
#include "platform/plain_line.h"
#include "platform/win32.h"

namespace {

POINT cursor{0, 0};
int cursorCount = 0;

}  // namespace

void writePlainLine(const char* text) { std::fprintf(stderr, "%s\n", text ? text : ""); }

int MessageBoxA(HWND, LPCSTR text, LPCSTR caption, UINT) {
    std::fprintf(stderr, "message box \"%s\": %s\n", caption ? caption : "", text ? text : "");
    return IDOK;
}

int ShowCursor(BOOL show) { return cursorCount += show ? 1 : -1; }

BOOL SetCursorPos(int x, int y) {
    cursor = POINT{x, y};
    return TRUE;
}

BOOL GetCursorPos(POINT* point) {
    *point = cursor;
    return TRUE;
}

BOOL GetClientRect(HWND, RECT*) { return FALSE; }

BOOL ClientToScreen(HWND, POINT*) { return FALSE; }

BOOL SwapBuffers(HDC) {
    beforeSwapBuffers();
    return TRUE;
}

PROC wglGetProcAddress(LPCSTR name) { return reinterpret_cast<PROC>(glTableEntry(name)); }

BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency) {
    frequency->QuadPart = 1000000000;
    return TRUE;
}

BOOL QueryPerformanceCounter(LARGE_INTEGER* count) {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    count->QuadPart = static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
    return TRUE;
}

DWORD timeGetTime() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<DWORD>(now.tv_sec * 1000 + now.tv_nsec / 1000000);
}

// The program's path is not known here; the current directory is the real one.
DWORD GetModuleFileNameA(HMODULE, LPSTR, DWORD) { return 0; }

DWORD GetCurrentDirectoryA(DWORD size, LPSTR buffer) {
    if (!getcwd(buffer, size)) return 0;
    return static_cast<DWORD>(std::strlen(buffer));
}
