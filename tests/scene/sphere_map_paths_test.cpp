// The whole Scene with the sphere map drawn through its framebuffer and with
// it copied from the back buffer (the driver's framebuffer objects hidden):
// every F11 and F12 picture is the same either way, and a window smaller
// than the map still gives the whole map where the framebuffer is used.
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/gl/gl_capabilities.h"
#include "platform/win32.h"
#include "state/load_failed.h"
#include "state/settings.h"
#include "state/shell_state.h"
#include "tests/scene/phase_pictures.h"

namespace {

struct Pictures {
    std::vector<Picture> sphereMaps, frames;
};

class SphereMapPaths : public PictureSceneTest {
protected:
    void SetUp() override {
        PictureSceneTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_EQ(std::system("convert -version >/dev/null 2>&1"), 0)
            << "ImageMagick's convert reads the reference pictures; install imagemagick";
        found = glCaps.framebufferObject;
        ASSERT_TRUE(found) << "Mesa has framebuffer objects";
    }
    void TearDown() override {
        glCaps.framebufferObject = found;
        PictureSceneTest::TearDown();
    }

    // A new Scene with or without framebuffer objects, and the pictures of
    // the phases in the start pose and then turned.
    void takeAll(bool framebufferObjects, const std::vector<int>& startPhases, const std::vector<int>& turnedPhases,
                 Pictures& out) {
        glCaps.framebufferObject = framebufferObjects;
        ScratchDirectory dir;
        buildScene();
        ASSERT_FALSE(loadFailed);
        ASSERT_EQ(scene->sphereMapTexture.framebuffer != 0, framebufferObjects);
        frame();
        for (int pose = 0; pose < 2; ++pose) {
            if (pose == 1) turnLeftAndUp();
            for (int phase : pose == 0 ? startPhases : turnedPhases) {
                Picture sphereMap, picture;
                ASSERT_TRUE(takePhasePictures(dir, phase, sphereMap, picture)) << "phase " << phase;
                out.sphereMaps.push_back(sphereMap);
                out.frames.push_back(picture);
            }
        }
        destroyScene();
        glCaps.framebufferObject = found;
    }

    bool found = false;
};

}  // namespace

TEST_F(SphereMapPaths, EveryPictureIsTheSameThroughEitherPath) {
    const std::vector<int> start = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    const std::vector<int> turned = {1, 3, 4, 6, 10, 11};
    Pictures drawn, copied;
    takeAll(true, start, turned, drawn);
    takeAll(false, start, turned, copied);
    ASSERT_EQ(drawn.frames.size(), start.size() + turned.size());
    ASSERT_EQ(copied.frames.size(), drawn.frames.size());
    for (size_t k = 0; k < drawn.frames.size(); ++k) {
        const bool isStart = k < start.size();
        const int phase = isStart ? start[k] : turned[k - start.size()];
        SCOPED_TRACE(std::string(isStart ? "start" : "turned") + " pose, phase " + std::to_string(phase));
        expectSamePicture(drawn.sphereMaps[k], copied.sphereMaps[k], "F11");
        expectSamePicture(drawn.frames[k], copied.frames[k], "F12");
    }
}

// A window whose client area is 160 x 120 and the shipped map side of 256.
TEST_F(SphereMapPaths, WindowSmallerThanTheMap) {
    settings.fullscreen = false;
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpszClassName = "OpenGL";
    RegisterClassExA(&windowClass);
    shellState.windowHandle =
        CreateWindowExA(0, "OpenGL", "test", WS_POPUP, 0, 0, 160, 120, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(shellState.windowHandle, nullptr);
    const Picture reference = referencePicture("start-spheremap.png");
    ASSERT_EQ(reference.width, 256) << "the shipped settings ask for a map of 256";

    struct Case {
        bool framebufferObjects;
        int side;
    } cases[] = {{true, 256}, {false, 64}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.framebufferObjects ? "framebuffer objects" : "copies from the back buffer");
        glCaps.framebufferObject = c.framebufferObjects;
        ScratchDirectory dir;
        buildScene();
        ASSERT_FALSE(loadFailed);
        EXPECT_EQ(scene->viewportWidth, 160);
        EXPECT_EQ(scene->sphereMapSize, c.side) << "copies need the map inside the window";
        frame();
        Picture sphereMap, picture;
        ASSERT_TRUE(takePhasePictures(dir, 4, sphereMap, picture));
        EXPECT_EQ(sphereMap.width, c.side);
        EXPECT_EQ(sphereMap.height, c.side);
        if (c.framebufferObjects) expectSamePicture(sphereMap, reference, "F11");
        destroyScene();
        glCaps.framebufferObject = found;
    }
}
