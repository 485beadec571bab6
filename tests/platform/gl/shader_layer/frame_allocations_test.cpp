// The shader layer allocates nothing per frame: a Scene on the layer (core
// 3.3 and ES 3.0), every phase drawn once to build its programs, then frames
// through all phases, the help page included, with the allocation counter
// on. The program's own allocations (the layer's among them) must be none;
// the driver's are its own business; and no program is built after start.
// The counter is checked to see the
// program's allocations first, so the test cannot pass by counting nothing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "allocation_counter.h"
#include "bench_scene.h"
#include "platform/gl/shader_layer.h"
#include "scene/command_keys.h"
#include "scene/display_state.h"
#include "scene/scene.h"
#include "state/key_state.h"
#include "tests/platform/gl/shader_layer/layer_context.h"
#include "tests/support/offscreen_gl.h"

namespace {

bool counterSeesTheProgram() {
    allocations::attribute(true);
    char* volatile block = new char[64];
    delete[] block;
    void* volatile raw = std::malloc(10);
    std::free(raw);
    allocations::attribute(false);
    const allocations::Counts c = allocations::attributed();
    return c.programNew >= 1 && (!allocations::countsMalloc() || c.programMalloc >= 1);
}

void frames(Scene& scene, int count) {
    for (int i = 0; i < count; ++i) {
        displayState.phase = 1 + i % 11;
        keyState.keys[KEY_H] = (i / 11) % 2;
        renderFinished(scene);
    }
}

class LayerAllocations : public ::testing::TestWithParam<ContextKind> {};

TEST_P(LayerAllocations, NoneFromTheProgramPerFrame) {
    ASSERT_TRUE(counterSeesTheProgram());
    ASSERT_TRUE(enterDataDirectory());
    KindContext gl(GetParam(), 800, 600);
    REQUIRE_GL(gl);
    Scene* scene = createBenchScene();
    ASSERT_NE(scene, nullptr);
    const int builtAtStart = shaderLayerStats().programsBuilt;
    frames(*scene, 22);  // every phase with and without the help page
    // The phases' programs were built at start: no frame waits for a compile.
    EXPECT_EQ(shaderLayerStats().programsBuilt, builtAtStart);
    EXPECT_EQ(shaderLayerStats().programsRejected, 0) << shaderLayerLastProgramError();
    allocations::attribute(true);
    frames(*scene, 44);
    allocations::attribute(false);
    const allocations::Counts c = allocations::attributed();
    EXPECT_EQ(c.programNew, 0u) << contextKindName(GetParam());
    EXPECT_EQ(c.programMalloc, 0u) << contextKindName(GetParam());
    destroyBenchScene(scene);
    keyState.keys[KEY_H] = 0;
}

INSTANTIATE_TEST_SUITE_P(Contexts, LayerAllocations, ::testing::Values(ContextKind::Core33, ContextKind::Es30),
                         [](const ::testing::TestParamInfo<ContextKind>& info) {
                             return std::string(info.param == ContextKind::Core33 ? "Core33" : "Es30");
                         });

}  // namespace
