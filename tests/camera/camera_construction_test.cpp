// Construction (order of the cursor calls, start values), reset, the view
// matrix as logged by glLoadMatrixf, and destruction.
#include <string>
#include <vector>

#include "tests/camera/camera_fixture.h"

namespace {

using CameraConstruction = CameraTest;

// Turns the three cursor calls into text such as "SetCursorPos 400 300", in the order they were
// made, so that one comparison checks names, arguments and sequence. Other calls in the log are
// passed over.
std::vector<std::string> cursorCalls() {
    std::vector<std::string> out;
    for (const auto& call : win32double::calls()) {
        if (call.name != "GetCursorPos" && call.name != "SetCursorPos" && call.name != "ShowCursor") continue;
        std::string text = call.name;
        for (auto arg : call.args) text += " " + std::to_string(arg);
        out.push_back(text);
    }
    return out;
}

std::vector<float> loadedMatrix(size_t index) {
    auto loads = glrecorder::callsNamed("glLoadMatrixf");
    EXPECT_GT(loads.size(), index);
    // EXPECT_GT only records the failure and carries on, so the index is checked again; the empty
    // result then fails the caller's comparison instead of reading past the end.
    if (loads.size() <= index) return {};
    return std::vector<float>(loads[index].args.begin(), loads[index].args.end());
}

TEST_F(CameraConstruction, CapturesTheCursorAndTakesTheStartView) {
    // Held beforehand, so that the zero entries checked below show that construction cleared them.
    hold({VK_LBUTTON, VK_RBUTTON});
    Camera camera;

    // The position is read before the first SetCursorPos; otherwise the saved point would be the
    // pinned one. 400 300 is the middle of an 800 by 600 screen.
    EXPECT_EQ((std::vector<std::string>{"GetCursorPos", "ShowCursor 0", "SetCursorPos 400 300",
                                        "SetCursorPos 400 300"}),
              cursorCalls());
    EXPECT_EQ(START_CURSOR_X, camera.savedCursor.x);
    EXPECT_EQ(START_CURSOR_Y, camera.savedCursor.y);
    EXPECT_TRUE(cursorAt(PIN_X, PIN_Y));
    // ShowCursor works on a counter, which one hiding call takes from 0 to -1.
    EXPECT_EQ(-1, win32double::cursorDisplayCount());
    EXPECT_EQ(0, keyState.keys[VK_LBUTTON]);
    EXPECT_EQ(0, keyState.keys[VK_RBUTTON]);

    EXPECT_TRUE(camera.mouseCaptured);
    EXPECT_FALSE(camera.mode3ds);
    EXPECT_FALSE(camera.dragging);
    EXPECT_TRUE(camera.orbit);
    EXPECT_TRUE(camera.forwardFollowsPitch);
    EXPECT_FALSE(camera.invertMouseX);
    EXPECT_FALSE(camera.forwardChangesDistance);
    EXPECT_FALSE(camera.centerLocked);
    EXPECT_FALSE(camera.swapDragVertical);

    EXPECT_VEC_EQ(Vector3(0, 0, 10), camera.position);
    // The start vectors are rounded to two decimals and not quite of unit length; the first update
    // normalises them.
    EXPECT_VEC_EQ(Vector3(0.19f, 0.47f, -0.86f), camera.forward);
    EXPECT_VEC_EQ(Vector3(-0.10f, 0.88f, 0.45f), camera.up);
    EXPECT_VEC_EQ(Vector3(0.98f, 0, 0.22f), camera.right);
    EXPECT_VEC_EQ(Vector3(0, 0, 0), camera.center);
    EXPECT_FLOAT_EQ(1.74f, camera.distance);
    EXPECT_TRUE(glrecorder::callsNamed("glLoadMatrixf").empty()) << "construction loads no matrix";
}

TEST_F(CameraConstruction, FirstOrbitUpdateNormalisesTheFrameAndPlacesTheEye) {
    Camera camera;
    camera.update(200.0f, 257);
    // The start vector (0.19, 0.47, -0.86) has length 0.9983; dividing by it gives these values.
    EXPECT_VEC_NEAR(0.1903f, 0.4708f, -0.8615f, camera.forward, 1e-4f);
    // The eye is the centre minus forward times the distance 1.74: for x, 0 - 0.1903 * 1.74 =
    // -0.331.
    EXPECT_VEC_NEAR(-0.331f, -0.819f, 1.499f, camera.position, 1e-3f);
    EXPECT_NEAR(1.0f, camera.right.length(), 1e-6f);
    EXPECT_NEAR(1.0f, camera.up.length(), 1e-6f);
    EXPECT_EQ(1u, glrecorder::callsNamed("glLoadMatrixf").size());
}

TEST_F(CameraConstruction, ResetPoseAfterOneUpdate) {
    struct Case {
        int cameraMode;
        float z;
    };
    // Modes 0 to 3 leave the eye where reset put it, at z = 10. Modes 257 to 259 place it at
    // distance 3 from the centre.
    const Case cases[] = {{1, 10}, {2, 10}, {3, 10}, {0, 10}, {257, 3}, {258, 3}, {259, 3}};
    Camera camera;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cameraMode);
        camera.update(60.0f, 259);  // leave some other pose behind first
        camera.reset();
        // Emptying the log makes index 0 below the matrix of this update, not of the one before
        // reset.
        glrecorder::clear();
        camera.update(60.0f, c.cameraMode);
        EXPECT_VEC_EQ(Vector3(0, 0, c.z), camera.position);
        EXPECT_VEC_EQ(Vector3(0, 0, -1), camera.forward);
        EXPECT_VEC_EQ(Vector3(0, 1, 0), camera.up);
        EXPECT_VEC_EQ(Vector3(1, 0, 0), camera.right);
        EXPECT_VEC_EQ(Vector3(0, 0, 0), camera.center);
        EXPECT_EQ(3.0f, camera.distance);

        // OpenGL matrices are stored by columns, so the translation is in elements 12 to 14; an
        // eye at z = 10 gives -10 there.
        std::vector<float> expected = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, -c.z, 1};
        EXPECT_EQ(expected, loadedMatrix(0));
    }
}

TEST_F(CameraConstruction, ResetPinsTheCursorOnlyInQ3Mode) {
    // Odd sizes show the integer division: 1025 / 2 = 512 and 769 / 2 = 384. They are set before
    // the camera exists because construction already pins the cursor.
    settings.width = 1025;
    settings.height = 769;
    Camera camera;
    EXPECT_TRUE(cursorAt(512, 384));

    // Moved off the middle first, or a reset that did nothing would pass.
    win32double::moveCursor(7, 8);
    camera.reset();
    EXPECT_TRUE(cursorAt(512, 384));

    camera.enter3dsMode();
    win32double::moveCursor(7, 8);
    camera.reset();
    EXPECT_TRUE(cursorAt(7, 8));
    EXPECT_TRUE(camera.mode3ds) << "reset leaves the mouse mode alone";
    EXPECT_EQ(NO_KEY, camera.bindings[Closer][1]) << "reset leaves the bindings alone";
}

TEST_F(CameraConstruction, ViewMatrixIsTheRotatedNegatedEye) {
    Camera camera;
    camera.reset();
    camera.position.set(1, 2, 3);
    // A frame turned 90 degrees to the left: forward -X, right -Z.
    camera.forward.set(-1, 0, 0);
    // The up vector is still (0, 1, 0) from reset, which completes the frame.
    camera.right.set(0, 0, -1);
    camera.loadViewMatrix();
    // Rows right (0, 0, -1), up (0, 1, 0), -forward (1, 0, 0); the eye goes to
    // the origin.
    std::vector<float> expected = {0, 0, 1, 0, 0, 1, 0, 0, -1, 0, 0, 0, 3, -2, -1, 1};
    // The last column holds the negated dot products of the rows with the eye (1, 2, 3): 3 for
    // right, -2 for up and -1 for -forward.
    EXPECT_EQ(expected, loadedMatrix(0));
    Vector3 eye = transformPoint(camera.viewMatrix(), camera.position);
    EXPECT_VEC_EQ(Vector3(0, 0, 0), eye);
    // This point lies 2 units ahead of the eye along -X; a view matrix looks down -Z, so it lands
    // at z = -2.
    Vector3 ahead = transformPoint(camera.viewMatrix(), Vector3(-1, 2, 3));
    EXPECT_VEC_EQ(Vector3(0, 0, -2), ahead);
}

TEST_F(CameraConstruction, DestructionInQ3ModeRestoresTheCursor) {
    {
        // The inner block ends the camera's life before the checks, which look at what its
        // destructor left behind.
        Camera camera;
        win32double::moveCursor(600, 10);
    }
    EXPECT_TRUE(cursorAt(START_CURSOR_X, START_CURSOR_Y));
    EXPECT_EQ(0, win32double::cursorDisplayCount());
}

TEST_F(CameraConstruction, DestructionInIdle3dsModeLeavesTheCursor) {
    {
        Camera camera;
        camera.enter3dsMode();
        win32double::moveCursor(600, 10);
    }
    // The cursor stays where the user left it, and the count of 0 shows that the hiding call was
    // undone exactly once.
    EXPECT_TRUE(cursorAt(600, 10));
    EXPECT_EQ(0, win32double::cursorDisplayCount());
}

TEST_F(CameraConstruction, UnreadableCursorKeepsTheSavedPoint) {
    // The failure must be arranged before construction, which is where the cursor position is
    // saved.
    win32double::failCall("GetCursorPos");
    Camera camera;
    EXPECT_EQ(0, camera.savedCursor.x);
    EXPECT_EQ(0, camera.savedCursor.y);
    // The mouse reads nothing either: no turn, no NaN.
    camera.reset();
    camera.update(60.0f, 1);
    EXPECT_VEC_EQ(Vector3(0, 0, -1), camera.forward);
}

}  // namespace
