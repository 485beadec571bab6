// One program per distinct state: set-ups that draw alike share a program,
// set-ups that draw differently do not, and going back to a set-up seen
// before builds nothing.
#define EMBM_GL_NO_MACROS
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/gl/gl_api.h"
#include "platform/gl/shader_layer.h"
#include "tests/platform/gl/shader_layer/layer_context.h"
#include "tests/support/offscreen_gl.h"

namespace {

// Makes a texture of a single texel and leaves it bound on the active unit. GL reads only as many
// of the four bytes as the format has channels: three for GL_RGB, one for GL_ALPHA.
GLuint texture(GLint internalFormat, GLenum format) {
    GLuint name = 0;
    const GLubyte texels[4] = {10, 20, 30, 40};
    glTable.glGenTextures(1, &name);
    glTable.glBindTexture(GL_TEXTURE_2D, name);
    glTable.glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, 1, 1, 0, format, GL_UNSIGNED_BYTE, texels);
    return name;
}

void draw() {
    glTable.glBegin(GL_TRIANGLES);
    glTable.glVertex2f(0, 0);
    glTable.glVertex2f(1, 0);
    glTable.glVertex2f(0, 1);
    glTable.glEnd();
    glTable.glFlush();  // the layer draws what it has gathered
}

// The counter is read on both sides of the change and the draw together, so a program built at
// either point is counted.
int builtBy(const std::function<void()>& change) {
    const int before = shaderLayerStats().programsBuilt;
    change();
    draw();
    return shaderLayerStats().programsBuilt - before;
}

TEST(ShaderLayerPrograms, OnePerDistinctState) {
    KindContext gl(ContextKind::Core33, 8, 8);
    REQUIRE_GL(gl);
    const GLuint rgb = texture(GL_RGB8, GL_RGB);
    const GLuint rgb2 = texture(GL_RGB8, GL_RGB);
    const GLuint alpha = texture(GL_ALPHA8, GL_ALPHA);
    glTable.glDisable(GL_TEXTURE_2D);
    // Anything this untextured draw builds falls outside the counts of the steps.
    draw();

    struct Step {
        const char* what;
        std::function<void()> change;
        int built;
    };
    // The steps are cumulative: each one changes the state its predecessor left, so their order is
    // part of the test and a new step alters what the later ones start from. Four of them expect a
    // build: the RGB texture, the alpha texture, replace mode and texgen. Turning texgen off
    // returns to the alpha texture in replace mode, already built.
    const std::vector<Step> steps = {
        {"texturing on, an RGB texture, modulate: its own", [&] { glTable.glEnable(GL_TEXTURE_2D); glTable.glBindTexture(GL_TEXTURE_2D, rgb); }, 1},
        {"another RGB texture: same program", [&] { glTable.glBindTexture(GL_TEXTURE_2D, rgb2); }, 0},
        {"an alpha texture: its own", [&] { glTable.glBindTexture(GL_TEXTURE_2D, alpha); }, 1},
        {"the alpha texture again", [&] { glTable.glBindTexture(GL_TEXTURE_2D, rgb); glTable.glBindTexture(GL_TEXTURE_2D, alpha); }, 0},
        {"replace mode", [&] { glTable.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE); }, 1},
        {"combine sources of a unit not in combine mode: no change",
         [&] { glTable.glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE1_RGB, GL_CONSTANT); }, 0},
        {"a disabled unit's environment: no change", [&] {
             // Unit 1 never has texturing enabled in this test. Unit 0 is made active again
             // because the later steps act on whichever unit is active.
             glTable.glActiveTextureARB(GL_TEXTURE1);
             glTable.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_ADD);
             glTable.glActiveTextureARB(GL_TEXTURE0);
         }, 0},
        {"texgen set but not enabled: no change", [&] { glTable.glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP); }, 0},
        {"texgen enabled", [&] { glTable.glEnable(GL_TEXTURE_GEN_S); }, 1},
        {"texgen off, back to replace: built before", [&] { glTable.glDisable(GL_TEXTURE_GEN_S); }, 0},
        {"texturing off: the plainest program, built at install", [&] { glTable.glDisable(GL_TEXTURE_2D); }, 0},
    };
    for (const Step& s : steps) EXPECT_EQ(builtBy(s.change), s.built) << s.what;
    EXPECT_EQ(shaderLayerStats().programsRejected, 0) << shaderLayerLastProgramError();
    EXPECT_EQ(glTable.glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace

namespace {

// A texture whose name lies past the layer's direct table still samples as
// its format says: a luminance texture made after thousands of others gives
// grey, not red.
TEST(ShaderLayerTextures, LargeNamesKeepTheirFormat) {
    KindContext gl(ContextKind::Es30, 8, 8);
    REQUIRE_GL(gl);
    std::vector<GLuint> names(5000);
    glTable.glGenTextures(static_cast<GLsizei>(names.size()), names.data());
    // 5000 names are requested so that the last one is 4096 or more; if the driver numbers them
    // otherwise, the test stops here, since the rest would not reach the case it is about.
    ASSERT_GE(names.back(), 4096u);
    for (int round = 0; round < 2; ++round) {  // the second time in a slot freed by the delete
        // A copy, because the end of the round overwrites names.back().
        const GLuint name = names.back();
        glTable.glBindTexture(GL_TEXTURE_2D, name);
        const GLubyte grey = 200;
        glTable.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTable.glTexImage2D(GL_TEXTURE_2D, 0, GL_LUMINANCE8, 1, 1, 0, GL_LUMINANCE, GL_UNSIGNED_BYTE, &grey);
        glTable.glEnable(GL_TEXTURE_2D);
        glTable.glMatrixMode(GL_PROJECTION);
        // glOrtho multiplies the current matrix, so without this the second round would stack its
        // projection on the first round's.
        glTable.glLoadIdentity();
        glTable.glOrtho(0, 1, 0, 1, -1, 1);
        glTable.glBegin(GL_QUADS);
        glTable.glVertex2f(0, 0);
        glTable.glVertex2f(1, 0);
        glTable.glVertex2f(1, 1);
        glTable.glVertex2f(0, 1);
        glTable.glEnd();
        // The quad covers the whole frame buffer, so the first pixel is enough. The current colour
        // is still GL's initial white, so modulating leaves the texel's 200 as it is, and
        // luminance must put it in red, green and blue alike.
        const std::vector<std::uint8_t> rgba = gl.readRGBA();
        EXPECT_EQ(rgba[0], 200);
        EXPECT_EQ(rgba[1], 200) << "round " << round;
        EXPECT_EQ(rgba[2], 200);
        glTable.glDeleteTextures(1, &name);
        // The new name takes the deleted one's place in the vector, so the second round uses it
        // and the final delete frees it.
        glTable.glGenTextures(1, &names.back());
    }
    glTable.glDeleteTextures(static_cast<GLsizei>(names.size()), names.data());
    EXPECT_EQ(glTable.glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
