#include "scene/frame_rate.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

void updateShownFrameRate(float framesPerSecond, float& accumulatedTime, float& countedFrames,
                          float& shownRate) {
    float frameTime = 1.0f / framesPerSecond;
    if (frameTime > 0.04f) {
        accumulatedTime = 0.0f;
        countedFrames = 0.0f;
        shownRate = 1.0f / frameTime;
        return;
    }
    accumulatedTime += frameTime;
    countedFrames += 1.0f;
    if (accumulatedTime > 0.2f) {
        shownRate = countedFrames / accumulatedTime;
        accumulatedTime = 0.0f;
        countedFrames = 0.0f;
    }
}

namespace {

// Removes the zeros that end the digits after a decimal point, keeping the
// point itself; `end` is one past the last digit.
char* trimZeros(char* begin, char* end) {
    char* point = static_cast<char*>(std::memchr(begin, '.', static_cast<std::size_t>(end - begin)));
    if (!point) return end;
    while (end > point + 1 && end[-1] == '0') --end;
    return end;
}

}  // namespace

void formatFrameRate(float value, char* out, std::size_t capacity) {
    if (capacity == 0) return;
    double v = value;
    if (!std::isfinite(v)) {
        std::snprintf(out, capacity, "%s", std::isnan(v) ? "nan" : (v < 0 ? "-inf" : "inf"));
        return;
    }
    if (v == 0.0) {
        std::snprintf(out, capacity, "0.");
        return;
    }
    // The decimal exponent after rounding to four digits decides the notation,
    // so 9999.7 (which rounds to 1.000e+04) is written with an exponent.
    char exponentForm[32];
    std::snprintf(exponentForm, sizeof exponentForm, "%#.3e", v);
    char* e = std::strchr(exponentForm, 'e');
    int exponent = e ? std::atoi(e + 1) : 0;
    char text[64];
    if (exponent >= -1 && exponent < 4) {
        int written = std::snprintf(text, sizeof text, "%#.*f", 3 - exponent, v);
        *trimZeros(text, text + written) = '\0';
    } else {
        char* end = trimZeros(exponentForm, e);
        std::size_t mantissa = static_cast<std::size_t>(end - exponentForm);
        std::memcpy(text, exponentForm, mantissa);
        std::strcpy(text + mantissa, e);
    }
    std::snprintf(out, capacity, "%s", text);
}
