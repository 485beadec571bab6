#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "scene/frame_rate.h"

namespace {

std::string format(float value) {
    char text[116];
    formatFrameRate(value, text, sizeof text);
    return text;
}

}  // namespace

TEST(FrameRateText, FixedPointBetweenATenthAndTenThousand) {
    struct Case {
        float value;
        const char* text;
    } cases[] = {
        {60.0f, "60."},        {59.94f, "59.94"},   {123.456f, "123.5"}, {200.0f, "200."},
        {0.1f, "0.1"},         {0.25f, "0.25"},     {1.0f, "1."},        {9.99949f, "9.999"},
        {9999.4f, "9999."},    {1234.4f, "1234."},  {100.04f, "100."},   {0.099996f, "0.1"},
        {25.0f, "25."},        {1000.0f, "1000."},  {33.333f, "33.33"},  {0.12345f, "0.1235"},
    };
    for (const Case& c : cases) EXPECT_EQ(format(c.value), c.text) << "value " << c.value;
}

// Outside 0.1 ... 10000 the text carries an exponent, keeps four significant
// digits (trailing zeros of the mantissa removed, the point kept) and reads
// back as the value rounded to those digits.
TEST(FrameRateText, ExponentOutsideTheFixedRange) {
    struct Case {
        float value;
        const char* text;
    } cases[] = {
        {12346.0f, "1.235e+04"}, {9999.7f, "1.e+04"},  {10000.0f, "1.e+04"}, {250000.0f, "2.5e+05"},
        {0.05f, "5.e-02"},       {0.0999f, "9.99e-02"}, {0.00012346f, "1.235e-04"},
    };
    for (const Case& c : cases) {
        std::string text = format(c.value);
        EXPECT_EQ(text, c.text) << "value " << c.value;
        double back = std::strtod(text.c_str(), nullptr);
        EXPECT_NEAR(back, c.value, std::fabs(c.value) * 5e-4) << text;
    }
}

TEST(FrameRateText, NeverOverrunsTheBuffer) {
    char text[6];
    std::memset(text, 'x', sizeof text);
    formatFrameRate(123.456f, text, 4);
    EXPECT_STREQ(text, "123");
    EXPECT_EQ(text[4], 'x');
    formatFrameRate(1e30f, text, sizeof text);
    EXPECT_EQ(std::strlen(text), 5u);
}

// The shown rate follows every frame slower than 0.04 s and otherwise is the
// mean over the frames that first add up to more than 0.2 s.
TEST(FrameRateAverage, FollowsSlowFramesAndAveragesFastOnes) {
    struct Step {
        float frameTime;   // seconds the frame took (0: an infinite rate)
        float shown;       // expected shown rate after it
        float time;        // expected accumulated time
        float frames;      // expected counted frames
    };
    const float fast = 1.0f / 64.0f;  // exact in binary; 13 of them pass 0.2 s
    Step steps[] = {
        {0.05f, 20.0f, 0.0f, 0.0f},                // slow: shown at once
        {fast, 20.0f, fast, 1.0f},                 // fast: summed, shown value kept
        {fast, 20.0f, 2 * fast, 2.0f},
        {0.1f, 10.0f, 0.0f, 0.0f},                 // a slow frame starts afresh
        {0.0f, 10.0f, 0.0f, 1.0f},                 // a zero frame time counts with no time
    };
    float time = 0, frames = 0, shown = 0;
    for (const Step& s : steps) {
        float fps = 1.0f / s.frameTime;
        updateShownFrameRate(fps, time, frames, shown);
        EXPECT_FLOAT_EQ(shown, s.shown) << "frame time " << s.frameTime;
        EXPECT_FLOAT_EQ(time, s.time);
        EXPECT_FLOAT_EQ(frames, s.frames);
    }
    // Twelve more fast frames: 13 of 1/64 s plus the zero one pass 0.2 s.
    for (int i = 0; i < 12; ++i) {
        updateShownFrameRate(64.0f, time, frames, shown);
        EXPECT_FLOAT_EQ(shown, 10.0f) << "frame " << i;
    }
    updateShownFrameRate(64.0f, time, frames, shown);
    EXPECT_FLOAT_EQ(shown, 14.0f / (13.0f * fast)) << "14 frames in 13/64 s";
    EXPECT_EQ(time, 0.0f);
    EXPECT_EQ(frames, 0.0f);
}

TEST(FrameRateAverage, SteadyRateUpdatesTheShownValueAboutFiveTimesASecond) {
    float time = 0, frames = 0, shown = 0;
    int updates = 0;
    for (int i = 0; i < 100; ++i) {  // one second at 100 frames per second
        updateShownFrameRate(100.0f, time, frames, shown);
        if (frames == 0.0f) ++updates;
    }
    EXPECT_GE(updates, 4);
    EXPECT_LE(updates, 5);
    EXPECT_NEAR(shown, 100.0f, 0.01f);
}
