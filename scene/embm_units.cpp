// The three texture units of the bump-mapping phases and their restore.
//
// Unit 0 holds the earth texture, unit 1 the sphere map, unit 2 the bump
// texture in GL_BUMP_ENVMAP_ATI mode, which moves unit 1's coordinates before
// unit 1 samples. The restore leaves unit 0 active with the neutral combiner
// and every other unit disabled, which the plain phases, the skybox, the
// screen quads and the next frame's sphere-map pass rely on.
#include "platform/win32.h"

#include "platform/gl/gl_api.h"
#include "scene/display_state.h"
#include "platform/gl/gl_capabilities.h"
#include "scene/scene.h"

namespace {

const GLfloat IDENTITY_BUMP_MATRIX[4] = {1.0f, 0.0f, 0.0f, 1.0f};

// The RGB combiner of the active unit: function with sources previous or
// texture as given, operands colour, colour, alpha.
void setCombiner(GLint function, GLint source0) {
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB_ARB, function);
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_RGB_ARB, source0);
    glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_RGB_ARB, GL_SRC_COLOR);
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE1_RGB_ARB, GL_TEXTURE);
    glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND1_RGB_ARB, GL_SRC_COLOR);
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE2_RGB_ARB, GL_TEXTURE);
    glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND2_RGB_ARB, GL_SRC_ALPHA);
}

void setNeutralCombiner() { setCombiner(GL_MODULATE, GL_PREVIOUS_ARB); }

void enableUnit(GLuint texture) {
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE_ARB);
}

}  // namespace

void Scene::setUpEmbmUnits(int phase) {
    glCaps.glActiveTextureARB(GL_TEXTURE0_ARB);
    enableUnit(baseTexture.textureId);
    setNeutralCombiner();

    glCaps.glActiveTextureARB(GL_TEXTURE1_ARB);
    enableUnit(sphereMapTexture.textureId);
    if (isEarthPhase(phase))
        setCombiner(GL_ADD, GL_PREVIOUS_ARB);
    else
        setCombiner(GL_REPLACE, GL_TEXTURE);

    glCaps.glActiveTextureARB(GL_TEXTURE2_ARB);
    enableUnit(bumpTexture.textureId);
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB_ARB, GL_BUMP_ENVMAP_ATI);
    glTexEnvi(GL_TEXTURE_ENV, GL_BUMP_TARGET_ATI, GL_TEXTURE1_ARB);
    glCaps.glTexBumpParameterfvATI(GL_BUMP_ROT_MATRIX_ATI, IDENTITY_BUMP_MATRIX);
}

void Scene::restoreEmbmUnits() {
    glCaps.glActiveTextureARB(GL_TEXTURE1_ARB);
    glEnable(GL_TEXTURE_2D);
    setNeutralCombiner();
    glDisable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);
    for (int unit = 1; unit < glCaps.textureUnits; ++unit) {
        glCaps.glActiveTextureARB(GL_TEXTURE0_ARB + unit);
        glDisable(GL_TEXTURE_2D);
    }
    glCaps.glActiveTextureARB(GL_TEXTURE0_ARB);
    glEnable(GL_TEXTURE_2D);
    setNeutralCombiner();
}
