// The stand-in behind a whole Scene on real Mesa: every texture the Scene
// draws with gets its image through the table, so no frame of any phase asks
// the driver for a texture's format (each such query makes Mesa flush in the
// middle of the frame).
#define EMBM_GL_NO_MACROS
#include <string>

#include "platform/gl/envmap_bumpmap_standin.h"
#include "platform/gl/gl_api.h"
#include "scene/display_state.h"
#include "state/load_failed.h"
#include "tests/scene/scene_fixture.h"

namespace {

GLTable realDriver{};
int levelQueries = 0;

void EMBM_GLAPI countingLevelQuery(GLenum target, GLint level, GLenum pname, GLint* params) {
    ++levelQueries;
    realDriver.glGetTexLevelParameteriv(target, level, pname, params);
}

// The Scene is made behind a stand-in whose level queries to the driver count.
class StandInQueries : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        realDriver = glDriver;
        glDriver.glGetTexLevelParameteriv = &countingLevelQuery;
        glTable = glDriver;
        installEnvmapBumpmapStandIn();
        ASSERT_TRUE(envmapBumpmapStandInActive());
        buildScene();
        ASSERT_FALSE(loadFailed);
    }
    void TearDown() override {
        SceneTest::TearDown();
        if (realDriver.glGetTexLevelParameteriv) glDriver = realDriver;
    }
};

}  // namespace

TEST_F(StandInQueries, NoFrameOfAnyPhaseAsksTheDriverForATextureFormat) {
    for (bool overlay : {false, true}) {
        displayState.showSphereMap = overlay;
        for (int phase = 1; phase <= PHASE_COUNT; ++phase) {
            SCOPED_TRACE("phase " + std::to_string(phase) + (overlay ? " with the sphere map drawn" : ""));
            displayState.phase = phase;
            const int bumpDraws = envmapBumpmapStandInStats().bumpDraws;
            levelQueries = 0;
            frame();
            EXPECT_EQ(levelQueries, 0);
            if (phase == 4 || phase == 8 || phase == 11) {
                EXPECT_GT(envmapBumpmapStandInStats().bumpDraws, bumpDraws) << "a bump-mapping phase";
            }
        }
    }
}
