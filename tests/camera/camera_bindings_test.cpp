// The binding table per mouse mode and orbit flag, however it was reached,
// and what the mouse buttons do through it.
#include <array>
#include <string>

#include "tests/camera/camera_fixture.h"

namespace {

using CameraBindings = CameraTest;
using Table = std::array<std::array<unsigned char, 3>, CameraActionCount>;

constexpr unsigned char N = NO_KEY;

// The keyboard rows, the same in every mode.
Table keyboardTable() {
    // The rows must stand in the order of the CameraAction values, because the comparison with the
    // camera's table goes by index. The middle slot of the W and S rows stays empty here;
    // expectedTable fills it when a mouse button belongs there.
    return Table{{{'R', N, N},
                  {VK_UP, N, 'W'},
                  {VK_DOWN, N, 'S'},
                  {VK_HOME, N, N},
                  {VK_END, N, N},
                  {VK_INSERT, 'D', N},
                  {VK_DELETE, 'A', N},
                  {VK_ADD, N, N},
                  {VK_SUBTRACT, N, N},
                  {'E', N, N},
                  {'Q', N, N},
                  {VK_LEFT, N, N},
                  {VK_RIGHT, N, N},
                  {VK_PRIOR, N, N},
                  {VK_NEXT, N, N},
                  {VK_SHIFT, N, N}}};
}

// The mouse buttons take slot 1 of one pair of rows: the distance rows in orbit, the walking rows
// otherwise. With q3 false neither is bound, whatever the orbit flag says.
Table expectedTable(bool q3, bool orbit) {
    Table t = keyboardTable();
    if (q3 && orbit) {
        t[Farther][1] = VK_RBUTTON;
        t[Closer][1] = VK_LBUTTON;
    } else if (q3) {
        t[MoveForward][1] = VK_LBUTTON;
        t[MoveBackward][1] = VK_RBUTTON;
    }
    return t;
}

Table tableOf(const Camera& camera) {
    Table t;
    // Copying into a std::array lets a single == compare all slots of all actions.
    for (int a = 0; a < CameraActionCount; ++a)
        for (int k = 0; k < 3; ++k) t[a][k] = camera.bindings[a][k];
    return t;
}

TEST_F(CameraBindings, TablePerMouseModeAndOrbitFlag) {
    // How the state is reached: a mode switch with the flag already set, or
    // the way the Scene changes the camera type (flag, then bindKeys).
    struct Case {
        const char* what;
        bool q3;
        bool orbit;
        void (*reach)(Camera&, bool orbit);
    };
    // The orbit column serves twice: it is handed to reach and it selects the expected table.
    // Cases whose lambda ignores it rely on a new camera having orbit set.
    const Case cases[] = {
        {"new camera", true, true, [](Camera&, bool) {}},
        {"q3, orbit cleared, bindKeys", true, false,
         [](Camera& c, bool o) {
             c.orbit = o;
             c.bindKeys();
         }},
        {"q3, orbit set again, bindKeys", true, true,
         [](Camera& c, bool o) {
             c.orbit = false;
             c.bindKeys();
             c.orbit = o;
             c.bindKeys();
         }},
        {"3ds from orbit q3", false, true, [](Camera& c, bool) { c.enter3dsMode(); }},
        {"3ds from plain q3", false, false,
         [](Camera& c, bool o) {
             c.orbit = o;
             c.bindKeys();
             c.enter3dsMode();
         }},
        {"3ds, orbit cleared, bindKeys", false, false,
         [](Camera& c, bool o) {
             c.enter3dsMode();
             c.orbit = o;
             c.bindKeys();
         }},
        {"back to q3 without orbit", true, false,
         [](Camera& c, bool o) {
             // The flag changes while the 3ds bindings are in force, so the return to q3 must
             // choose the rows from the present flag, not from the one it had on leaving.
             c.enter3dsMode();
             c.orbit = o;
             c.bindKeys();
             c.enterQ3Mode();
         }},
        {"back to q3 with orbit", true, true,
         [](Camera& c, bool o) {
             c.orbit = false;
             c.bindKeys();
             c.enter3dsMode();
             c.orbit = o;
             c.bindKeys();
             c.enterQ3Mode();
         }},
        {"q3 without orbit entered twice", true, false,
         [](Camera& c, bool o) {
             // No bindKeys follows the flag here, so only enterQ3Mode can bring the table in line,
             // although the camera is in q3 mode already.
             c.orbit = o;
             c.enterQ3Mode();
             c.enterQ3Mode();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Camera camera;
        c.reach(camera, c.orbit);
        // A table compared in the wrong mode would say nothing, so the case stops here if the mode
        // was not reached.
        ASSERT_EQ(c.q3, camera.mouseCaptured);
        ASSERT_EQ(!c.q3, camera.mode3ds);
        EXPECT_EQ(expectedTable(c.q3, c.orbit), tableOf(camera));
        // bindKeys in that state gives the same table.
        camera.bindKeys();
        EXPECT_EQ(expectedTable(c.q3, c.orbit), tableOf(camera));
    }
}

TEST_F(CameraBindings, MouseButtonsActAsKeysOnlyInQ3Mode) {
    struct Case {
        const char* what;
        bool q3;
        bool orbit;
        int cameraMode;
        int button;
        float z;         // of the eye (plain) or the centre (orbit) after 1 s
        float distance;  // after 1 s
    };
    // After reset the eye is at z = 10, looks along -Z and has distance 3. One second of movement
    // is 5 units: forward gives 10 - 5 = 5, backward 15, farther 3 + 5 = 8. Closer would give 3 -
    // 5 = -2, but the distance stops at 0.
    const Case cases[] = {
        {"q3, left moves forward like W", true, false, 1, VK_LBUTTON, 5, 3},
        {"q3, right moves backward like S", true, false, 1, VK_RBUTTON, 15, 3},
        {"q3 orbit, left comes closer", true, true, 257, VK_LBUTTON, 0, 0},
        {"q3 orbit, right goes farther", true, true, 257, VK_RBUTTON, 0, 8},
        {"3ds, left does nothing through the table", false, false, 1, VK_LBUTTON, 10, 3},
        {"3ds orbit, right does nothing through the table", false, true, 257, VK_RBUTTON, 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Camera camera;
        camera.orbit = c.orbit;
        // bindKeys reads the orbit flag, so it has to come after the assignment.
        camera.bindKeys();
        if (!c.q3) camera.enter3dsMode();
        camera.reset();
        // The button goes down only after the set-up, since constructing a camera clears both
        // button entries.
        hold({c.button});
        if (!c.q3) {
            // Keep the button from dragging: the drag's anchor is where the
            // cursor stays, so the drag moves nothing either.
            win32double::moveCursor(50, 50);
        }
        // 60 frames at 60 frames per second make the one second the expected values are based on.
        run(camera, 60, 60.0f, c.cameraMode);
        releaseAll();
        // Plain modes move the eye itself. In orbit the centre has to stay at 0 while the distance
        // alone changes.
        const Vector3 moved = c.orbit ? camera.center : camera.position;
        // The tolerance allows for rounding added up over 60 steps.
        EXPECT_VEC_NEAR(0, 0, c.z, moved, 2e-3f);
        EXPECT_NEAR(c.distance, camera.distance, 2e-3f);
    }

    // The left button in q3 mode moves exactly like W.
    Camera byButton;
    byButton.orbit = false;
    byButton.bindKeys();
    byButton.reset();
    hold({VK_LBUTTON});
    run(byButton, 10, 30.0f, 1);
    const Vector3 buttonPosition = byButton.position;
    // Without this the second run would have the button and W down together.
    releaseAll();
    // Both runs start from the same pose and take the same steps, so the positions can be compared
    // exactly.
    byButton.reset();
    hold({'W'});
    run(byButton, 10, 30.0f, 1);
    EXPECT_VEC_EQ(buttonPosition, byButton.position);
}

TEST_F(CameraBindings, EmptySlotsAreNeverHeld) {
    Camera camera;
    // This marks as down the very code that fills the empty slots; a lookup that did not skip them
    // would report each action with an empty slot as held.
    hold({NO_KEY});
    for (int a = 0; a < CameraActionCount; ++a)
        EXPECT_FALSE(camera.held(static_cast<CameraAction>(a))) << "action " << a;
    camera.reset();
    run(camera, 5, 60.0f, 259);
    // The orbit eye is the centre minus forward times distance: 0 - (-1 * 3) = 3, so nothing has
    // moved.
    EXPECT_VEC_EQ(Vector3(0, 0, 3), camera.position);
    EXPECT_VEC_EQ(Vector3(0, 0, -1), camera.forward);

    // Any one key of a row holds it.
    for (int k = 0; k < 3; ++k) {
        // Each slot is tried alone; the first pass also lets go of the NO_KEY entry held above.
        releaseAll();
        unsigned char key = camera.bindings[MoveForward][k];
        // A new camera orbits in q3 mode, where slot 1 of this row is empty.
        if (key == NO_KEY) continue;
        hold({key});
        EXPECT_TRUE(camera.held(MoveForward)) << "slot " << k;
        EXPECT_FALSE(camera.held(MoveBackward));
    }
}

}  // namespace
