// Batches: successive draws of one state become one draw, anything else in
// between ends the batch first, and what is drawn is what separate draws
// would give, in their order.
#define EMBM_GL_NO_MACROS
#include <gtest/gtest.h>

#include <vector>

#include "geometry/sphere.h"
#include "platform/gl/gl_api.h"
#include "platform/gl/shader_layer.h"
#include "tests/platform/gl/shader_layer/layer_context.h"
#include "tests/support/offscreen_gl.h"

namespace {

constexpr int W = 32;
constexpr int H = 16;

GLuint solid(GLubyte r, GLubyte g, GLubyte b) {
    GLuint name = 0;
    const GLubyte texel[4] = {r, g, b, 255};
    glTable.glGenTextures(1, &name);
    glTable.glBindTexture(GL_TEXTURE_2D, name);
    glTable.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTable.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texel);
    return name;
}

void quad(float x0, float x1) {
    glTable.glBegin(GL_TRIANGLE_STRIP);
    glTable.glVertex2f(x0, 0);
    glTable.glVertex2f(x1, 0);
    glTable.glVertex2f(x0, H);
    glTable.glVertex2f(x1, H);
    glTable.glEnd();
}

void screen() {
    glTable.glDisable(GL_DEPTH_TEST);
    glTable.glMatrixMode(GL_PROJECTION);
    glTable.glLoadIdentity();
    glTable.glOrtho(0, W, 0, H, -1, 1);
    glTable.glMatrixMode(GL_MODELVIEW);
    glTable.glLoadIdentity();
}

const std::uint8_t* pixel(const std::vector<std::uint8_t>& rgba, int x, int y) { return &rgba[(y * W + x) * 4]; }

struct Way {
    ContextKind kind;
    bool map;  // false: the buffers are written with glBufferSubData (WebGL 2 cannot map)
};

class ShaderLayerBatches : public ::testing::TestWithParam<Way> {};

TEST_P(ShaderLayerBatches, OneDrawPerStateInOrder) {
    KindContext gl(GetParam().kind, W, H);
    REQUIRE_GL(gl);
    if (!GetParam().map) {
        releaseShaderLayer();
        glDriver.glMapBufferRange = nullptr;
        ASSERT_TRUE(installShaderLayer(GetParam().kind == ContextKind::Es30 ? ShaderDialect::Essl300
                                                                             : ShaderDialect::Glsl330));
    }
    screen();
    const GLuint red = solid(255, 0, 0), green = solid(0, 255, 0);
    glTable.glEnable(GL_TEXTURE_2D);
    glTable.glFinish();

    // Forty strips of one state: one draw.
    int draws = shaderLayerStats().draws;
    drawUnitSphere(40, 40);
    glTable.glFlush();
    EXPECT_EQ(shaderLayerStats().draws - draws, 1);

    // A colour between strips joins them; the colour is each vertex's own.
    glTable.glClear(GL_COLOR_BUFFER_BIT);
    glTable.glBindTexture(GL_TEXTURE_2D, red);
    draws = shaderLayerStats().draws;
    glTable.glColor3f(1.0f, 1.0f, 1.0f);
    quad(0, 8);
    glTable.glColor3f(0.0f, 0.0f, 0.0f);
    quad(8, 16);
    glTable.glColor3f(1.0f, 1.0f, 1.0f);
    // A new binding ends the batch: the quads before keep red.
    glTable.glBindTexture(GL_TEXTURE_2D, green);
    quad(16, 24);
    // Lines cannot join: drawn after the green quad, over it.
    glTable.glDisable(GL_TEXTURE_2D);
    glTable.glColor3f(0.0f, 0.0f, 1.0f);
    glTable.glBegin(GL_LINES);
    glTable.glVertex2f(20.5f, 0.0f);
    glTable.glVertex2f(20.5f, H);
    glTable.glEnd();
    glTable.glColor3f(1.0f, 1.0f, 1.0f);
    const std::vector<std::uint8_t> rgba = gl.readRGBA();
    EXPECT_EQ(shaderLayerStats().draws - draws, 3);
    const std::uint8_t* a = pixel(rgba, 4, 8);
    const std::uint8_t* b = pixel(rgba, 12, 8);
    const std::uint8_t* c = pixel(rgba, 18, 8);
    const std::uint8_t* line = pixel(rgba, 20, 8);
    EXPECT_EQ(a[0], 255); EXPECT_EQ(a[1], 0);
    EXPECT_EQ(b[0], 0); EXPECT_EQ(b[1], 0);
    EXPECT_EQ(c[0], 0); EXPECT_EQ(c[1], 255);
    EXPECT_EQ(line[2], 255); EXPECT_EQ(line[1], 0);
    EXPECT_EQ(glTable.glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

INSTANTIATE_TEST_SUITE_P(Contexts, ShaderLayerBatches,
                         ::testing::Values(Way{ContextKind::Core33, true}, Way{ContextKind::Es30, true},
                                           Way{ContextKind::Es30, false}),
                         [](const ::testing::TestParamInfo<Way>& info) {
                             return std::string(info.param.kind == ContextKind::Core33 ? "Core33" : "Es30") +
                                    (info.param.map ? "Mapped" : "SubData");
                         });

}  // namespace
