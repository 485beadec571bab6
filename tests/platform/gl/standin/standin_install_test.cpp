// When the stand-in puts itself in front of the table: only where the driver
// lacks the extension but offers fragment programs; and every new context
// starts from the driver's state, not from the previous context's.
#define EMBM_GL_NO_MACROS
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "platform/gl/envmap_bumpmap_standin.h"
#include "platform/gl/gl_api.h"
#include "tests/platform/gl/standin/standin_support.h"
#include "tests/support/offscreen_gl.h"

using namespace standintest;

namespace {

// Read by inventedGetString at the moment of the call, so the text it points to must outlive the
// calls. The loop below points it into a Case's string, which lives as long as the cases array.
const char* inventedExtensions = "";

const GLubyte* EMBM_GLAPI inventedGetString(GLenum name) {
    return reinterpret_cast<const GLubyte*>(name == GL_EXTENSIONS ? inventedExtensions : "invented");
}

// Splits at blanks, so a leading, trailing or doubled blank does not matter when two lists are
// compared; order and duplicates do.
std::vector<std::string> names(const std::string& list) {
    std::vector<std::string> out;
    std::istringstream words(list);
    for (std::string name; words >> name;) out.push_back(name);
    return out;
}

// Counts whole names. The padding lets the first and last name match too, and keeps
// GL_ARB_fragment_program from matching inside GL_ARB_fragment_program_shadow. The search goes on
// one character after a match, so one blank can end a name and begin the next: "A A" counts 2.
int occurrences(const std::string& list, const std::string& name) {
    int n = 0;
    std::string padded = " " + list + " ";
    for (size_t at = padded.find(" " + name + " "); at != std::string::npos;
         at = padded.find(" " + name + " ", at + 1))
        ++n;
    return n;
}

}  // namespace

TEST(StandInInstall, OnlyWhereTheDriverLacksTheExtensionButHasFragmentPrograms) {
    OffscreenGL gl(8, 8);
    REQUIRE_GL(gl);
    const std::string mesa = reinterpret_cast<const char*>(glDriver.glGetString(GL_EXTENSIONS));
    ASSERT_EQ(occurrences(mesa, "GL_ATI_envmap_bumpmap"), 0) << "this machine's Mesa has the extension itself";
    ASSERT_EQ(occurrences(mesa, "GL_ARB_fragment_program"), 1);
    // The last case shows a further condition: without GL_ARB_multitexture in the list, fragment
    // programs alone do not lead to an install.
    struct Case {
        const char* what;
        std::string extensions;
        bool installs;
    } cases[] = {
        {"Mesa as it is", mesa, true},
        {"fragment programs as the last name, no blank after it", "GL_ARB_multitexture GL_ARB_fragment_program",
         true},
        {"the extension itself", "GL_ARB_multitexture GL_ATI_envmap_bumpmap GL_ARB_fragment_program", false},
        {"neither", "GL_ARB_multitexture GL_ARB_texture_env_combine", false},
        {"only a longer name", "GL_ARB_multitexture GL_ARB_fragment_program_shadow", false},
        {"no multitexturing", "GL_ARB_fragment_program", false},
    };
    // The loop overwrites an entry of glDriver, so the whole table is kept here and put back
    // afterwards. The loop uses EXPECT and not ASSERT, so a failing case still reaches that
    // restore.
    const GLTable real = glDriver;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        inventedExtensions = k.extensions.c_str();
        glDriver.glGetString = &inventedGetString;
        // Drops the entries installed for the case before. Without this, a case that must not
        // install would still hold them and the comparison with glDriver would fail.
        glTable = glDriver;
        installEnvmapBumpmapStandIn();

        EXPECT_EQ(envmapBumpmapStandInActive(), k.installs);
        const std::string seen = reinterpret_cast<const char*>(glTable.glGetString(GL_EXTENSIONS));
        if (k.installs) {
            std::vector<std::string> expected = names(k.extensions);
            // The vectors are compared in order, so the added name has to come last. For the
            // second case a list joined without a blank would end in the single name
            // GL_ARB_fragment_programGL_ATI_envmap_bumpmap and fail.
            expected.push_back("GL_ATI_envmap_bumpmap");
            EXPECT_EQ(names(seen), expected) << "the driver's names, then the extension's";
            EXPECT_NE(glTableEntry("glTexBumpParameterfvATI"), nullptr);
            EXPECT_NE(glTableEntry("glGetTexBumpParameterivATI"), nullptr);
            EXPECT_NE(reinterpret_cast<void*>(glTable.glBegin), reinterpret_cast<void*>(glDriver.glBegin));
        } else {
            EXPECT_EQ(seen, k.extensions);
            // Compares the whole table at once, so a declined install may not leave even one entry
            // replaced.
            EXPECT_EQ(std::memcmp(&glTable, &glDriver, sizeof glTable), 0) << "the table is the driver's";
        }
    }
    glDriver = real;
    glTable = glDriver;
    installEnvmapBumpmapStandIn();
    EXPECT_TRUE(envmapBumpmapStandInActive());
}

// The bump combiner of one context does not follow into the next one.
TEST(StandInInstall, ANewContextStartsFromTheDriversState) {
    {
        // The block ends this context before the second one is made. It leaves unit 2 active with
        // a bump combiner and a changed matrix.
        OffscreenGL first(8, 8);
        REQUIRE_GL(first);
        activeTexture(GL_TEXTURE2_ARB);
        glTable.glEnable(GL_TEXTURE_2D);
        glTable.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE_ARB);
        glTable.glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB_ARB, GL_BUMP_ENVMAP_ATI);
        glTable.glTexEnvi(GL_TEXTURE_ENV, GL_BUMP_TARGET_ATI, GL_TEXTURE1_ARB);
        // Differs from the identity in all four entries, so the 1 and 0 read in the second context
        // cannot be left over from here.
        const GLfloat m[4] = {3, 3, 3, 3};
        texBumpMatrix(m);
        glTable.glBegin(GL_TRIANGLES);
        glTable.glEnd();
        // A begin and end without vertices is enough to have the program built. The count of 1
        // gives the 0 expected in the second context its meaning.
        EXPECT_EQ(envmapBumpmapStandInStats().programsBuilt, 1);
    }
    OffscreenGL second(8, 8);
    REQUIRE_GL(second);
    EXPECT_EQ(envmapBumpmapStandInStats().programsBuilt, 0);
    GLint active = 0;
    // Must be read before the switch to unit 2 below, which would hide a unit left over from the
    // first context.
    glTable.glGetIntegerv(GL_ACTIVE_TEXTURE_ARB, &active);
    EXPECT_EQ(active, GL_TEXTURE0_ARB);
    activeTexture(GL_TEXTURE2_ARB);
    GLint value = 0;
    glTable.glGetTexEnviv(GL_TEXTURE_ENV, GL_COMBINE_RGB_ARB, &value);
    EXPECT_EQ(value, GL_MODULATE);
    glTable.glGetTexEnviv(GL_TEXTURE_ENV, GL_BUMP_TARGET_ATI, &value);
    EXPECT_EQ(value, GL_TEXTURE0_ARB);
    GLfloat m[4] = {};
    entry<void(EMBM_GLAPI*)(GLenum, GLfloat*)>("glGetTexBumpParameterfvATI")(GL_BUMP_ROT_MATRIX_ATI, m);
    EXPECT_EQ(m[0], 1.0f);
    EXPECT_EQ(m[1], 0.0f);
    // Unit 2 is neither enabled nor a bump unit: a draw stays fixed function.
    glTable.glBegin(GL_TRIANGLES);
    glTable.glEnd();
    EXPECT_EQ(envmapBumpmapStandInStats().bumpDraws, 0);
    EXPECT_EQ(glTable.glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// The followed state starts from the driver's, also when the context is not
// new: the bump settings below go to the unit that was active at install.
TEST(StandInInstall, FollowsTheUnitActiveAtInstall) {
    OffscreenGL gl(8, 8);
    REQUIRE_GL(gl);
    // Goes to the driver directly, past the table, so the install that follows can learn of unit 2
    // only by asking the driver. If it assumed unit 0, the bump combiner would be filed there and
    // the check of unit 0 below would fail.
    glDriver.glActiveTextureARB(GL_TEXTURE2_ARB);
    glTable = glDriver;
    installEnvmapBumpmapStandIn();
    ASSERT_TRUE(envmapBumpmapStandInActive());
    glTable.glEnable(GL_TEXTURE_2D);
    glTable.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE_ARB);
    glTable.glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB_ARB, GL_BUMP_ENVMAP_ATI);
    glTable.glTexEnvi(GL_TEXTURE_ENV, GL_BUMP_TARGET_ATI, GL_TEXTURE1_ARB);
    GLint value = 0;
    glTable.glGetTexEnviv(GL_TEXTURE_ENV, GL_COMBINE_RGB_ARB, &value);
    EXPECT_EQ(value, GL_BUMP_ENVMAP_ATI);
    activeTexture(GL_TEXTURE0_ARB);
    glTable.glGetTexEnviv(GL_TEXTURE_ENV, GL_COMBINE_RGB_ARB, &value);
    EXPECT_EQ(value, GL_MODULATE) << "unit 0 is not the bump unit";
    glTable.glBegin(GL_TRIANGLES);
    glTable.glEnd();
    EXPECT_EQ(envmapBumpmapStandInStats().bumpDraws, 1);
    EXPECT_EQ(glTable.glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}
