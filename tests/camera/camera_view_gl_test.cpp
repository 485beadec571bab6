// The camera's view matrix in a real Mesa context: what glLoadMatrixf leaves
// in GL_MODELVIEW_MATRIX, compared with the reset pose and with gluLookAt.
#include <gtest/gtest.h>

#include "camera/camera.h"
#include "platform/double/win32_double.h"
// After the Win32 subset; it brings GLU too (gluLookAt, called directly here).
#include "platform/gl/gl_api.h"
#include "state/key_state.h"
#include "state/settings.h"
#include "tests/support/offscreen_gl.h"

namespace {

Matrix4 modelview() {
    Matrix4 m;
    glGetFloatv(GL_MODELVIEW_MATRIX, m.m);
    return m;
}

class CameraViewGL : public ::testing::Test {
protected:
    void SetUp() override {
        win32double::reset();
        keyState = KeyState{};
        settings = Settings{};
    }
    void TearDown() override { keyState = KeyState{}; }
};

TEST_F(CameraViewGL, ResetPoseIsTheIdentityTenUnitsBack) {
    OffscreenGL gl(16, 16);
    REQUIRE_GL(gl);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    Camera camera;
    camera.reset();
    camera.update(60.0f, 1);
    Matrix4 m = modelview();
    for (int i = 0; i < 16; ++i) EXPECT_EQ(i == 14 ? -10.0f : (i % 5 == 0 ? 1.0f : 0.0f), m.m[i]) << "element " << i;
}

TEST_F(CameraViewGL, TurnedPoseMatchesGluLookAt) {
    OffscreenGL gl(16, 16);
    REQUIRE_GL(gl);
    glMatrixMode(GL_MODELVIEW);
    struct Case {
        int cameraMode;
        int keys[3];
    };
    // Turned, tilted and (in fly) rolled poses; the walk frames keep right =
    // forward x up, which is what gluLookAt assumes.
    const Case cases[] = {{1, {VK_LEFT, VK_PRIOR, 'W'}}, {257, {VK_RIGHT, VK_NEXT, 'D'}}, {3, {'E', VK_LEFT, VK_PRIOR}},
                          {259, {'Q', VK_RIGHT, VK_HOME}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cameraMode);
        Camera camera;
        camera.reset();
        for (int key : c.keys) keyState.keys[key] = 1;
        for (int frame = 0; frame < 20; ++frame) camera.update(30.0f, c.cameraMode);
        keyState = KeyState{};
        Matrix4 ours = modelview();

        const Vector3 p = camera.position, f = camera.forward, u = camera.up;
        glLoadIdentity();
        gluLookAt(p.x, p.y, p.z, p.x + f.x, p.y + f.y, p.z + f.z, u.x, u.y, u.z);
        Matrix4 reference = modelview();
        for (int i = 0; i < 16; ++i) EXPECT_NEAR(reference.m[i], ours.m[i], 1e-4f) << "element " << i;

        // And the scene's eye space: the eye at the origin, the view along -Z.
        Vector3 eye = transformPoint(ours, p);
        EXPECT_NEAR(0.0f, eye.x, 1e-5f);
        EXPECT_NEAR(0.0f, eye.y, 1e-5f);
        EXPECT_NEAR(0.0f, eye.z, 1e-5f);
    }
}

}  // namespace
