// The program's capability discovery on this machine's Mesa finds the
// extension through the stand-in, fetches both of its entry points, reads
// sensible values through them, and the entry points it keeps work.
#include <gtest/gtest.h>

#include "platform/double/win32_double.h"
#include "platform/gl/envmap_bumpmap_standin.h"
#include "platform/gl/gl_api.h"
#include "platform/gl/gl_capabilities.h"
#include "tests/support/offscreen_gl.h"

typedef void(EMBM_GLAPI* GetTexBumpParameterfvFn)(GLenum, GLfloat*);

TEST(StandInCapabilities, DiscoveryFindsTheExtensionAndItsEntryPoints) {
    OffscreenGL gl(16, 16);
    REQUIRE_GL(gl);
    ASSERT_TRUE(envmapBumpmapStandInActive());
    win32double::reset();
    glCaps = GLCapabilities{};
    ASSERT_TRUE(discoverGLCapabilities());

    EXPECT_TRUE(glCaps.hasEnvmapBumpmap);
    EXPECT_TRUE(glCaps.hasMultitexture);
    EXPECT_TRUE(glCaps.hasTextureEnvCombine);
    ASSERT_NE(glCaps.glTexBumpParameterfvATI, nullptr);
    ASSERT_NE(glCaps.glGetTexBumpParameterivATI, nullptr);
    EXPECT_EQ(reinterpret_cast<void*>(glCaps.glTexBumpParameterfvATI), glTableEntry("glTexBumpParameterfvATI"));
    EXPECT_EQ(reinterpret_cast<void*>(glCaps.glGetTexBumpParameterivATI), glTableEntry("glGetTexBumpParameterivATI"));

    EXPECT_EQ(glCaps.bumpRotMatrixSize, 4);
    EXPECT_GE(glCaps.bumpNumTexUnits, 3) << "the bump-mapping phases use unit 2";
    EXPECT_LE(glCaps.bumpNumTexUnits, glCaps.textureUnits);
    for (int i = 0; i < glCaps.bumpNumTexUnits; ++i) EXPECT_EQ(glCaps.bumpTexUnits[i], GL_TEXTURE0_ARB + i);

    // The fetched setter reaches the stand-in's matrix.
    const GLfloat m[4] = {0.5f, -0.25f, 0.125f, 2.0f};
    glCaps.glTexBumpParameterfvATI(GL_BUMP_ROT_MATRIX_ATI, m);
    GLfloat back[4] = {};
    reinterpret_cast<GetTexBumpParameterfvFn>(glTableEntry("glGetTexBumpParameterfvATI"))(GL_BUMP_ROT_MATRIX_ATI,
                                                                                        back);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(back[i], m[i]);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}
