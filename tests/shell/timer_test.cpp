// The frame timer on the performance counter and on the millisecond clock,
// across a wrap of the latter.
#include "state/timer.h"
#include "tests/shell/shell_fixture.h"

namespace {

using TimerTest = ShellTest;

TEST_F(TimerTest, PerformanceCounterMeasuresFromStartAndRestart) {
    win32double::advanceClock(12.0);  // the counter does not start at zero
    Timer timer;
    EXPECT_TRUE(timer.usePerformanceCounter);
    LARGE_INTEGER frequency{};
    QueryPerformanceFrequency(&frequency);
    EXPECT_EQ(timer.frequency, frequency.QuadPart);
    EXPECT_FLOAT_EQ(timer.secondsPerTick, static_cast<float>(1.0 / static_cast<double>(frequency.QuadPart)));
    EXPECT_EQ(timer.startMillis, 0u);
    // No clock time passes in the double between construction and this reading, so exact equality
    // with zero holds.
    EXPECT_EQ(timer.elapsedSeconds(), 0.0f);

    win32double::advanceClock(0.25);
    EXPECT_FLOAT_EQ(timer.elapsedSeconds(), 0.25f);
    win32double::advanceClock(0.5);
    // The time runs from the start and not from the last reading: 0.25 + 0.5 = 0.75.
    EXPECT_FLOAT_EQ(timer.elapsedSeconds(), 0.75f);
    timer.restart();
    EXPECT_EQ(timer.elapsedSeconds(), 0.0f);
    win32double::advanceClock(0.125);
    EXPECT_FLOAT_EQ(timer.elapsedSeconds(), 0.125f);
}

TEST_F(TimerTest, MillisecondFallbackAcrossTheWrap) {
    struct Case {
        // The second row starts 256 ms before the 32-bit clock wraps. 300 ms later the clock shows
        // 44, and 44 minus the start, taken unsigned, is again 300. The third row wraps within a
        // single millisecond.
        DWORD start;
        double step;
    } cases[] = {{1000u, 0.3}, {0xFFFFFF00u, 0.3}, {0xFFFFFFFFu, 0.001}, {0u, 0.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        // Called by hand so that every row gets a fresh double. The clock has to be set before the
        // Timer exists, because its constructor picks the source and the start.
        SetUp();
        win32double::setPerformanceCounterAvailable(false);
        win32double::setMilliseconds(c.start);
        Timer timer;
        EXPECT_FALSE(timer.usePerformanceCounter);
        EXPECT_EQ(timer.frequency, 1000);
        EXPECT_EQ(timer.secondsPerTick, 0.001f);
        EXPECT_EQ(timer.startMillis, c.start);
        EXPECT_EQ(timer.startCount, 0);

        win32double::advanceClock(c.step);
        // Adding 0.5 before the cut to whole milliseconds keeps a product just below 300 from
        // becoming 299.
        float expected = static_cast<float>(static_cast<DWORD>(c.step * 1000 + 0.5)) * 0.001f;
        EXPECT_FLOAT_EQ(timer.elapsedSeconds(), expected);
        // Two readings within one millisecond: no time at all.
        timer.restart();
        win32double::advanceClock(0.0004);
        EXPECT_EQ(timer.elapsedSeconds(), 0.0f);
    }
}

}  // namespace
