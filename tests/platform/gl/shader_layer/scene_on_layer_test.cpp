// A whole Scene on the shader layer: built on a core 3.3 and on an ES 3.0
// context it finds every capability it asks for, and each phase's frame
// matches the same frame on the fixed pipeline of a compatibility context:
// within 4 levels but for one pixel in ten thousand on core (one in a
// thousand on ES, whose cube-map filtering crosses face seams).
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "platform/double/win32_double.h"
#include "platform/gl/gl_api.h"
#include "platform/gl/shader_layer.h"
#include "scene/display_state.h"
#include "scene/scene.h"
#include "state/load_failed.h"
#include "tests/scene/scene_fixture.h"
#include "tests/platform/gl/shader_layer/layer_context.h"
#include "tests/support/offscreen_gl.h"

namespace {

constexpr int W = 800;
constexpr int H = 600;
constexpr int PHASES = 11;

// The frame of every phase, after one frame to settle.
bool drawPhases(ContextKind kind, std::vector<std::vector<std::uint8_t>>& frames, std::string& error) {
    resetProgramState();
    KindContext gl(kind, W, H);
    if (!gl.ok()) {
        error = gl.error();
        return false;
    }
    ScratchDirectory dir;
    Scene* scene = new Scene;
    if (loadFailed) {
        error = "the Scene did not load";
        delete scene;
        return false;
    }
    for (int phase = 1; phase <= PHASES; ++phase) {
        displayState.phase = phase;
        for (int i = 0; i < 2; ++i) {
            win32double::advanceClock(1.0 / 64.0);
            scene->renderFrame();
        }
        frames.push_back(gl.readRGBA());
    }
    scene->release();
    delete scene;
    resetProgramState();
    return true;
}

TEST(SceneOnLayer, EveryPhaseMatchesTheFixedPipeline) {
    std::vector<std::vector<std::uint8_t>> reference;
    std::string error;
    if (!drawPhases(ContextKind::Compatibility, reference, error)) SKIP_WITHOUT_GL(error);
    for (ContextKind kind : {ContextKind::Core33, ContextKind::Es30}) {
        std::vector<std::vector<std::uint8_t>> frames;
        ASSERT_TRUE(drawPhases(kind, frames, error)) << contextKindName(kind) << ": " << error;
        for (int p = 0; p < PHASES; ++p) {
            int max = 0, beyond = 0;
            for (std::size_t i = 0; i + 3 < frames[p].size(); i += 4) {
                int pixel = 0;
                for (int c = 0; c < 3; ++c) {
                    int d = std::abs(frames[p][i + c] - reference[p][i + c]);
                    pixel = d > pixel ? d : pixel;
                }
                max = pixel > max ? pixel : max;
                if (pixel > 4) ++beyond;
            }
            std::printf("phase %2d %-8s max %3d, %d pixels beyond 4 levels\n", p + 1, contextKindName(kind), max,
                        beyond);
            // ES filters cube maps across face seams (desktop GL does not
            // unless asked), which moves a few texels of the sphere map.
            const int allowed = kind == ContextKind::Es30 ? W * H / 1000 : W * H / 10000;
            EXPECT_LE(beyond, allowed) << "phase " << p + 1 << " on " << contextKindName(kind);
        }
    }
}

}  // namespace
