// The frame rate shown in the status line: how it is averaged and how it is
// written.
#pragma once

#include <cstddef>

// Takes the rate of the frame just ending. A slow frame (longer than 0.04 s)
// is shown at once and starts the average afresh; faster frames are summed
// until they cover more than 0.2 s, and then their mean rate is shown.
void updateShownFrameRate(float framesPerSecond, float& accumulatedTime, float& countedFrames,
                          float& shownRate);

// Four significant digits: fixed-point from 0.1 up to below 10000 with the
// trailing zeros after the point removed and the point kept ("60.", "59.94",
// "123.5"), exponent notation outside that range ("1.235e+04", "5.e-02").
// Never writes more than `capacity` bytes, terminator included.
void formatFrameRate(float value, char* out, std::size_t capacity);
