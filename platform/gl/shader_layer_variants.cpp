// The programs the program's phases draw with, built when the layer is
// installed so that no frame waits for a compile: its set-ups replayed
// through the layer's own entries on scratch textures of the formats the
// program uses (RGB, and RGBA for the normal map), each followed by the state check of a draw, and the
// state put back as it was. A set-up not listed here (a user's picture of
// another format, say) is built on its first draw.
#define EMBM_GL_NO_MACROS
#include <cstring>

#include "platform/gl/shader_layer_context.h"

namespace shaderlayer {

namespace {

void combiner(GLint function, GLint source0) {
    glTable.glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, function);
    glTable.glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_RGB, source0);
    glTable.glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_RGB, GL_SRC_COLOR);
    glTable.glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE1_RGB, GL_TEXTURE);
    glTable.glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND1_RGB, GL_SRC_COLOR);
    glTable.glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE2_RGB, GL_TEXTURE);
    glTable.glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND2_RGB, GL_SRC_ALPHA);
}

void unit(int u, GLuint texture, GLenum mode) {
    glTable.glActiveTextureARB(GL_TEXTURE0 + u);
    glTable.glEnable(GL_TEXTURE_2D);
    glTable.glBindTexture(GL_TEXTURE_2D, texture);
    glTable.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, static_cast<GLint>(mode));
}

void check() {
    layer.keyDirty = true;
    prepareDraw();
}

void texgen(GLenum mode, bool r) {
    glTable.glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, static_cast<GLint>(mode));
    glTable.glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, static_cast<GLint>(mode));
    glTable.glEnable(GL_TEXTURE_GEN_S);
    glTable.glEnable(GL_TEXTURE_GEN_T);
    if (r) {
        glTable.glTexGeni(GL_R, GL_TEXTURE_GEN_MODE, static_cast<GLint>(mode));
        glTable.glEnable(GL_TEXTURE_GEN_R);
    }
}

// The single-unit draws (text, screen quads, skybox, the plain phases and the
// sphere-map pass) with unit 0 in `mode`: the modulate mode at start, the
// combiner the bump-mapping phases leave behind after them.
void singleUnitDraws(GLuint flat, GLuint withAlpha, GLuint cube, GLenum mode) {
    unit(0, withAlpha, mode);  // the normal map shown on the screen
    if (mode == GL_COMBINE) combiner(GL_MODULATE, GL_PREVIOUS);
    check();
    glTable.glBindTexture(GL_TEXTURE_2D, flat);
    check();
    texgen(GL_SPHERE_MAP, false);
    check();
    glTable.glDisable(GL_TEXTURE_2D);
    glTable.glEnable(GL_TEXTURE_CUBE_MAP);
    glTable.glBindTexture(GL_TEXTURE_CUBE_MAP, cube);
    texgen(GL_REFLECTION_MAP, true);
    check();
    glTable.glDisable(GL_TEXTURE_CUBE_MAP);
    glTable.glDisable(GL_TEXTURE_GEN_S);
    glTable.glDisable(GL_TEXTURE_GEN_T);
    glTable.glDisable(GL_TEXTURE_GEN_R);
}

void bumpDraws(GLuint flat) {
    const GLfloat identity[4] = {1.0f, 0.0f, 0.0f, 1.0f};
    for (int add = 0; add < 2; ++add) {
        unit(0, flat, GL_COMBINE);
        combiner(GL_MODULATE, GL_PREVIOUS);
        unit(1, flat, GL_COMBINE);
        if (add)
            combiner(GL_ADD, GL_PREVIOUS);
        else
            combiner(GL_REPLACE, GL_TEXTURE);
        unit(2, flat, GL_COMBINE);
        glTable.glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_BUMP_ENVMAP_ATI);
        glTable.glTexEnvi(GL_TEXTURE_ENV, GL_BUMP_TARGET_ATI, GL_TEXTURE1);
        glTable.glTexBumpParameterfvATI(GL_BUMP_ROT_MATRIX_ATI, identity);
        check();
    }
    for (int u = 2; u >= 1; --u) {
        glTable.glActiveTextureARB(GL_TEXTURE0 + u);
        glTable.glDisable(GL_TEXTURE_2D);
    }
}

}  // namespace

void buildPhaseVariants() {
    if (layer.driverUnits < 3) return;
    // What the replay changes, kept to be put back.
    const int activeUnit = layer.activeUnit;
    texenv::UnitState units[LAYER_UNITS];
    std::memcpy(units, layer.units, sizeof units);
    std::uint8_t texgenMode[LAYER_UNITS][4];
    bool texgenEnabled[LAYER_UNITS][4];
    std::memcpy(texgenMode, layer.texgenMode, sizeof texgenMode);
    std::memcpy(texgenEnabled, layer.texgenEnabled, sizeof texgenEnabled);
    float bump[LAYER_UNITS][4];
    std::memcpy(bump, layer.bumpMatrix, sizeof bump);
    GLuint bound2D[LAYER_UNITS], boundCube[LAYER_UNITS];
    std::memcpy(bound2D, layer.bound2D, sizeof bound2D);
    std::memcpy(boundCube, layer.boundCube, sizeof boundCube);

    GLuint textures[3] = {};
    glTable.glGenTextures(3, textures);
    const GLubyte texel[4] = {255, 255, 255, 255};
    glTable.glActiveTextureARB(GL_TEXTURE0);
    glTable.glBindTexture(GL_TEXTURE_2D, textures[0]);
    glTable.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, 1, 1, 0, GL_RGB, GL_UNSIGNED_BYTE, texel);
    glTable.glBindTexture(GL_TEXTURE_CUBE_MAP, textures[1]);
    for (int face = 0; face < 6; ++face)
        glTable.glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, 0, GL_RGB8, 1, 1, 0, GL_RGB, GL_UNSIGNED_BYTE, texel);
    glTable.glBindTexture(GL_TEXTURE_2D, textures[2]);
    glTable.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texel);

    singleUnitDraws(textures[0], textures[2], textures[1], GL_MODULATE);
    bumpDraws(textures[0]);
    singleUnitDraws(textures[0], textures[2], textures[1], GL_COMBINE);

    glTable.glDeleteTextures(3, textures);
    for (int u = 0; u < layer.driverUnits; ++u) {
        glDriver.glActiveTexture(GL_TEXTURE0 + u);
        glDriver.glBindTexture(GL_TEXTURE_2D, bound2D[u]);
        glDriver.glBindTexture(GL_TEXTURE_CUBE_MAP, boundCube[u]);
    }
    glDriver.glActiveTexture(GL_TEXTURE0 + activeUnit);
    layer.activeUnit = activeUnit;
    layer.matrices.setActiveUnit(activeUnit);
    std::memcpy(layer.units, units, sizeof units);
    std::memcpy(layer.texgenMode, texgenMode, sizeof texgenMode);
    std::memcpy(layer.texgenEnabled, texgenEnabled, sizeof texgenEnabled);
    std::memcpy(layer.bumpMatrix, bump, sizeof bump);
    std::memcpy(layer.bound2D, bound2D, sizeof bound2D);
    std::memcpy(layer.boundCube, boundCube, sizeof boundCube);
    ++layer.bumpSerial;
    layer.keyDirty = true;
}

}  // namespace shaderlayer
