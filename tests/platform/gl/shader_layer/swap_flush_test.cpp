// A draw that is the last GL call before the buffer swap, or before a read of
// the pixels, is in the picture: the layer holds a batch back until the next
// call that is not a draw, and the back-ends' SwapBuffers pass the GL
// binding's swap entry, which the layer fills with its flush. Read below the
// layer (glDriver), the pixels show whether the batch reached the driver.
#define EMBM_GL_NO_MACROS
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/gl/gl_api.h"
#include "platform/gl/shader_layer.h"
#include "platform/win32.h"
#include "tests/platform/gl/shader_layer/layer_context.h"
#include "tests/support/offscreen_gl.h"

namespace {

constexpr int SIDE = 8;

struct Pixel {
    std::uint8_t r, g, b, a;
};

// The centre pixel as the driver holds it, asking nothing of the layer.
Pixel driverCentre() {
    Pixel p{};
    glDriver.glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glDriver.glReadPixels(SIDE / 2, SIDE / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &p);
    return p;
}

// A red quad over the whole viewport as the frame's last call.
void redQuadLast() {
    glTable.glDisable(GL_TEXTURE_2D);
    glTable.glDisable(GL_DEPTH_TEST);
    glTable.glMatrixMode(GL_PROJECTION);
    glTable.glLoadIdentity();
    glTable.glMatrixMode(GL_MODELVIEW);
    glTable.glLoadIdentity();
    glTable.glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
    glTable.glClear(GL_COLOR_BUFFER_BIT);
    glTable.glColor3f(1.0f, 0.0f, 0.0f);
    glTable.glBegin(GL_QUADS);
    glTable.glVertex2f(-1.0f, -1.0f);
    glTable.glVertex2f(1.0f, -1.0f);
    glTable.glVertex2f(1.0f, 1.0f);
    glTable.glVertex2f(-1.0f, 1.0f);
    glTable.glEnd();
}

enum class FrameEnd { Swap, ReadPixels };

struct Case {
    ContextKind kind;
    FrameEnd end;
};

class FrameEndFlushes : public ::testing::TestWithParam<Case> {};

TEST_P(FrameEndFlushes, LastDrawIsInThePicture) {
    KindContext gl(GetParam().kind, SIDE, SIDE);
    REQUIRE_GL(gl);
    redQuadLast();
    glDriver.glFinish();
    const Pixel held = driverCentre();
    // The quad waits in the batch: without the flush the picture is the clear colour.
    EXPECT_EQ(held.r, 0);
    EXPECT_EQ(held.b, 255);

    const int draws = shaderLayerStats().draws;
    if (GetParam().end == FrameEnd::Swap) {
        EXPECT_TRUE(SwapBuffers(reinterpret_cast<HDC>(1)));
        glDriver.glFinish();
        const Pixel shown = driverCentre();
        EXPECT_EQ(shown.r, 255);
        EXPECT_EQ(shown.b, 0);
    } else {
        Pixel read{};
        glTable.glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glTable.glReadPixels(SIDE / 2, SIDE / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &read);
        EXPECT_EQ(read.r, 255);
        EXPECT_EQ(read.b, 0);
    }
    EXPECT_EQ(shaderLayerStats().draws - draws, 1);
    EXPECT_EQ(glTable.glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

INSTANTIATE_TEST_SUITE_P(Contexts, FrameEndFlushes,
                         ::testing::Values(Case{ContextKind::Core33, FrameEnd::Swap},
                                           Case{ContextKind::Es30, FrameEnd::Swap},
                                           Case{ContextKind::Core33, FrameEnd::ReadPixels},
                                           Case{ContextKind::Es30, FrameEnd::ReadPixels}),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.kind == ContextKind::Core33 ? "Core33" : "Es30") +
                                    (info.param.end == FrameEnd::Swap ? "Swap" : "ReadPixels");
                         });

// Released, the layer gives the swap entry back: a swap then calls nothing
// of the layer's (its batch and buffers are gone with it).
TEST(FrameEndFlushes, ReleasedLayerLeavesTheSwapEntryToTheDriverTable) {
    KindContext gl(ContextKind::Core33, SIDE, SIDE);
    REQUIRE_GL(gl);
    EXPECT_NE(glTable.embmBeforeSwapBuffers, glDriver.embmBeforeSwapBuffers);
    releaseShaderLayer();
    EXPECT_EQ(glTable.embmBeforeSwapBuffers, glDriver.embmBeforeSwapBuffers);
    EXPECT_NE(glTable.embmBeforeSwapBuffers, nullptr);
    EXPECT_TRUE(SwapBuffers(reinterpret_cast<HDC>(1)));
}

}  // namespace
