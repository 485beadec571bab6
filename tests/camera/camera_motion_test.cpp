// Keyboard motion of update: speeds per second at any frame rate, cancelling
// pairs, the three rotation models, the orbit distance, reset during motion,
// and frame rates that are not usable.
#include <limits>

#include "tests/camera/camera_fixture.h"

namespace {

// Checks how a camera answers held keys: a test writes the shared key table, runs a counted number
// of updates and compares the pose with one worked out by hand. The reset pose has the eye at (0,
// 0, 10) looking along -Z, +Y up, the centre at the origin and distance 3. Expected values rest on
// 5 units and 1.5 radians per second, so the number of frames and their rate fix the result. Keys
// stay down across updates until a test releases them.
class CameraMotion : public CameraTest {
protected:
    void SetUp() override {
        CameraTest::SetUp();
        // Built here and not as a plain member, because a member would be constructed before
        // SetUp: the camera hides the cursor and notes its place when constructed, and the reset
        // of the Win32 double must come before that.
        camera_ = new Camera;
        camera_->reset();
    }
    void TearDown() override {
        delete camera_;
        CameraTest::TearDown();
    }
    Camera& camera() { return *camera_; }

    // Holds the keys for one second at the given rate, then lets go.
    void holdForOneSecond(std::initializer_list<int> keys, float framesPerSecond, int cameraMode) {
        hold(keys);
        // The cast drops any fraction, so the time is one second just for whole rates: 144 gives
        // 144 frames, while 0.5 would give none.
        run(camera(), static_cast<int>(framesPerSecond), framesPerSecond, cameraMode);
        releaseAll();
    }

private:
    Camera* camera_ = nullptr;
};

const float RATES[] = {20.0f, 60.0f, 144.0f, 1000.0f};

TEST_F(CameraMotion, OneSecondOfWMovesFiveUnitsAtAnyRate) {
    struct Case {
        int cameraMode;
        bool slow;
    };
    const Case cases[] = {{1, false}, {3, false}, {257, false}, {259, false}, {1, true}, {259, true}};
    for (const Case& c : cases) {
        for (float rate : RATES) {
            SCOPED_TRACE(testing::Message() << "mode " << c.cameraMode << (c.slow ? " slow" : "") << " at "
                                            << rate);
            camera().reset();
            if (c.slow) hold({VK_SHIFT});
            holdForOneSecond({'W'}, rate, c.cameraMode);
            // Shift divides the speed by five. In orbit W moves the centre and the eye follows at
            // distance 3, so a full second leaves the centre at z = -5 and the eye at 3 - 5 = -2.
            // Without the orbit bit the eye goes from 10 to 5.
            const float units = c.slow ? 1.0f : 5.0f;
            if (c.cameraMode & ORBIT_BIT) {
                EXPECT_VEC_NEAR(0, 0, -units, camera().center, 2e-3f);
                EXPECT_VEC_NEAR(0, 0, 3 - units, camera().position, 2e-3f);
            } else {
                EXPECT_VEC_NEAR(0, 0, 10 - units, camera().position, 2e-3f);
                EXPECT_VEC_EQ(Vector3(0, 0, 0), camera().center);
            }
            EXPECT_VEC_EQ(Vector3(0, 0, -1), camera().forward);
        }
    }
}

TEST_F(CameraMotion, MovementKeysMoveAlongTheCameraAxes) {
    // Turned and tilted first, so that the axes are not the world's.
    holdForOneSecond({VK_LEFT}, 60.0f, 1);
    hold({VK_PRIOR});
    run(camera(), 12, 60.0f, 1);
    releaseAll();
    const Vector3 f = camera().forward, r = camera().right, u = camera().up;
    // Makes sure the axes really left the world's: the left arrow turned 1.5 radians and 12 frames
    // of Page Up add 0.3, so forward.y = sin(0.3) = 0.296 and forward.x = -sin(1.5) * cos(0.3) =
    // -0.953.
    ASSERT_GT(f.y, 0.2f);
    ASSERT_LT(f.x, -0.9f);

    struct Case {
        int key;
        Vector3 axis;
        float sign;
    };
    const Case cases[] = {{'W', f, 1}, {'S', f, -1}, {'D', r, 1}, {'A', r, -1}, {VK_HOME, u, 1},
                          {VK_END, u, -1}, {VK_INSERT, r, 1}, {VK_DELETE, r, -1}, {VK_UP, f, 1},
                          {VK_DOWN, f, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        camera().position.set(1, 2, 3);
        holdForOneSecond({c.key}, 50.0f, 1);
        EXPECT_VEC_NEAR(1 + 5 * c.sign * c.axis.x, 2 + 5 * c.sign * c.axis.y, 3 + 5 * c.sign * c.axis.z,
                        camera().position, 2e-3f);
    }
}

TEST_F(CameraMotion, OneSecondOfTheLeftArrowTurnsOneAndAHalfRadians) {
    const int modes[] = {1, 2, 3, 257, 258, 259};
    for (int mode : modes) {
        for (float rate : RATES) {
            SCOPED_TRACE(testing::Message() << "mode " << mode << " at " << rate);
            camera().reset();
            holdForOneSecond({VK_LEFT}, rate, mode);
            EXPECT_VEC_NEAR(-std::sin(1.5f), 0, -std::cos(1.5f), camera().forward, 1e-3f);
            EXPECT_VEC_NEAR(std::cos(1.5f), 0, -std::sin(1.5f), camera().right, 1e-3f);
            EXPECT_VEC_NEAR(0, 1, 0, camera().up, 1e-6f);
        }
    }
    camera().reset();
    hold({VK_SHIFT});
    holdForOneSecond({VK_RIGHT}, 60.0f, 1);
    EXPECT_VEC_NEAR(std::sin(0.3f), 0, -std::cos(0.3f), camera().forward, 1e-4f) << "slow turns 0.3 rad/s";
}

TEST_F(CameraMotion, PartnerKeysCancel) {
    struct Pair {
        int a, b;
    };
    const Pair pairs[] = {{'W', 'S'},          {'D', 'A'},       {VK_HOME, VK_END},   {'E', 'Q'},
                          {VK_LEFT, VK_RIGHT}, {VK_PRIOR, VK_NEXT}, {VK_ADD, VK_SUBTRACT}, {VK_UP, VK_DOWN},
                          {VK_INSERT, VK_DELETE}};
    const int modes[] = {1, 259};
    for (int mode : modes) {
        // The pose after the same frames without keys: the reference.
        camera().reset();
        // An oblique pair that is still of unit length and square: 0.48 - 0.48 = 0. Axis-aligned
        // vectors would make many products zero and could hide rounding left by a turn and its
        // undoing.
        camera().forward.set(0.6f, 0.0f, -0.8f);
        camera().right.set(0.8f, 0.0f, 0.6f);
        run(camera(), 30, 60.0f, mode);
        const Vector3 position = camera().position, forward = camera().forward, up = camera().up,
                      right = camera().right;
        for (const Pair& p : pairs) {
            SCOPED_TRACE(testing::Message() << "mode " << mode << " keys " << p.a << "+" << p.b);
            camera().reset();
            camera().forward.set(0.6f, 0.0f, -0.8f);
            camera().right.set(0.8f, 0.0f, 0.6f);
            // Gives 30 frames, as many as the reference run, so rounding that an update itself may
            // add is equal in both. The comparisons are exact, so opposite keys have to cancel
            // before they reach the pose; turning left and then back could leave a last-digit
            // difference.
            holdForOneSecond({p.a, p.b}, 30.0f, mode);
            EXPECT_VEC_EQ(position, camera().position);
            EXPECT_VEC_EQ(forward, camera().forward);
            EXPECT_VEC_EQ(up, camera().up);
            EXPECT_VEC_EQ(right, camera().right);
            EXPECT_EQ(3.0f, camera().distance);
        }
    }
}

TEST_F(CameraMotion, WalkLookUpStopsExactlyAtThePole) {
    for (int mode : {1, 257}) {
        SCOPED_TRACE(mode);
        camera().reset();
        hold({VK_PRIOR});
        run(camera(), 120, 60.0f, mode);  // 3 radians' worth
        // Each frame adds 0.025 radians, so the pole at 1.571 lies between frames 62 and 63 and
        // the last step has to be cut short. The exact comparison rules out a forward that merely
        // comes close.
        EXPECT_VEC_EQ(Vector3(0, 1, 0), camera().forward);
        EXPECT_NEAR(0.0f, camera().up.y, 1e-6f) << "up is horizontal";
        EXPECT_VEC_NEAR(0, 0, 1, camera().up, 1e-6f);
        EXPECT_VEC_EQ(Vector3(1, 0, 0), camera().right);

        // A vertical forward has no heading of its own; up, now along +Z, is what keeps it. If it
        // drifted while the key is still held, Page Down would leave the pole in another
        // direction.
        const Vector3 up = camera().up;
        run(camera(), 60, 60.0f, mode);
        EXPECT_VEC_EQ(Vector3(0, 1, 0), camera().forward);
        EXPECT_VEC_EQ(up, camera().up);
        releaseAll();

        // Page Down turns the view down again from the pole.
        hold({VK_NEXT});
        run(camera(), 30, 60.0f, mode);  // 0.75 radians
        releaseAll();
        EXPECT_VEC_NEAR(0, std::cos(0.75f), -std::sin(0.75f), camera().forward, 1e-4f);
        EXPECT_VEC_NEAR(0, std::sin(0.75f), std::cos(0.75f), camera().up, 1e-4f);

        // Straight down likewise.
        hold({VK_NEXT});
        run(camera(), 200, 60.0f, mode);
        releaseAll();
        EXPECT_VEC_EQ(Vector3(0, -1, 0), camera().forward);
        EXPECT_NEAR(0.0f, camera().up.y, 1e-5f);
    }
}

// A pitch so large that it would pass its pole (a fast flick of the mouse, or
// one slow frame) stops at that pole: the one the pitch's sign turns toward,
// never the opposite one, also where the trial turn ends below the horizon or
// back on the near side.
TEST_F(CameraMotion, WalkLargePitchStopsAtThePoleOfItsSign) {
    const float PI_F = 3.14159265f;
    struct Case {
        const char* what;
        float elevation;  // of forward before the pitch, radians above the horizon
        float pitch;
        float pole;  // the y of forward afterwards
    } cases[] = {
        {"just over half a turn up", 0.0f, 3.2f, 1.0f},
        {"just over half a turn down", 0.0f, -3.2f, -1.0f},
        {"almost a whole turn up", 0.0f, 2.0f * PI_F - 0.1f, 1.0f},
        {"almost a whole turn down", 0.0f, -(2.0f * PI_F - 0.1f), -1.0f},
        {"more than a whole turn up", 0.0f, 7.0f, 1.0f},
        {"up from looking up, ending below the horizon behind", 1.05f, 2.6f, 1.0f},
        {"down from looking down, ending above the horizon behind", -1.05f, -2.6f, -1.0f},
        {"down from looking up, over the bottom", 0.5f, -4.0f, -1.0f},
        {"up from looking down", -0.4f, 2.5f, 1.0f},
        {"just short of the pole goes on turning", 0.0f, 1.5f, std::sin(1.5f)},
    };
    // The sign of forward.y after an unchecked turn does not tell the pole: 1.05 + 2.6 = 3.65
    // radians has a sine of -0.49 though the turn went up, and 7.0 passes a whole circle to end at
    // 0.72 on the near side. Both must give +1.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        camera().forward.set(0.0f, std::sin(c.elevation), -std::cos(c.elevation));
        camera().up.set(0.0f, std::cos(c.elevation), std::sin(c.elevation));
        camera().right.set(1.0f, 0.0f, 0.0f);
        camera().rotateWalk(c.pitch, 0.0f, 0.0f);
        EXPECT_NEAR(camera().forward.y, c.pole, 1e-5f);
        EXPECT_NEAR(dot(camera().forward, camera().up), 0.0f, 1e-5f) << "up stays square to forward";
        EXPECT_VEC_EQ(Vector3(1, 0, 0), camera().right);
        if (std::fabs(c.pole) == 1.0f) {
            // At the top up points backward (+Z), at the bottom forward (-Z).
            EXPECT_VEC_NEAR(0, 0, c.pole, camera().up, 1e-5f);
        }
    }
}

// The same through the mouse in q3 mode: a flick of 630 pixels up or down in
// one frame is a pitch of 3.15 radians.
TEST_F(CameraMotion, FastMouseFlickStopsAtThePoleItTurnsToward) {
    for (int direction : {-1, 1}) {
        SCOPED_TRACE(direction);
        camera().reset();
        win32double::moveCursor(PIN_X, PIN_Y - direction * 630);
        camera().update(60.0f, 1);
        EXPECT_VEC_EQ(Vector3(0, static_cast<float>(direction), 0), camera().forward);
        EXPECT_TRUE(cursorAt(PIN_X, PIN_Y));
    }
}

TEST_F(CameraMotion, WalkPoleStopKeepsTheYawFromTheTurn) {
    // Turned and looking up at once: the stop at the pole keeps right level.
    hold({VK_PRIOR, VK_LEFT});
    run(camera(), 120, 60.0f, 1);
    releaseAll();
    EXPECT_VEC_EQ(Vector3(0, 1, 0), camera().forward);
    EXPECT_EQ(0.0f, camera().right.y);
    EXPECT_NEAR(0.0f, dot(camera().up, camera().right), 1e-5f);
    EXPECT_NEAR(0.0f, camera().up.y, 1e-5f);
}

TEST_F(CameraMotion, Walk2TurnsOverTheTop) {
    // Unlike 257, 258 does not stop at the pole: 1.5 + 0.75 = 2.25 radians pass 1.571, and forward
    // ends near (0, 0.778, 0.628).
    holdForOneSecond({VK_PRIOR}, 60.0f, 258);
    hold({VK_PRIOR});
    run(camera(), 30, 60.0f, 258);  // 2.25 radians in all
    releaseAll();
    EXPECT_VEC_NEAR(0, std::sin(2.25f), -std::cos(2.25f), camera().forward, 1e-3f);
    EXPECT_GT(camera().forward.z, 0.0f) << "looking backwards over the top";
    EXPECT_LT(camera().up.y, 0.0f) << "upside down";
    EXPECT_VEC_NEAR(1, 0, 0, camera().right, 1e-6f);
}

TEST_F(CameraMotion, RollKeysActOnlyInTheFlyModel) {
    struct Case {
        int cameraMode;
        bool rolls;
    };
    // 0 and 7 are none of the three models. 7 also has both bits of 3 set, so testing those bits
    // alone would let it roll.
    const Case cases[] = {{1, false}, {2, false}, {257, false}, {258, false}, {0, false},
                          {7, false}, {3, true},  {259, true}};
    for (const Case& c : cases) {
        for (int key : {'E', 'Q'}) {
            SCOPED_TRACE(testing::Message() << "mode " << c.cameraMode << " key " << char(key));
            camera().reset();
            holdForOneSecond({key}, 60.0f, c.cameraMode);
            const float angle = c.rolls ? (key == 'E' ? 1.5f : -1.5f) : 0.0f;
            // A roll to the right turns right toward -Y.
            EXPECT_VEC_NEAR(std::cos(angle), -std::sin(angle), 0, camera().right, 1e-3f);
            EXPECT_VEC_NEAR(std::sin(angle), std::cos(angle), 0, camera().up, 1e-3f);
            EXPECT_VEC_NEAR(0, 0, -1, camera().forward, 1e-6f);
        }
    }
}

TEST_F(CameraMotion, FlyTurnsAboutTheCameraAxes) {
    // Rolled a quarter to the right, a turn to the left swings forward
    // toward the camera's own left, which is now world +Y.
    camera().reset();
    hold({'E'});
    // At 1.5 radians per second, a rate of 1.5 / (pi / 2) = 0.955 makes a single frame worth a
    // quarter turn. A rate below one frame per second is thus still usable.
    run(camera(), 1, 0.3f * 5.0f / (3.14159265f / 2), 3);  // one frame of a quarter turn
    releaseAll();
    EXPECT_VEC_NEAR(0, -1, 0, camera().right, 1e-5f);
    holdForOneSecond({VK_LEFT}, 60.0f, 3);
    // After the roll the camera's up lies along +X, and the turn is about that axis. A turn about
    // world +Y would have given forward an x part and left its y at 0.
    EXPECT_VEC_NEAR(0, std::sin(1.5f), -std::cos(1.5f), camera().forward, 1e-3f);
}

TEST_F(CameraMotion, DistanceKeysOnlyWithTheOrbitBitAndNeverBelowZero) {
    holdForOneSecond({VK_SUBTRACT}, 60.0f, 257);
    EXPECT_EQ(0.0f, camera().distance);
    EXPECT_VEC_EQ(camera().center, camera().position);
    holdForOneSecond({VK_SUBTRACT}, 60.0f, 257);
    EXPECT_EQ(0.0f, camera().distance);

    // Distance 3 is used up after 0.6 seconds. Growing to 5 from there shows that nothing below
    // zero was stored: unclamped, the two runs would have left -7 and this one would end at -2.
    holdForOneSecond({VK_ADD}, 50.0f, 259);
    EXPECT_NEAR(5.0f, camera().distance, 1e-4f);
    EXPECT_VEC_NEAR(0, 0, 5, camera().position, 1e-4f);

    for (int key : {VK_ADD, VK_SUBTRACT}) {
        camera().reset();
        holdForOneSecond({key}, 60.0f, 1);
        EXPECT_EQ(3.0f, camera().distance) << key;
        EXPECT_VEC_EQ(Vector3(0, 0, 10), camera().position);
    }
}

TEST_F(CameraMotion, ResetHeldWithWShowsTheResetPoseOneStepOn) {
    struct Case {
        int cameraMode;
        float z;
    };
    const Case cases[] = {{1, 10}, {3, 10}, {257, 3}, {259, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cameraMode);
        camera().reset();
        holdForOneSecond({VK_LEFT, VK_PRIOR, 'D'}, 30.0f, c.cameraMode);  // somewhere else first
        hold({'R', 'W'});
        for (int frame = 0; frame < 5; ++frame) {
            camera().update(25.0f, c.cameraMode);
            // W moves 5 / 25 = 0.2 units per frame. Staying 0.2 from the start on all five frames
            // shows the order inside one update: reset first, then the motion of that same frame.
            // The other order would show the reset pose itself.
            EXPECT_VEC_NEAR(0, 0, c.z - 0.2f, camera().position, 1e-6f);
            EXPECT_VEC_EQ(Vector3(0, 0, -1), camera().forward);
        }
        releaseAll();
    }
}

TEST_F(CameraMotion, BehaviourOptions) {
    // Looking up a little, so that forward has a vertical part.
    auto tilt = [this] {
        camera().reset();
        hold({VK_PRIOR});
        run(camera(), 10, 50.0f, 1);  // 0.3 radians up
        releaseAll();
    };

    tilt();
    camera().forwardFollowsPitch = false;
    holdForOneSecond({'W'}, 50.0f, 1);
    // Forward loses its vertical part but is not stretched back to unit length, so W covers 5 *
    // cos(0.3) = 4.78 units, not 5.
    EXPECT_VEC_NEAR(0, 0, 10 - 5 * std::cos(0.3f), camera().position, 2e-3f) << "W keeps the eye's height";
    camera().forwardFollowsPitch = true;

    tilt();
    holdForOneSecond({'W'}, 50.0f, 1);
    EXPECT_VEC_NEAR(0, 5 * std::sin(0.3f), 10 - 5 * std::cos(0.3f), camera().position, 2e-3f);

    camera().reset();
    camera().centerLocked = true;
    holdForOneSecond({'W', 'D'}, 50.0f, 257);
    EXPECT_VEC_EQ(Vector3(0, 0, 0), camera().center);
    EXPECT_VEC_EQ(Vector3(0, 0, 3), camera().position);
    holdForOneSecond({'W'}, 50.0f, 1);
    EXPECT_VEC_NEAR(0, 0, -2, camera().position, 2e-3f) << "without the orbit bit the lock does nothing";
    camera().centerLocked = false;

    camera().reset();
    camera().forwardChangesDistance = true;
    holdForOneSecond({'S'}, 50.0f, 257);
    EXPECT_NEAR(8.0f, camera().distance, 1e-3f);
    EXPECT_VEC_EQ(Vector3(0, 0, 0), camera().center);
    // S brought the distance to 3 + 5 = 8, and two seconds of W could take off 10, so it has to
    // stop at zero with the eye on the centre.
    holdForOneSecond({'W'}, 25.0f, 259);
    holdForOneSecond({'W'}, 25.0f, 259);
    EXPECT_EQ(0.0f, camera().distance);
    EXPECT_VEC_EQ(Vector3(0, 0, 0), camera().position);
}

TEST_F(CameraMotion, UnusableFrameRateMovesNothingFromTheKeyboard) {
    // The smallest denormal is positive and finite, but 5 divided by it overflows to infinity, so
    // asking for a rate above zero is not enough. NaN is not caught by a test for <= 0 either,
    // since that comparison is false for it.
    const float rates[] = {0.0f,
                           -0.0f,
                           -60.0f,
                           std::numeric_limits<float>::quiet_NaN(),
                           std::numeric_limits<float>::infinity(),
                           -std::numeric_limits<float>::infinity(),
                           std::numeric_limits<float>::denorm_min()};
    for (int mode : {1, 3, 257, 259}) {
        for (float rate : rates) {
            SCOPED_TRACE(testing::Message() << "mode " << mode << " rate " << rate);
            camera().reset();
            // One frame at a good rate without keys comes first: in orbit it brings the eye from z
            // = 10 to 3, which would otherwise count as motion under the bad rate.
            run(camera(), 1, 60.0f, mode);
            const Vector3 position = camera().position;
            hold({'W', 'D', VK_HOME, VK_LEFT, VK_PRIOR, 'E', VK_ADD});
            run(camera(), 3, rate, mode);
            releaseAll();
            EXPECT_VEC_EQ(position, camera().position);
            EXPECT_VEC_EQ(Vector3(0, 0, -1), camera().forward);
            EXPECT_VEC_EQ(Vector3(0, 1, 0), camera().up);
            EXPECT_EQ(3.0f, camera().distance);
            EXPECT_TRUE(finite(camera().center));
        }
    }
}

}  // namespace
