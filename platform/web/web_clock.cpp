// The performance counter and the millisecond clock over performance.now.
//
// What it does: QueryPerformanceFrequency answers 1 000 000 counts per
// second and the counter is performance.now in microseconds (the browser
// rounds it to a few microseconds or more); timeGetTime counts milliseconds
// since the page started and wraps as a 32-bit number, like the Win32 one.
#include <emscripten.h>

#include <cstdint>

#include "platform/win32.h"

BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency) {
    if (!frequency) return FALSE;
    frequency->QuadPart = 1000000;
    return TRUE;
}

BOOL QueryPerformanceCounter(LARGE_INTEGER* count) {
    if (!count) return FALSE;
    count->QuadPart = static_cast<std::int64_t>(emscripten_get_now() * 1000.0);
    return TRUE;
}

DWORD timeGetTime() { return static_cast<DWORD>(static_cast<std::uint64_t>(emscripten_get_now())); }
