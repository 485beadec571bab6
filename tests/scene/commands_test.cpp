// The Scene's keyboard commands driven by a scripted KeyState on a whole Scene.
#include <cmath>
#include <numeric>

#include "camera/camera.h"
#include "platform/gl/gl_api.h"
#include "platform/win32.h"
#include "scene/command_keys.h"
#include "scene/display_state.h"
#include "state/key_state.h"
#include "state/load_failed.h"
#include "state/settings.h"
#include "tests/scene/recording.h"
#include "tests/scene/scene_fixture.h"

namespace {

class Commands : public BuiltSceneTest {
protected:
    // Mean distance of the bump texture's red and green from the flat 127.
    double bumpContrast() {
        int w = 0, h = 0;
        std::vector<std::uint8_t> rgb = textureRGB(scene->bumpTexture.textureId, w, h);
        double sum = 0;
        for (size_t i = 0; i < rgb.size(); i += 3) sum += std::fabs(rgb[i] - 127.0) + std::fabs(rgb[i + 1] - 127.0);
        return rgb.empty() ? 0 : sum / (rgb.size() / 3);
    }

    int bumpUploads(const std::vector<GLCall>& calls) {
        int n = 0;
        for (const GLCall& c : calls)
            if ((c.name == "glTexImage2D" || c.name == "glTexSubImage2D") && c.args[0] == GL_TEXTURE_2D) ++n;
        return n;
    }
};

}  // namespace

TEST_F(Commands, SpaceAndBackspaceStepThePhaseWithWrapAndCancel) {
    struct Case {
        int start;
        bool space;
        bool back;
        int expected;
    } cases[] = {
        {8, true, false, 9}, {11, true, false, 1}, {1, false, true, 11}, {5, false, true, 4},
        {11, true, true, 11}, {1, true, true, 1}, {6, true, true, 6}, {3, false, false, 3},
    };
    for (const Case& c : cases) {
        displayState.phase = c.start;
        if (c.space) press(VK_SPACE);
        if (c.back) press(VK_BACK);
        frame();
        EXPECT_EQ(displayState.phase, c.expected) << "from " << c.start << " space " << c.space << " back " << c.back;
        EXPECT_EQ(keyState.keys[VK_SPACE], 0);
        EXPECT_EQ(keyState.keys[VK_BACK], 0);
    }
}

TEST_F(Commands, HeldSpaceStepsOncePerKeyDown) {
    displayState.phase = 1;
    for (int i = 0; i < 11; ++i) {
        press(VK_SPACE);  // every auto-repeat key-down sets the entry again
        frame();
        frame();           // no new key-down: no step
    }
    EXPECT_EQ(displayState.phase, 1) << "eleven steps bring phase 1 back";
}

// V steps 1 -> 257 -> 259 -> 1, anything else goes to 1; the camera takes the
// orbit bit, rebinds its keys and starts from the reset pose.
TEST_F(Commands, VCyclesTheCameraModeAndResetsTheCamera) {
    struct Case {
        int start;
        int expected;
    } cases[] = {{1, 257}, {257, 259}, {259, 1}, {3, 1}, {258, 1}, {0, 1}, {1000, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE("from " + std::to_string(c.start));
        displayState.cameraMode = c.start;
        scene->camera->forward = Vector3(0.6f, 0.0f, -0.8f);
        scene->camera->right = Vector3(0.8f, 0.0f, 0.6f);
        scene->camera->center = Vector3(3.0f, 1.0f, 0.0f);
        press(KEY_V);
        frame();
        EXPECT_EQ(displayState.cameraMode, c.expected);
        EXPECT_EQ(keyState.keys[KEY_V], 0);
        bool orbit = (c.expected & ORBIT_BIT) != 0;
        EXPECT_EQ(scene->camera->orbit, orbit);
        EXPECT_NEAR(scene->camera->forward.z, -1.0f, 1e-6);
        EXPECT_NEAR(scene->camera->forward.x, 0.0f, 1e-6);
        EXPECT_NEAR(scene->camera->position.z, orbit ? 3.0f : 10.0f, 1e-5) << "the reset pose after one update";
        // In q3 mode the left button is bound to Closer with the orbit bit and
        // to MoveForward without it.
        EXPECT_EQ(scene->camera->bindings[Closer][1], orbit ? 1 : 255);
        EXPECT_EQ(scene->camera->bindings[MoveForward][1], orbit ? 255 : 1);
    }
}

TEST_F(Commands, MAndNScaleTheBumpinessAndRebuildTheBumpTexture) {
    double contrast = bumpContrast();
    ASSERT_GT(contrast, 0.5) << "the height map should not be flat";
    for (int i = 0; i < 3; ++i) {
        press(KEY_M);
        std::vector<GLCall> calls = recordCalls([&] { frame(); });
        EXPECT_EQ(bumpUploads(calls), 1) << "press " << i << " rebuilds once";
        double next = bumpContrast();
        EXPECT_GT(next, contrast) << "steeper bumps after press " << i;
        contrast = next;
    }
    EXPECT_NEAR(displayState.bumpiness, 2.197f, 1e-4);
    EXPECT_FALSE(loadFailed);

    float before = displayState.bumpiness;
    press(KEY_M);
    press(KEY_N);
    std::vector<GLCall> calls = recordCalls([&] { frame(); });
    EXPECT_EQ(bumpUploads(calls), 2) << "M and N in one frame rebuild twice";
    EXPECT_NEAR(displayState.bumpiness, before, 1e-5);
    EXPECT_EQ(keyState.keys[KEY_M], 0);
    EXPECT_EQ(keyState.keys[KEY_N], 0);

    displayState.bumpiness = 1.0f;
    for (int i = 0; i < 3; ++i) {
        press(KEY_N);
        frame();
    }
    EXPECT_NEAR(displayState.bumpiness, 0.455166f, 1e-5);
    EXPECT_LT(bumpContrast(), contrast);
}

TEST_F(Commands, GTogglesTheSphereMapOverlay) {
    for (bool expected : {true, false, true}) {
        press(KEY_G);
        frame();
        EXPECT_EQ(displayState.showSphereMap, expected);
        EXPECT_EQ(keyState.keys[KEY_G], 0);
    }
}

// C switches the camera between its two mouse modes and flips the flag the
// overlay shows.
TEST_F(Commands, CTogglesTheMouseMode) {
    ASSERT_TRUE(displayState.mouseModeQ3);
    ASSERT_TRUE(scene->camera->mouseCaptured);
    for (bool q3 : {false, true, false}) {
        press(KEY_C);
        frame();
        EXPECT_EQ(displayState.mouseModeQ3, q3);
        EXPECT_EQ(scene->camera->mouseCaptured, q3);
        EXPECT_EQ(scene->camera->mode3ds, !q3);
        EXPECT_EQ(keyState.keys[KEY_C], 0);
    }
}

// Ctrl+L flips the language and clears only L; L alone waits for Ctrl.
TEST_F(Commands, CtrlLFlipsTheLanguage) {
    press(KEY_L);
    frame();
    EXPECT_TRUE(settings.english);
    EXPECT_EQ(keyState.keys[KEY_L], 1) << "L without Ctrl stays set";
    press(VK_CONTROL);
    frame();
    EXPECT_FALSE(settings.english);
    EXPECT_EQ(keyState.keys[KEY_L], 0);
    EXPECT_EQ(keyState.keys[VK_CONTROL], 1);
    frame();
    EXPECT_FALSE(settings.english) << "once per key-down";
    press(KEY_L);
    frame();
    EXPECT_TRUE(settings.english);
}

// A bump file that disappears is reported at the press and the demo goes on
// with the previous texture.
TEST_F(Commands, RebuildWithTheBumpFileGoneKeepsThePreviousTexture) {
    destroyScene();
    ScratchDirectory dir;
    buildScene();
    ASSERT_FALSE(loadFailed);
    frame();
    GLuint previous = scene->bumpTexture.textureId;
    double contrast = bumpContrast();
    dir.writeFile("data/bump.jpg", "");  // replaces the link by an empty file
    press(KEY_M);
    frame();
    EXPECT_TRUE(loadFailed);
    EXPECT_EQ(scene->bumpTexture.textureId, previous);
    EXPECT_DOUBLE_EQ(bumpContrast(), contrast);
    frame();  // the frames go on
    destroyScene();
}
