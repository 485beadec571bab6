// Shared set-up of the camera tests: a fresh Win32 double with the cursor at a
// known start point, the GL recorder logging without a context, no keys down
// and the initial settings (pin point (400, 300)).
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>

#include "camera/camera.h"
#include "platform/double/win32_double.h"
#include "platform/gl/gl_recorder.h"
#include "state/key_state.h"
#include "state/settings.h"

constexpr int START_CURSOR_X = 123;
constexpr int START_CURSOR_Y = 45;
constexpr int PIN_X = 400;
constexpr int PIN_Y = 300;

class CameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        win32double::reset();
        win32double::moveCursor(START_CURSOR_X, START_CURSOR_Y);
        glrecorder::start();
        glrecorder::setForwarding(false);
        keyState = KeyState{};
        settings = Settings{};
    }
    void TearDown() override {
        glrecorder::setForwarding(true);
        glrecorder::stop();
        glrecorder::clear();
        keyState = KeyState{};
    }

    // Down at the frame, as the window procedure leaves a key held.
    static void hold(std::initializer_list<int> keys) {
        for (int key : keys) keyState.keys[key] = keyState.down[key] = 1;
    }
    static void release(std::initializer_list<int> keys) {
        for (int key : keys) keyState.keys[key] = keyState.down[key] = 0;
    }
    static void releaseAll() { keyState = KeyState{}; }

    // `frames` updates at a steady rate.
    static void run(Camera& camera, int frames, float framesPerSecond, int cameraMode) {
        for (int i = 0; i < frames; ++i) camera.update(framesPerSecond, cameraMode);
    }

    static bool cursorHidden() { return win32double::cursorDisplayCount() < 0; }
    static bool cursorAt(int x, int y) {
        POINT p = win32double::cursorPosition();
        return p.x == x && p.y == y;
    }
};

inline bool finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Component-wise |expected - actual| <= tolerance (0: exactly equal).
inline ::testing::AssertionResult vectorsNear(const Vector3& expected, const Vector3& actual, float tolerance) {
    if (std::fabs(expected.x - actual.x) <= tolerance && std::fabs(expected.y - actual.y) <= tolerance &&
        std::fabs(expected.z - actual.z) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "expected (" << expected.x << ", " << expected.y << ", " << expected.z
                                         << "), got (" << actual.x << ", " << actual.y << ", " << actual.z
                                         << "), tolerance " << tolerance;
}

#define EXPECT_VEC_NEAR(ex, ey, ez, v, tolerance) EXPECT_TRUE(vectorsNear(Vector3((ex), (ey), (ez)), (v), (tolerance)))
#define EXPECT_VEC_EQ(a, b) EXPECT_TRUE(vectorsNear((a), (b), 0.0f))
