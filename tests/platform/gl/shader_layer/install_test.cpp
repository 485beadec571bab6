// Putting the shader layer in front of the table and taking it away, and
// what the program's capability discovery finds through it.
#define EMBM_GL_NO_MACROS
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/gl/gl_api.h"
#include "platform/gl/gl_capabilities.h"
#include "platform/gl/shader_layer.h"
#include "tests/platform/gl/shader_layer/layer_context.h"
#include "tests/support/offscreen_gl.h"

namespace {

void* resolve(const char* name) { return KindContext::procAddress(name); }

TEST(ShaderLayerInstall, ReleaseGivesTheTableBackUnlessANewLoadFilledIt) {
    KindContext gl(ContextKind::Core33, 8, 8);
    REQUIRE_GL(gl);
    ASSERT_TRUE(shaderLayerInstalled());
    EXPECT_NE(glTable.glBegin, glDriver.glBegin);
    releaseShaderLayer();
    EXPECT_FALSE(shaderLayerInstalled());
    EXPECT_EQ(std::memcmp(&glTable, &glDriver, sizeof glTable), 0) << "the driver's table, as loaded";

    ASSERT_TRUE(installShaderLayer(ShaderDialect::Glsl330));
    // A new load: the loader puts a layer of the new context's own in front
    // of the driver's table (a core context has no other way to draw).
    loadGLEntryPoints(&resolve);
    ASSERT_TRUE(shaderLayerInstalled());
    EXPECT_NE(glTable.glBegin, glDriver.glBegin);
    releaseShaderLayer();
    EXPECT_EQ(std::memcmp(&glTable, &glDriver, sizeof glTable), 0) << "the new load's table, not the old one";
}

TEST(ShaderLayerInstall, RefusesAContextWithoutShadersAndLeavesTheTable) {
    KindContext gl(ContextKind::Core33, 8, 8);
    REQUIRE_GL(gl);
    releaseShaderLayer();
    const GLTable before = glTable;
    glDriver.glCreateShader = nullptr;
    EXPECT_FALSE(installShaderLayer(ShaderDialect::Glsl330));
    EXPECT_FALSE(shaderLayerInstalled());
    EXPECT_EQ(std::memcmp(&glTable, &before, sizeof glTable), 0);
}

// A dialect the context does not compile is refused too: GLSL ES 3.00 on a
// desktop core context builds, but GLSL 3.30 on an ES 3.0 context does not.
TEST(ShaderLayerInstall, RefusesADialectTheContextCannotCompile) {
    KindContext gl(ContextKind::Es30, 8, 8);
    REQUIRE_GL(gl);
    releaseShaderLayer();
    EXPECT_FALSE(installShaderLayer(ShaderDialect::Glsl330));
    EXPECT_NE(std::string(shaderLayerLastProgramError()), "");
    EXPECT_TRUE(installShaderLayer(ShaderDialect::Essl300));
}

// The discovery reads the extension string the layer answers (a core
// context has none) and the limits: every capability the Scene requires.
TEST(ShaderLayerInstall, DiscoveryFindsWhatTheSceneRequires) {
    for (ContextKind kind : {ContextKind::Core33, ContextKind::Es30}) {
        KindContext gl(kind, 8, 8);
        REQUIRE_GL(gl);
        glCaps = GLCapabilities{};
        ASSERT_TRUE(discoverGLCapabilities()) << contextKindName(kind);
        EXPECT_TRUE(glCaps.hasMultitexture);
        EXPECT_GE(glCaps.textureUnits, 3);
        EXPECT_TRUE(glCaps.hasTextureEnvCombine);
        EXPECT_TRUE(glCaps.hasEnvmapBumpmap);
        EXPECT_TRUE(glCaps.hasCubeMap);
        EXPECT_TRUE(glCaps.hasEdgeClamp);
        EXPECT_GE(glCaps.bumpNumTexUnits, 3);
        EXPECT_EQ(glCaps.bumpRotMatrixSize, 4);
        EXPECT_GT(glCaps.maxTextureSize, 0);
        EXPECT_GT(glCaps.maxCubeMapSize, 1);
        EXPECT_EQ(glTable.glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << contextKindName(kind);
        glCaps = GLCapabilities{};
    }
}

// Errors the layer finds are reported by glGetError, once, as GL would.
TEST(ShaderLayerInstall, ErrorsOfTheKeptStateReachGetError) {
    KindContext gl(ContextKind::Es30, 8, 8);
    REQUIRE_GL(gl);
    glTable.glMatrixMode(GL_PROJECTION);
    glTable.glPopMatrix();
    EXPECT_EQ(glTable.glGetError(), static_cast<GLenum>(GL_STACK_UNDERFLOW));
    EXPECT_EQ(glTable.glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    glTable.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_SRC_COLOR);
    EXPECT_EQ(glTable.glGetError(), static_cast<GLenum>(GL_INVALID_ENUM));
    glTable.glEnd();
    EXPECT_EQ(glTable.glGetError(), static_cast<GLenum>(GL_INVALID_OPERATION));
}

}  // namespace
