// The performance counter and the millisecond clock over SDL2.
//
// What it does: QueryPerformanceFrequency/Counter are SDL's high-resolution
// counter; timeGetTime counts milliseconds (since SDL started, not since the
// system did) and wraps as a 32-bit number, like the Win32 one.
// What it lacks: timeBeginPeriod and the other WINMM timer calls.
#include "platform/sdl2/sdl2_state.h"

BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency) {
    if (!frequency) return FALSE;
    frequency->QuadPart = static_cast<std::int64_t>(SDL_GetPerformanceFrequency());
    return frequency->QuadPart > 0 ? TRUE : FALSE;
}

BOOL QueryPerformanceCounter(LARGE_INTEGER* count) {
    if (!count) return FALSE;
    count->QuadPart = static_cast<std::int64_t>(SDL_GetPerformanceCounter());
    return TRUE;
}

DWORD timeGetTime() { return static_cast<DWORD>(SDL_GetTicks64()); }
