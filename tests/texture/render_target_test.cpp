// The sphere-map render target on real Mesa: its level sizes, and that a
// mipmapped target is complete (usable) after a copy into level 0.
#include <gtest/gtest.h>

#include "tests/texture/gl_fixture.h"
#include "texture/texture.h"

namespace {

// One expected mipmap level; level 0 is the full size.
struct Level {
    int level, width, height;
};

// Draws the bound 2D texture over the whole frame buffer, magnified, with
// GL_REPLACE: a complete texture shows its texels, an incomplete one leaves
// the vertex colour (green).
std::vector<std::uint8_t> drawWithTexture(OffscreenGL& gl) {
    glViewport(0, 0, gl.width(), gl.height());
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glColor3f(0.0f, 1.0f, 0.0f);
    glBegin(GL_QUADS);
    // The coordinates cover only 0.05 of the texture, about 3.2 texels of a 64-wide one, stretched
    // over the whole frame. Magnified drawing reads level 0, so the lower levels matter only for
    // whether the texture is complete, not for the colour seen.
    glTexCoord2f(0.25f, 0.25f);
    glVertex2f(-1.0f, -1.0f);
    glTexCoord2f(0.3f, 0.25f);
    glVertex2f(1.0f, -1.0f);
    glTexCoord2f(0.3f, 0.3f);
    glVertex2f(1.0f, 1.0f);
    glTexCoord2f(0.25f, 0.3f);
    glVertex2f(-1.0f, 1.0f);
    glEnd();
    glDisable(GL_TEXTURE_2D);
    // Puts back GL's default mode, so that later drawing isn't affected.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    // One pixel from the middle as red, green, blue, alpha: index 0 is 255 when the red texture
    // was used, index 1 is 255 when the green vertex colour came through.
    return gl.readRGBA(gl.width() / 2, gl.height() / 2, 1, 1);
}

// Clears the frame to red and copies its lower left corner into the bound texture, whose level 0
// must already be defined. The frame has to be at least width x height, as pixels copied from
// outside it are undefined.
void fillLevelZeroWithRed(int width, int height) {
    glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, width, height);
    // The frame goes back to black so that a red pixel read later can only come from the texture,
    // not from this clear.
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

}  // namespace

class RenderTarget : public MesaTextureTest {};

struct TargetCase {
    int width, height, filterMode;
    bool driverGeneratesMipmaps;
    std::vector<Level> levels;  // the glTexImage2D calls, all without pixels
};

// A filter mode of 2 or more needs the full chain, and modes below that, -1 included, only level
// 0. Each side halves down to 1 and stays there, so 64 x 16 passes 4 x 1 and 2 x 1 and ends at 1 x
// 1 after seven levels.
TEST_F(RenderTarget, DefinesLevelsWithoutPixels) {
    const TargetCase cases[] = {
        {128, 128, 1, true, {{0, 128, 128}}},
        {256, 256, 0, false, {{0, 256, 256}}},
        {128, 128, 3, true, {{0, 128, 128}}},  // the driver makes the rest
        {16, 16, 3, false, {{0, 16, 16}, {1, 8, 8}, {2, 4, 4}, {3, 2, 2}, {4, 1, 1}}},
        {64, 16, 2, false,
         {{0, 64, 16}, {1, 32, 8}, {2, 16, 4}, {3, 8, 2}, {4, 4, 1}, {5, 2, 1}, {6, 1, 1}}},
        {32, 32, -1, false, {{0, 32, 32}}},
        {32, 32, 5, false, {{0, 32, 32}, {1, 16, 16}, {2, 8, 8}, {3, 4, 4}, {4, 2, 2}, {5, 1, 1}}},
    };
    for (const TargetCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " filter " << c.filterMode
                                        << (c.driverGeneratesMipmaps ? " with" : " without")
                                        << " generated mipmaps");
        // Overrides the real driver's answer for this case; the end of the loop puts mesaCaps
        // back.
        glCaps.hasGenerateMipmap = c.driverGeneratesMipmaps;
        Texture texture;
        // Four differs from the three channels of the GL_RGB8 target, so the check below would
        // notice if createRenderTarget changed it.
        texture.image.bytesPerPixel = 4;
        glrecorder::start();
        texture.createRenderTarget(c.width, c.height, false, c.filterMode);
        glrecorder::stop();
        auto uploads = glrecorder::callsNamed("glTexImage2D");
        ASSERT_EQ(uploads.size(), c.levels.size());
        for (size_t i = 0; i < uploads.size(); ++i) {
            const Level& level = c.levels[i];
            // The arguments in call order: target, level, internal format, width, height, border,
            // format, type and the pixel pointer, where 0 stands for null.
            EXPECT_EQ(uploads[i].args, (std::vector<double>{GL_TEXTURE_2D, static_cast<double>(level.level), GL_RGB8,
                                                            static_cast<double>(level.width),
                                                            static_cast<double>(level.height), 0, GL_RGB,
                                                            GL_UNSIGNED_BYTE, 0}));
            EXPECT_EQ(levelParameter(GL_TEXTURE_2D, level.level, GL_TEXTURE_WIDTH), level.width);
            EXPECT_EQ(levelParameter(GL_TEXTURE_2D, level.level, GL_TEXTURE_HEIGHT), level.height);
        }
        // Both conditions are needed: the 128 x 128 case with filter 1 has a driver that can
        // generate levels but doesn't ask it to.
        bool generated = c.driverGeneratesMipmaps && c.filterMode >= 2;
        EXPECT_EQ(callsWithFirstArg("glHint", GL_GENERATE_MIPMAP_HINT_SGIS).size(), generated ? 1u : 0u);
        // Reads the texture that is bound now, so it relies on createRenderTarget leaving its
        // texture bound.
        EXPECT_EQ(textureParameter(GL_TEXTURE_2D, GL_GENERATE_MIPMAP_SGIS), generated ? GL_TRUE : GL_FALSE);
        EXPECT_EQ(texture.image.width, c.width);
        EXPECT_EQ(texture.image.height, c.height);
        EXPECT_EQ(texture.image.bytesPerPixel, 4) << "only the size is recorded";
        EXPECT_EQ(textureParameter(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S), GL_CLAMP_TO_EDGE);
        // Empties the recording so that the next case counts only its own calls.
        glrecorder::clear();
        glCaps = mesaCaps;
    }
}

TEST_F(RenderTarget, MipmappedTargetIsUsableAfterACopyIntoLevelZero) {
    // The control: level 0 alone with a mipmapped filter is incomplete, and
    // the drawing then shows the vertex colour.
    GLuint alone = 0;
    glGenTextures(1, &alone);
    glBindTexture(GL_TEXTURE_2D, alone);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    // A null pointer reserves the level without giving it contents; the copy that follows fills
    // it.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, 64, 64, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
    fillLevelZeroWithRed(64, 64);
    auto control = drawWithTexture(*gl);
    EXPECT_EQ(control[1], 255) << "an incomplete texture must not be used";
    glDeleteTextures(1, &alone);

    // With generation on, the driver remakes the lower levels when level 0 changes. Allocated by
    // hand, they exist but are never filled here, which is enough for completeness, and the
    // magnified drawing doesn't read them.
    for (bool generates : {true, false}) {
        SCOPED_TRACE(generates ? "generated mipmaps" : "levels allocated by hand");
        glCaps.hasGenerateMipmap = generates;
        Texture texture;
        texture.createRenderTarget(64, 64, false, 3);
        fillLevelZeroWithRed(64, 64);
        auto pixel = drawWithTexture(*gl);
        EXPECT_EQ(pixel[0], 255);
        EXPECT_EQ(pixel[1], 0);
        glCaps = mesaCaps;
    }
}

// The old name must be deleted before a new one is generated. The test checks the deleted name
// rather than expecting a different new one, because GL may give out a freed name again. The third
// argument is true here and gives GL_REPEAT, where false gave GL_CLAMP_TO_EDGE above.
TEST_F(RenderTarget, RebuildReplacesTheName) {
    Texture texture;
    texture.createRenderTarget(64, 64, true, 1);
    // Kept now because the rebuild overwrites textureId.
    GLuint first = texture.textureId;
    glrecorder::start();
    texture.createRenderTarget(128, 128, true, 1);
    glrecorder::stop();
    auto names = glrecorder::callNames();
    ASSERT_GE(names.size(), 2u);
    EXPECT_EQ(names[0], "glDeleteTextures");
    EXPECT_EQ(glrecorder::callsNamed("glDeleteTextures")[0].args.at(1), first);
    EXPECT_EQ(names[1], "glGenTextures");
    EXPECT_EQ(levelParameter(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH), 128);
    EXPECT_EQ(textureParameter(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S), GL_REPEAT);
}
