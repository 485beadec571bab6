// The reference program draws the program's pictures: a benchmark against it
// is only fair while both draw the same thing. Every phase's whole frame (the
// status lines included) of the program's Scene against the reference's, in
// the start view and turned.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/reference/picture_difference.h"
#include "bench/reference/reference_context.h"
#include "bench/reference/reference_scene.h"
#include "camera/camera.h"
#include "scene/display_state.h"
#include "state/load_failed.h"
#include "state/settings.h"
#include "tests/scene/phase_pictures.h"

namespace {

class ReferencePictures : public PictureSceneTest {
protected:
    void SetUp() override {
        PictureSceneTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        buildSceneAndFrame();
        referenceGL = std::make_unique<ReferenceContext>(800, 600);
        ASSERT_TRUE(referenceGL->ok()) << referenceGL->error();
        reference = std::make_unique<ReferenceScene>(*referenceGL, displayState.bumpiness);
        ASSERT_TRUE(reference->ok()) << reference->error();
        gl->makeCurrent();
    }
    void TearDown() override {
        reference.reset();
        referenceGL.reset();
        if (gl) gl->makeCurrent();
        PictureSceneTest::TearDown();
    }

    // The program's frame of the phase, then the reference's with the same
    // camera and the same frame-rate text.
    void drawBoth(int phase, std::vector<std::uint8_t>& program, std::vector<std::uint8_t>& drawn) {
        gl->makeCurrent();
        displayState.phase = phase;
        frame();
        const std::vector<std::uint8_t> rgba = gl->readRGBA();
        program.clear();
        for (size_t i = 0; i < rgba.size(); i += 4) program.insert(program.end(), {rgba[i], rgba[i + 1], rgba[i + 2]});

        referenceGL->makeCurrent();
        const Camera& c = *scene->camera;
        reference->renderFrame(ReferenceView{c.viewMatrix(), c.right, c.up, c.forward},
                               StatusLines{scene->fpsShown, phase, displayState.cameraMode, displayState.mouseModeQ3,
                                           settings.english});
        reference->finishFrame();
        drawn = referenceGL->readRGB();
        gl->makeCurrent();
    }

    void expectAlike(const std::vector<int>& phases) {
        for (int phase : phases) {
            SCOPED_TRACE("phase " + std::to_string(phase));
            std::vector<std::uint8_t> program, drawn;
            drawBoth(phase, program, drawn);
            const PictureDifference d = comparePictures(program, drawn);
            ASSERT_TRUE(d.comparable);
            // The bump-mapped phases and the screen quads come out the same
            // but for a few pixels. Plain environment mapping reads the same
            // map at coordinates the fixed pipeline rounds its own way: the
            // same picture, a few levels apart in the fine detail.
            const bool plain = phase == 3 || phase == 6 || phase == 9;
            EXPECT_LE(d.meanLevels, plain ? 5.0 : 0.5);
            EXPECT_GE(d.shareWithin8, plain ? 0.75 : 0.995);
            size_t lit = 0;
            for (std::uint8_t v : drawn) lit += v > 16;
            EXPECT_GT(lit, drawn.size() / 4) << "the reference's picture is mostly black";
        }
    }

    std::unique_ptr<ReferenceContext> referenceGL;
    std::unique_ptr<ReferenceScene> reference;
};

TEST_F(ReferencePictures, EveryPhaseInTheStartView) { expectAlike({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}); }

// Another part of the environment in the sphere map, and a cube with three
// faces in view.
TEST_F(ReferencePictures, TurnedViewSphereMapSphereAndCube) {
    turnLeftAndUp();
    expectAlike({1, 3, 4, 9, 10});
}

}  // namespace
