#include "state/timer.h"

Timer::Timer() {
    LARGE_INTEGER counts{};
    // A frequency of zero would make every reading infinite; treat it as no
    // counter at all.
    if (QueryPerformanceFrequency(&counts) && counts.QuadPart > 0) {
        frequency = counts.QuadPart;
        usePerformanceCounter = true;
        secondsPerTick = static_cast<float>(1.0 / static_cast<double>(frequency));
    } else {
        frequency = 1000;
        secondsPerTick = 0.001f;
    }
    restart();
}

float Timer::elapsedSeconds() {
    if (usePerformanceCounter) {
        LARGE_INTEGER now{};
        QueryPerformanceCounter(&now);
        return static_cast<float>(now.QuadPart - startCount) * secondsPerTick;
    }
    // Unsigned difference: right across a wrap of the millisecond counter.
    DWORD elapsed = timeGetTime() - startMillis;
    return static_cast<float>(elapsed) * secondsPerTick;
}

void Timer::restart() {
    if (usePerformanceCounter) {
        LARGE_INTEGER now{};
        QueryPerformanceCounter(&now);
        startCount = now.QuadPart;
    } else {
        startMillis = timeGetTime();
    }
}
