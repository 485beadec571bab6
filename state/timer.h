// Elapsed time in seconds, from the performance counter or, where that is
// missing, from the millisecond clock.
#pragma once

#include <cstdint>

#include "platform/win32.h"

class Timer {
public:
    Timer();
    // Seconds since construction or the last restart.
    float elapsedSeconds();
    void restart();

    std::int64_t frequency = 0;  // counts per second (1000 for the millisecond clock)
    float secondsPerTick = 0.0f;
    DWORD startMillis = 0;
    bool usePerformanceCounter = false;
    std::int64_t startCount = 0;
};
