// Every texture of the system built from the committed data set, with the
// arguments the scene set-up uses, on real Mesa.
#include <gtest/gtest.h>

#include "font/font.h"
#include "platform/double/win32_double.h"
#include "state/load_failed.h"
#include "tests/texture/gl_fixture.h"
#include "texture/skybox_faces.h"
#include "texture/texture.h"

class ShippedData : public MesaTextureTest {};

TEST_F(ShippedData, EveryTextureLoadsWithoutAMessage) {
    bool fontFailed = false;
    Font font("data/font.bmp", fontFailed);
    EXPECT_FALSE(fontFailed);

    Texture sphereMap, base, bump, cube;
    Texture faces[SKYBOX_FACES];
    sphereMap.createRenderTarget(256, 256, false, 3);
    EXPECT_TRUE(base.loadFromFile("data/base.jpg", false, 3, false));
    EXPECT_TRUE(bump.buildNormalMap("data/bump.jpg", true, 1, false, 1.0f, nullptr, false));
    EXPECT_TRUE(loadSkyboxFaces("data/opengl/", "jpg", faces, false, 3, false));
    EXPECT_TRUE(cube.loadCubeMap("data/opengl/", "jpg", 3, false));

    EXPECT_FALSE(loadFailed);
    EXPECT_TRUE(win32double::callsNamed("MessageBox").empty());
    for (const Texture* texture : {&font.texture, &sphereMap, &base, &bump, &cube, &faces[0], &faces[3], &faces[5]})
        EXPECT_TRUE(glIsTexture(texture->textureId));

    // The font picture is the 16 x 16 grid of 16-pixel cells the glyph quads assume.
    glBindTexture(GL_TEXTURE_2D, font.texture.textureId);
    EXPECT_EQ(levelParameter(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH), 256);
    EXPECT_EQ(levelParameter(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT), 256);
    // The bump texture keeps the height map's size (a power of two already).
    glBindTexture(GL_TEXTURE_2D, bump.textureId);
    EXPECT_EQ(levelParameter(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT), GL_RGBA8);
}
