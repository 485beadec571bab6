// The F11 and F12 pictures of every phase, in two camera poses, against
// reference pictures kept in tests/scene/pictures (PNG, decoded by
// ImageMagick). However GL is driven inside, the pictures a user saves stay
// the same within a level or two.
//
// With EMBM_WRITE_PICTURES=<folder> the test writes the pictures it takes
// there (as PNG) instead of comparing them; that is how the references were
// made.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/win32.h"
#include "scene/command_keys.h"
#include "scene/display_state.h"
#include "state/key_state.h"
#include "state/load_failed.h"
#include "state/settings.h"
#include "tests/scene/phase_pictures.h"
#include "tests/scene/scene_fixture.h"

namespace {

class PhasePictures : public PictureSceneTest {
protected:
    void SetUp() override {
        PictureSceneTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_EQ(std::system("convert -version >/dev/null 2>&1"), 0)
            << "ImageMagick's convert reads the reference pictures; install imagemagick";
        dir = std::make_unique<ScratchDirectory>();
        buildSceneAndFrame();
    }
    void TearDown() override {
        destroyScene();
        dir.reset();
        PictureSceneTest::TearDown();
    }

    void checkPose(const std::string& pose, const std::vector<int>& phases) {
        const char* writeTo = std::getenv("EMBM_WRITE_PICTURES");
        for (int phase : phases) {
            SCOPED_TRACE("pose " + pose + ", phase " + std::to_string(phase));
            Picture sphereMap, picture;
            ASSERT_TRUE(takePhasePictures(*dir, phase, sphereMap, picture));
            char name[64];
            std::snprintf(name, sizeof name, "%s-phase%02d.png", pose.c_str(), phase);
            const std::string sphereName = pose + "-spheremap.png";
            if (writeTo && *writeTo) {
                // The sphere map depends on the camera alone: one per pose.
                if (phase == phases.front()) {
                    ASSERT_TRUE(writePng(sphereMap, std::string(writeTo) + "/" + sphereName));
                }
                ASSERT_TRUE(writePng(picture, std::string(writeTo) + "/" + name));
                continue;
            }
            expectSamePicture(sphereMap, referencePicture(sphereName), "F11");
            expectSamePicture(picture, referencePicture(name), "F12");
        }
    }

    // The whole frame as it is swapped onto the screen, text included.
    Picture shownFrame() {
        frame();
        std::vector<std::uint8_t> rgba = gl->readRGBA();
        Picture p;
        p.width = gl->width();
        p.height = gl->height();
        p.rgb.reserve(rgba.size() / 4 * 3);
        for (size_t i = 0; i < rgba.size(); i += 4) p.rgb.insert(p.rgb.end(), &rgba[i], &rgba[i + 3]);
        return p;
    }

    std::unique_ptr<ScratchDirectory> dir;
};

}  // namespace

TEST_F(PhasePictures, StartViewAllPhases) { checkPose("start", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}); }

// Turned left and up from the reset view: another part of the environment in
// the sphere map, and a cube that shows three faces.
TEST_F(PhasePictures, TurnedViewSphereMapAndBumpMappedSphereAndCube) {
    turnLeftAndUp();
    checkPose("turned", {1, 4, 10});
}

// The status lines, the help page in both languages (its lines in both
// character sets, two of them shrunk) and the sphere map drawn over the
// picture with G, as the user sees the frame.
TEST_F(PhasePictures, FrameWithTheTextOverlay) {
    const struct {
        const char* name;
        int phase;
        bool english;
        bool help;
        bool sphereMap;
    } cases[] = {
        {"overlay-phase04.png", 4, true, false, false},
        {"overlay-phase04-help.png", 4, true, true, false},
        {"overlay-phase08-spheremap-help-slovak.png", 8, false, true, true},
    };
    for (int i = 0; i < 70; ++i) frame();  // over a second: the measured rate is shown
    const char* writeTo = std::getenv("EMBM_WRITE_PICTURES");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        displayState.phase = c.phase;
        settings.english = c.english;
        displayState.showSphereMap = c.sphereMap;
        keyState.keys[KEY_H] = c.help ? 1 : 0;
        Picture picture = shownFrame();
        if (writeTo && *writeTo) {
            ASSERT_TRUE(writePng(picture, std::string(writeTo) + "/" + c.name));
            continue;
        }
        expectSamePicture(picture, referencePicture(c.name), "frame with text");
    }
    keyState.keys[KEY_H] = 0;
}
