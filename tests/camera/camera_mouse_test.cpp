// The mouse modes: q3 turning with the cursor pinned, 3ds drags and the
// wheel, and the cursor's position and display count along every path
// between the modes.
#include <limits>
#include <vector>

#include "tests/camera/camera_fixture.h"

namespace {

using CameraMouse = CameraTest;

// Drives the camera with a scripted cursor and button state and checks both the pose and what
// happens to the cursor. In q3 mode an update takes the cursor's offset from the pin point, turns
// by 0.005 radians per pixel and puts the cursor back. In 3ds mode cursor motion counts during a
// drag, measured from where the drag began. The cursor's place and display count outlive a camera,
// so hiding and showing have to pair up over mode changes and destruction.
TEST_F(CameraMouse, Q3CursorTurnsAndIsPinnedAfterEveryUpdate) {
    struct Motion {
        int dx, dy;
    };
    const Motion motions[] = {{10, 5}, {-3, 15}, {50, 20}, {43, 0}};  // 100 right, 40 down
    for (bool invert : {false, true}) {
        // A rate of 0 or NaN turns as far as 300 does, because the distance the mouse travelled
        // already is the motion and is not scaled by frame time.
        for (float rate : {30.0f, 300.0f, 0.0f, std::numeric_limits<float>::quiet_NaN()}) {
            SCOPED_TRACE(testing::Message() << (invert ? "inverted" : "plain") << " at " << rate);
            Camera camera;
            camera.invertMouseX = invert;
            camera.reset();
            for (const Motion& m : motions) {
                win32double::moveCursor(PIN_X + m.dx, PIN_Y + m.dy);
                camera.update(rate, 1);
                EXPECT_TRUE(cursorAt(PIN_X, PIN_Y));
            }
            // 100 pixels right turn 0.5 radians right, 40 down look 0.2 down.
            const float yaw = invert ? 0.5f : -0.5f, pitch = -0.2f;
            EXPECT_VEC_NEAR(-std::sin(yaw) * std::cos(pitch), std::sin(pitch), -std::cos(yaw) * std::cos(pitch),
                            camera.forward, 1e-4f);
            EXPECT_VEC_EQ(Vector3(0, 0, 10), camera.position);
        }
    }
}

TEST_F(CameraMouse, Q3CursorAddsToTheTurnKeys) {
    Camera camera;
    camera.reset();
    hold({VK_LEFT});
    for (int frame = 0; frame < 60; ++frame) {
        // The key's share is 1.5 / 60 = 0.025 radians per frame, so the two cancel; if either were
        // lost, the view would be 1.5 radians off after 60 frames.
        win32double::moveCursor(PIN_X + 5, PIN_Y);  // 0.025 rad right, as the key turns left
        camera.update(60.0f, 3);
    }
    EXPECT_VEC_NEAR(0, 0, -1, camera.forward, 1e-5f);
}

TEST_F(CameraMouse, Q3ToThreeDsPutsTheCursorWhereQ3Began) {
    Camera camera;
    // The cursor's old place is noted when q3 mode begins, here in the constructor; the moves and
    // pinning of later updates must not overwrite it. Entering q3 mode again notes a new one, (10,
    // 20) below.
    for (int i = 0; i < 3; ++i) {
        win32double::moveCursor(PIN_X + 7 * i, PIN_Y - i);
        camera.update(60.0f, 257);
    }
    camera.enter3dsMode();
    EXPECT_TRUE(cursorAt(START_CURSOR_X, START_CURSOR_Y));
    EXPECT_FALSE(cursorHidden());

    win32double::moveCursor(10, 20);
    camera.enterQ3Mode();
    EXPECT_TRUE(cursorAt(PIN_X, PIN_Y));
    EXPECT_TRUE(cursorHidden());
    camera.update(60.0f, 257);
    camera.enter3dsMode();
    EXPECT_TRUE(cursorAt(10, 20));
}

TEST_F(CameraMouse, ThreeDsDragsTurnAndMove) {
    struct Case {
        const char* what;
        // swap exchanges what vertical motion does for the right button alone and for both
        // buttons: up and down against forward and back.
        bool left, right, swap;
        int dx, dy, cameraMode;
        Vector3 position, forward, rightAxis;
    };
    // 20 pixels turn 0.1 radians or move 1 unit; 10 pixels turn 0.05 radians or move 0.5 units.
    const float s1 = std::sin(0.1f), c1 = std::cos(0.1f), s05 = std::sin(0.05f), c05 = std::cos(0.05f);
    const Case cases[] = {
        {"left right turns right", true, false, false, 20, 0, 1, {0, 0, 10}, {s1, 0, -c1}, {c1, 0, s1}},
        {"left down looks down", true, false, false, 0, 10, 1, {0, 0, 10}, {0, -s05, -c05}, {1, 0, 0}},
        {"right moves sideways and down", false, true, false, 20, 10, 1, {1, -0.5f, 10}, {0, 0, -1}, {1, 0, 0}},
        {"right, swapped, down moves back", false, true, true, 0, 10, 1, {0, 0, 10.5f}, {0, 0, -1}, {1, 0, 0}},
        {"both up moves forward", true, true, false, 0, -10, 1, {0, 0, 9.5f}, {0, 0, -1}, {1, 0, 0}},
        {"both, swapped, up moves up", true, true, true, 0, -10, 1, {0, 0.5f, 10}, {0, 0, -1}, {1, 0, 0}},
        {"both sideways rolls in fly", true, true, false, 20, 0, 3, {0, 0, 10}, {0, 0, -1}, {c1, -s1, 0}},
        {"both sideways, walk ignores roll", true, true, false, 20, 0, 1, {0, 0, 10}, {0, 0, -1}, {1, 0, 0}},
        {"right in orbit moves the centre", false, true, false, 20, 0, 257, {1, 0, 3}, {0, 0, -1}, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Camera camera;
        camera.swapDragVertical = c.swap;
        camera.enter3dsMode();
        camera.reset();
        // Lets an orbit mode bring the eye to its distance from the centre before the pose is
        // noted, so that this step is not taken for motion of the drag.
        camera.update(60.0f, c.cameraMode);
        const Vector3 restPosition = camera.position;

        // The cursor jumps here from another place as the button goes down. The first frame of a
        // drag just records (200, 200) as its start; measuring from the old place would jerk the
        // view.
        win32double::moveCursor(200, 200);
        if (c.left) hold({VK_LBUTTON});
        if (c.right) hold({VK_RBUTTON});
        camera.update(60.0f, c.cameraMode);
        EXPECT_TRUE(camera.dragging);
        EXPECT_TRUE(cursorHidden());
        EXPECT_VEC_EQ(restPosition, camera.position) << "the frame that starts a drag moves nothing";
        EXPECT_VEC_EQ(Vector3(0, 0, -1), camera.forward);

        win32double::moveCursor(200 + c.dx, 200 + c.dy);
        camera.update(60.0f, c.cameraMode);
        EXPECT_TRUE(cursorAt(200, 200)) << "pinned to where the drag began";
        EXPECT_VEC_NEAR(c.position.x, c.position.y, c.position.z, camera.position, 1e-5f);
        EXPECT_VEC_NEAR(c.forward.x, c.forward.y, c.forward.z, camera.forward, 1e-5f);
        EXPECT_VEC_NEAR(c.rightAxis.x, c.rightAxis.y, c.rightAxis.z, camera.right, 1e-5f);

        releaseAll();
        // This last movement must be dropped: the update that finds no button down ends the drag,
        // puts the cursor back and leaves the pose as it was.
        win32double::moveCursor(300, 300);
        camera.update(60.0f, c.cameraMode);
        EXPECT_FALSE(camera.dragging);
        EXPECT_FALSE(cursorHidden());
        EXPECT_TRUE(cursorAt(200, 200)) << "shown where the drag began";
        EXPECT_VEC_NEAR(c.position.x, c.position.y, c.position.z, camera.position, 1e-5f);
    }
}

TEST_F(CameraMouse, ThreeDsKeysAddToTheDrag) {
    Camera camera;
    camera.enter3dsMode();
    camera.reset();
    hold({'W', VK_RBUTTON});
    win32double::moveCursor(200, 200);
    camera.update(10.0f, 1);  // drag starts; W moves 0.5
    win32double::moveCursor(220, 200);
    camera.update(10.0f, 1);  // drag moves 1 right; W another 0.5
    EXPECT_VEC_NEAR(1, 0, 9, camera.position, 1e-5f);
}

TEST_F(CameraMouse, WheelNotchesChangeTheDistanceIn3dsMode) {
    struct Case {
        const char* what;
        bool forwardNotch, backwardNotch;
        float startDistance, distance;
    };
    const Case cases[] = {
        {"forward comes closer", true, false, 3, 2},
        {"backward goes farther", false, true, 3, 4},
        {"both cancel", true, true, 3, 3},
        {"never below zero", true, false, 0.5f, 0},
        {"none", false, false, 3, 3},
    };
    for (int mode : {1, 257}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.what << " in mode " << mode);
            Camera camera;
            camera.enter3dsMode();
            camera.reset();
            camera.distance = c.startDistance;
            if (c.forwardNotch) hold({WHEEL_FORWARD_ENTRY});
            if (c.backwardNotch) hold({WHEEL_BACKWARD_ENTRY});
            // A notch changes the distance by 1 without the orbit bit too, unlike the plus and
            // minus keys, though the eye then stays at 10. The update that uses an entry clears
            // it, or one notch would count again on the next frame.
            camera.update(60.0f, mode);
            EXPECT_EQ(c.distance, camera.distance);
            EXPECT_EQ(0, keyState.keys[WHEEL_FORWARD_ENTRY]);
            EXPECT_EQ(0, keyState.keys[WHEEL_BACKWARD_ENTRY]);
            EXPECT_VEC_EQ(Vector3(0, 0, mode & ORBIT_BIT ? c.distance : 10), camera.position);
        }
    }
}

TEST_F(CameraMouse, WheelNotchInQ3ModeWaitsFor3dsMode) {
    Camera camera;
    camera.reset();
    hold({WHEEL_FORWARD_ENTRY});
    // Updates in q3 mode leave the entry set instead of discarding it, so after three frames the
    // notch is still there for the first 3ds update, which takes the distance from 3 to 2.
    run(camera, 3, 60.0f, 257);
    EXPECT_EQ(3.0f, camera.distance);
    EXPECT_EQ(1, keyState.keys[WHEEL_FORWARD_ENTRY]);

    camera.enter3dsMode();
    camera.update(60.0f, 257);
    EXPECT_EQ(2.0f, camera.distance);
    camera.update(60.0f, 257);
    EXPECT_EQ(2.0f, camera.distance) << "one notch, one step";
    EXPECT_VEC_EQ(Vector3(0, 0, 2), camera.position);
}

TEST_F(CameraMouse, ButtonReleasedBeforeTheUpdateStartsNoDrag) {
    Camera camera;
    camera.enter3dsMode();
    hold({VK_LBUTTON});
    // Both changes fall between two updates, and update looks at the key state as it stands when
    // called, so the press leaves no trace.
    releaseAll();
    camera.update(60.0f, 1);
    EXPECT_FALSE(camera.dragging);
    EXPECT_FALSE(cursorHidden());
}

// Cursor display count along the paths between the mouse modes.
enum Step { Enter3ds, EnterQ3, PressAndUpdate, ReleaseAndUpdate, Update, Destroy };

// counts[i] belongs to steps[i], so both lists need the same length. Windows shows the cursor
// while the count is 0 or more; -1 hides it, and at -2 a single show would no longer bring it
// back.
struct Path {
    const char* what;
    std::vector<Step> steps;
    std::vector<int> counts;  // display count after each step
};

TEST_F(CameraMouse, CursorDisplayCountStaysBalancedOnEveryPath) {
    const Path paths[] = {
        {"q3, destroyed", {Update, Destroy}, {-1, 0}},
        {"q3 to 3ds", {Enter3ds, Update, Destroy}, {0, 0, 0}},
        {"drag started and ended", {Enter3ds, PressAndUpdate, Update, ReleaseAndUpdate, Destroy}, {0, -1, -1, 0, 0}},
        {"q3 entered during a drag, then 3ds",
         {Enter3ds, PressAndUpdate, EnterQ3, Update, Enter3ds, Destroy},
         {0, -1, -1, -1, 0, 0}},
        {"q3 entered during a drag, destroyed", {Enter3ds, PressAndUpdate, EnterQ3, Destroy}, {0, -1, -1, 0}},
        {"destroyed during a drag", {Enter3ds, PressAndUpdate, Destroy}, {0, -1, 0}},
        {"3ds entered again during a drag", {Enter3ds, PressAndUpdate, Enter3ds, Update, Destroy}, {0, -1, 0, 0, 0}},
        {"q3 entered twice", {EnterQ3, EnterQ3, Destroy}, {-1, -1, 0}},
        {"3ds entered twice", {Enter3ds, Enter3ds, Destroy}, {0, 0, 0}},
        {"back and forth with drags",
         {Enter3ds, EnterQ3, Enter3ds, PressAndUpdate, ReleaseAndUpdate, PressAndUpdate, EnterQ3, Enter3ds,
          Destroy},
         {0, -1, 0, -1, 0, -1, -1, 0, 0}},
        {"buttons in q3 do not drag", {PressAndUpdate, ReleaseAndUpdate, Enter3ds, Destroy}, {-1, -1, 0, 0}},
    };
    for (const Path& path : paths) {
        SCOPED_TRACE(path.what);
        win32double::reset();
        win32double::moveCursor(START_CURSOR_X, START_CURSOR_Y);
        releaseAll();
        // On the heap so that a Destroy step can end its life inside the loop and the count can be
        // read afterwards. Construction enters q3 mode, which is why the count is already -1
        // before the first step.
        Camera* camera = new Camera;
        ASSERT_EQ(-1, win32double::cursorDisplayCount());
        ASSERT_EQ(path.steps.size(), path.counts.size());
        for (size_t i = 0; i < path.steps.size(); ++i) {
            switch (path.steps[i]) {
                case Enter3ds:
                    camera->enter3dsMode();
                    break;
                case EnterQ3:
                    camera->enterQ3Mode();
                    break;
                case PressAndUpdate:
                    hold({VK_LBUTTON});
                    camera->update(60.0f, 257);
                    break;
                case ReleaseAndUpdate:
                    releaseAll();
                    camera->update(60.0f, 257);
                    break;
                case Update:
                    camera->update(60.0f, 257);
                    break;
                case Destroy:
                    delete camera;
                    camera = nullptr;
                    break;
            }
            EXPECT_EQ(path.counts[i], win32double::cursorDisplayCount()) << "after step " << i;
            // A drag hides the cursor too but pins it to its own start, so this check goes by the
            // q3 flag and not by the display count.
            if (camera != nullptr && camera->mouseCaptured) {
                EXPECT_TRUE(cursorAt(PIN_X, PIN_Y)) << "pinned after step " << i;
            }
        }
        delete camera;
        releaseAll();
    }
}

}  // namespace
