// The stand-in's program reproduces the fixed pipeline's texture
// environments. With a zero rotation matrix the bump unit moves nothing, so a
// draw with it enabled (the stand-in's program) must give Mesa's own picture
// of the same units with the bump unit disabled (Mesa's fixed pipeline).
#include <gtest/gtest.h>

#include <vector>

#include "platform/gl/envmap_bumpmap_standin.h"
#include "platform/gl/gl_api.h"
#include "platform/gl/standin_program_cache.h"
#include "tests/platform/gl/standin/standin_support.h"
#include "tests/support/offscreen_gl.h"

using namespace standintest;

namespace {

// Every case is drawn twice from the same GL state, once with unit 2 enabled as a bump unit and
// once with it disabled, and the two read-back pictures may differ by at most 1 per channel. The
// cases are plain data: a helper writes each unit's environment to GL, and the fixture adds random
// textures, constant colours and a zero matrix. The draw counter shows which path made each
// picture, so a bump draw that fell back to the fixed pipeline cannot pass by matching itself. The
// fixture's helpers leave a unit other than 0 active, so the tests select a unit before they
// rebind a texture.
constexpr int W = 16;
constexpr int H = 16;
// Sits between unit 1, whose coordinates it shifts, and unit 3, which lets a case check that
// colour still flows on past the bump unit.
constexpr int BUMP_UNIT = 2;

// Holds all the environment state of one unit plus the format of its texture. The format belongs
// here because the older modes give different results for different formats.
struct UnitSetup {
    GLenum format;
    GLenum mode;
    GLenum rgbFunction;
    GLenum rgbSource[3];
    GLenum rgbOperand[3];
    GLenum alphaFunction;
    GLenum alphaSource[3];
    GLenum alphaOperand[3];
    float rgbScale;
    float alphaScale;
};

// The combine fields get GL's initial values. An older mode ignores them, but applyUnit writes
// them anyway, so no combine state from an earlier case stays behind in the unit.
UnitSetup legacy(GLenum format, GLenum mode) {
    return {format, mode, GL_MODULATE, {GL_TEXTURE, GL_PREVIOUS_ARB, GL_CONSTANT_ARB},
            {GL_SRC_COLOR, GL_SRC_COLOR, GL_SRC_ALPHA}, GL_MODULATE, {GL_TEXTURE, GL_PREVIOUS_ARB, GL_CONSTANT_ARB},
            {GL_SRC_ALPHA, GL_SRC_ALPHA, GL_SRC_ALPHA}, 1.0f, 1.0f};
}

// Sources and operands pair up by index, so {{TEX, PREV, TEX}, {ALP, IALP, ALP}} reads as texture
// alpha, then one minus previous alpha. Functions with fewer than three arguments ignore the rest,
// which then only fill the array.
struct Args {
    GLenum source[3];
    GLenum operand[3];
};

UnitSetup combine(GLenum rgbFunction, Args rgb, GLenum alphaFunction, Args alpha, float rgbScale = 1.0f,
                  float alphaScale = 1.0f) {
    // The texture is RGBA for every combine case, so texel colour and texel alpha both carry
    // noise, and a mix-up of the two shows in the picture.
    UnitSetup u = legacy(GL_RGBA, GL_COMBINE_ARB);
    u.rgbFunction = rgbFunction;
    u.alphaFunction = alphaFunction;
    for (int i = 0; i < 3; ++i) {
        u.rgbSource[i] = rgb.source[i];
        u.rgbOperand[i] = rgb.operand[i];
        u.alphaSource[i] = alpha.source[i];
        u.alphaOperand[i] = alpha.operand[i];
    }
    u.rgbScale = rgbScale;
    u.alphaScale = alphaScale;
    return u;
}

const GLenum TEX = GL_TEXTURE, PREV = GL_PREVIOUS_ARB, PRIM = GL_PRIMARY_COLOR_ARB, CONST = GL_CONSTANT_ARB;
const GLenum COL = GL_SRC_COLOR, ICOL = GL_ONE_MINUS_SRC_COLOR, ALP = GL_SRC_ALPHA, IALP = GL_ONE_MINUS_SRC_ALPHA;

// When hasUnit3 is false, unit3 is not read and setUpCase turns unit 3 off. Position 2 has no
// field, because the fixture fills it with the bump unit.
struct EquivalenceCase {
    const char* name;
    UnitSetup unit0;
    UnitSetup unit1;
    bool hasUnit3;  // a unit after the bump unit
    UnitSetup unit3;
};

// The order matters: the program-count test takes entries 0 and 1 as two different set-ups and
// entry 8, the first combine case, as its template. Add new cases at the end, or adjust those
// indices.
std::vector<EquivalenceCase> equivalenceCases() {
    const UnitSetup none = legacy(GL_RGBA, GL_MODULATE);
    // Unit 0's previous colour is the primary colour. With add signed scaled by 2, inputs 0.6 and
    // 0.4 give (0.6 + 0.4 - 0.5) * 2 = 1.0; with subtract scaled by 4, 0.8 and 0.7 give 0.4, and a
    // negative difference clamps to 0. Those clamps have to fall at the same place in both
    // pipelines, since the next unit works on the clamped value.
    return {
        {"modulate RGB, replace RGBA", legacy(GL_RGB, GL_MODULATE), legacy(GL_RGBA, GL_REPLACE), false, none},
        {"replace RGB keeps alpha, decal RGBA", legacy(GL_RGB, GL_REPLACE), legacy(GL_RGBA, GL_DECAL), false, none},
        {"modulate alpha, add luminance", legacy(GL_ALPHA, GL_MODULATE), legacy(GL_LUMINANCE, GL_ADD), false, none},
        {"blend luminance-alpha, add intensity", legacy(GL_LUMINANCE_ALPHA, GL_BLEND), legacy(GL_INTENSITY, GL_ADD),
         false, none},
        {"replace intensity, modulate luminance-alpha", legacy(GL_INTENSITY, GL_REPLACE),
         legacy(GL_LUMINANCE_ALPHA, GL_MODULATE), false, none},
        {"blend RGB, replace alpha", legacy(GL_RGB, GL_BLEND), legacy(GL_ALPHA, GL_REPLACE), false, none},
        {"blend intensity, decal RGB", legacy(GL_INTENSITY, GL_BLEND), legacy(GL_RGB, GL_DECAL), false, none},
        {"replace luminance, add alpha, modulate RGBA after the bump", legacy(GL_LUMINANCE, GL_REPLACE),
         legacy(GL_ALPHA, GL_ADD), true, legacy(GL_RGBA, GL_MODULATE)},
        {"combine replace of inverted primary, constant alpha",
         combine(GL_REPLACE, {{PRIM, TEX, TEX}, {ICOL, COL, COL}}, GL_REPLACE, {{CONST, TEX, TEX}, {ALP, ALP, ALP}}),
         combine(GL_MODULATE, {{TEX, PREV, TEX}, {COL, COL, COL}}, GL_MODULATE, {{TEX, PREV, TEX}, {ALP, IALP, ALP}}),
         false, none},
        {"combine add signed, scaled by 2",
         combine(GL_ADD_SIGNED_ARB, {{TEX, CONST, TEX}, {COL, COL, COL}}, GL_ADD_SIGNED_ARB,
                 {{TEX, PRIM, TEX}, {ALP, ALP, ALP}}, 2.0f, 2.0f),
         combine(GL_ADD, {{PREV, TEX, TEX}, {COL, ICOL, COL}}, GL_ADD, {{PREV, TEX, TEX}, {ALP, IALP, ALP}}), false,
         none},
        {"combine interpolate by constant alpha and inverted primary alpha",
         combine(GL_INTERPOLATE_ARB, {{TEX, PREV, CONST}, {COL, COL, ALP}}, GL_INTERPOLATE_ARB,
                 {{TEX, PREV, PRIM}, {ALP, ALP, IALP}}),
         combine(GL_INTERPOLATE_ARB, {{PREV, CONST, TEX}, {COL, ICOL, COL}}, GL_REPLACE,
                 {{PREV, TEX, TEX}, {ALP, ALP, ALP}}),
         false, none},
        {"combine subtract, scaled by 4",
         combine(GL_SUBTRACT_ARB, {{PREV, TEX, TEX}, {COL, COL, COL}}, GL_SUBTRACT_ARB,
                 {{TEX, PREV, TEX}, {ALP, ALP, ALP}}, 4.0f, 4.0f),
         combine(GL_MODULATE, {{TEX, PRIM, TEX}, {COL, COL, COL}}, GL_MODULATE, {{TEX, PRIM, TEX}, {ALP, ALP, ALP}}),
         false, none},
        {"combine dot3 RGB, then dot3 RGBA",
         combine(GL_DOT3_RGB_ARB, {{TEX, PRIM, TEX}, {COL, COL, COL}}, GL_MODULATE, {{TEX, PREV, TEX}, {ALP, ALP, ALP}}),
         combine(GL_DOT3_RGBA_ARB, {{TEX, PREV, TEX}, {COL, COL, COL}}, GL_REPLACE, {{TEX, TEX, TEX}, {ALP, ALP, ALP}}),
         false, none},
        {"combine with alpha operands on colour",
         combine(GL_MODULATE, {{TEX, PRIM, TEX}, {ALP, IALP, COL}}, GL_ADD, {{TEX, CONST, TEX}, {IALP, ALP, ALP}}),
         combine(GL_ADD, {{PREV, TEX, TEX}, {IALP, ALP, COL}}, GL_MODULATE, {{PREV, CONST, TEX}, {ALP, IALP, ALP}}),
         false, none},
        {"the phases' base and added sphere map, with a fourth unit",
         combine(GL_MODULATE, {{PREV, TEX, TEX}, {COL, COL, ALP}}, GL_MODULATE, {{TEX, PREV, CONST}, {ALP, ALP, ALP}}),
         combine(GL_ADD, {{PREV, TEX, TEX}, {COL, COL, ALP}}, GL_MODULATE, {{TEX, PREV, CONST}, {ALP, ALP, ALP}}),
         true,
         combine(GL_INTERPOLATE_ARB, {{TEX, PREV, PRIM}, {COL, COL, ALP}}, GL_MODULATE,
                 {{TEX, PREV, TEX}, {ALP, ALP, ALP}}, 2.0f, 1.0f)},
    };
}

// Works on whichever unit is active, so the caller selects it first. Everything is written
// whatever the mode, which makes the result independent of the case drawn before.
void applyUnit(const UnitSetup& u) {
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, static_cast<GLint>(u.mode));
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB_ARB, static_cast<GLint>(u.rgbFunction));
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA_ARB, static_cast<GLint>(u.alphaFunction));
    for (int i = 0; i < 3; ++i) {
        // The source and operand enums for arguments 0 to 2 are consecutive in GL, so adding i
        // picks the argument.
        glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_RGB_ARB + i, static_cast<GLint>(u.rgbSource[i]));
        glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_RGB_ARB + i, static_cast<GLint>(u.rgbOperand[i]));
        glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_ALPHA_ARB + i, static_cast<GLint>(u.alphaSource[i]));
        glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_ALPHA_ARB + i, static_cast<GLint>(u.alphaOperand[i]));
    }
    glTexEnvf(GL_TEXTURE_ENV, GL_RGB_SCALE_ARB, u.rgbScale);
    glTexEnvf(GL_TEXTURE_ENV, GL_ALPHA_SCALE, u.alphaScale);
}

// An origin colour and two slopes. Any sum of them stays between 0.05 and 0.95 in every channel,
// so the primary colour varies over the quad without being clamped before it reaches unit 0.
const AffineColor PRIMARY = {{0.2f, 0.8f, 0.5f, 0.9f}, {0.7f, -0.6f, 0.3f, -0.7f}, {0.05f, 0.1f, -0.45f, 0.0f}};
// Indexed by unit number. The entry for unit 2 is needed even though that unit adds no colour,
// because it places the bump texture.
const AffineCoord COORDS[4] = {{0.0f, 1.0f, 0.0f, 1.0f}, {0.1f, 1.3f, 0.2f, 0.8f}, {0.0f, 1.0f, 0.0f, 1.0f},
                               {-0.2f, 1.5f, 0.1f, 1.2f}};

// Each test gets a new fixture, and with it a new context and a generator restarted from the same
// seed, so a failing picture can be reproduced by running that test alone.
class CombinerEquivalence : public testing::Test {
protected:
    void SetUp() override {
        REQUIRE_GL(gl);
        ASSERT_TRUE(envmapBumpmapStandInActive());
        screenProjection(W, H);
        // The bump texture is all noise; with the zero matrix it must not show.
        activeTexture(GL_TEXTURE0_ARB + BUMP_UNIT);
        bump = upload(randomTexture(random, 8, 8, GL_RGB, GL_LINEAR, GL_REPEAT));
    }
    void TearDown() override {
        // Runs after a skipped SetUp too, when the table is empty.
        if (!gl.ok()) return;
        // The context is a member and is destroyed only after TearDown, so the names can still be
        // deleted here.
        glDeleteTextures(1, &bump);
        glDeleteTextures(static_cast<GLsizei>(textures.size()), textures.data());
    }

    // Sets up units 0, 1 (and 3) of the case and a bump unit 2 targeting unit 1.
    void setUpCase(const EquivalenceCase& k) {
        // Slot 2 is null only as a filler: the loop handles the bump unit before it looks at this
        // array. A null in slot 3 means the unit is off.
        const UnitSetup* units[4] = {&k.unit0, &k.unit1, nullptr, k.hasUnit3 ? &k.unit3 : nullptr};
        std::uniform_real_distribution<float> unit(0.0f, 1.0f);
        for (int u = 0; u < 4; ++u) {
            activeTexture(GL_TEXTURE0_ARB + u);
            if (u == BUMP_UNIT) {
                glEnable(GL_TEXTURE_2D);
                glBindTexture(GL_TEXTURE_2D, bump);
                glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE_ARB);
                glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB_ARB, GL_BUMP_ENVMAP_ATI);
                // The target is given as a unit enum, not an index. Unit 1 is enabled in every
                // case, so the shifted coordinates always have a texture to act on.
                glTexEnvi(GL_TEXTURE_ENV, GL_BUMP_TARGET_ATI, GL_TEXTURE1_ARB);
                continue;
            }
            if (!units[u]) {
                // Needed because an earlier case in the same context may have left unit 3 enabled.
                glDisable(GL_TEXTURE_2D);
                continue;
            }
            // No bind follows, so this relies on upload leaving the new texture bound to the
            // active unit. The name is kept until TearDown, since each set-up adds textures.
            textures.push_back(upload(randomTexture(random, 8, 8, units[u]->format, GL_LINEAR, GL_REPEAT)));
            glEnable(GL_TEXTURE_2D);
            applyUnit(*units[u]);
            // Braced initialisers are evaluated from left to right, so the four numbers leave the
            // generator in a fixed order on every compiler.
            const GLfloat constant[4] = {unit(random), unit(random), unit(random), unit(random)};
            glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, constant);
        }
        // A zero matrix turns any bump texel into an offset of (0, 0), whatever noise it holds.
        // Writing it for every case also clears a rotation set by an earlier step.
        const GLfloat zero[4] = {0, 0, 0, 0};
        texBumpMatrix(zero);
    }

    // The picture of the case with the bump unit enabled and with it disabled.
    void drawBoth(std::vector<std::uint8_t>& withBump, std::vector<std::uint8_t>& fixedPipeline) {
        // The counter runs on across draws, so only its change is checked: one more after the
        // first draw, and still one more after the second.
        int drawsBefore = envmapBumpmapStandInStats().bumpDraws;
        glClear(GL_COLOR_BUFFER_BIT);
        drawQuad(W, H, COORDS, 4, PRIMARY);
        EXPECT_EQ(envmapBumpmapStandInStats().bumpDraws, drawsBefore + 1) << envmapBumpmapStandInLastProgramError();
        withBump = gl.readRGBA();
        // Switching off unit 2 is the only change between the two draws. Unit 2 is still the
        // active one on return, so callers must select their own unit before touching texture
        // state.
        activeTexture(GL_TEXTURE0_ARB + BUMP_UNIT);
        glDisable(GL_TEXTURE_2D);
        glClear(GL_COLOR_BUFFER_BIT);
        drawQuad(W, H, COORDS, 4, PRIMARY);
        EXPECT_EQ(envmapBumpmapStandInStats().bumpDraws, drawsBefore + 1);
        fixedPipeline = gl.readRGBA();
        // Puts the bump unit back, so drawBoth can be called again without a new setUpCase, as the
        // loops over frames and formats do.
        glEnable(GL_TEXTURE_2D);
    }

    void expectEquivalent(const EquivalenceCase& k) {
        SCOPED_TRACE(k.name);
        setUpCase(k);
        std::vector<std::uint8_t> withBump, fixedPipeline;
        drawBoth(withBump, fixedPipeline);
        std::string report;
        // One step of 255 is allowed because the two paths may round differently: 0.5 is 127.5 in
        // eight bits and may be stored as 127 or 128. A wrong function, operand or scale on random
        // texels moves some pixel much further.
        EXPECT_LE(maxDifference(withBump, fixedPipeline, W, 1, report), 1) << report;
    }

    OffscreenGL gl{W, H};
    std::mt19937 random{99};
    GLuint bump = 0;
    std::vector<GLuint> textures;
};

}  // namespace

TEST_F(CombinerEquivalence, EnvironmentModesAndCombineFunctionsMatchTheFixedPipeline) {
    for (const EquivalenceCase& k : equivalenceCases()) expectEquivalent(k);
    // GL holds an error until it is read, so one check at the end covers all the cases.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// A program is compiled when a set-up is first drawn and reused after that;
// matrix, constant colours and bound textures are parameters, not set-ups.
// Past the table's size the oldest programs make room and are built again
// when needed, still drawing right.
TEST_F(CombinerEquivalence, ProgramsAreBuiltOncePerSetupAndRebuiltAfterEviction) {
    std::vector<EquivalenceCase> cases = equivalenceCases();
    // These references point into the vector, so it must not grow or be reassigned while they are
    // in use.
    const EquivalenceCase& first = cases[0];
    const EquivalenceCase& second = cases[1];
    std::vector<std::uint8_t> a, b;

    int built = envmapBumpmapStandInStats().programsBuilt;
    setUpCase(first);
    // The pictures are not compared in this part; the draws are made for their effect on the build
    // counter.
    drawBoth(a, b);
    EXPECT_EQ(envmapBumpmapStandInStats().programsBuilt, built + 1);
    setUpCase(first);  // new textures and constant colours, same set-up
    const GLfloat rotation[4] = {0.5f, -0.5f, 0.5f, 0.5f};
    texBumpMatrix(rotation);
    // With a rotation that is not zero the two pictures may rightly differ, so only the number of
    // programs is checked.
    for (int frame = 0; frame < 3; ++frame) drawBoth(a, b);
    EXPECT_EQ(envmapBumpmapStandInStats().programsBuilt, built + 1);
    setUpCase(second);
    drawBoth(a, b);
    setUpCase(first);
    drawBoth(a, b);
    // The second set-up adds one program. Going back to the first adds none, since two programs
    // are still in the table.
    EXPECT_EQ(envmapBumpmapStandInStats().programsBuilt, built + 2);

    // More set-ups than the table holds: unit 0's function and scale vary.
    const GLenum functions[] = {GL_REPLACE, GL_MODULATE, GL_ADD, GL_ADD_SIGNED_ARB, GL_INTERPOLATE_ARB,
                                GL_SUBTRACT_ARB, GL_DOT3_RGB_ARB};
    const float scales[] = {1.0f, 2.0f, 4.0f};
    int distinct = 0;
    for (GLenum function : functions)
        for (float scale : scales) {
            // This entry uses combine mode on unit 0, so the function and scale set below take
            // effect; an older mode would ignore them and the set-ups would not differ. It is a
            // copy, so the list stays as it was.
            EquivalenceCase k = cases[8];
            k.unit0.rgbFunction = function;
            k.unit0.rgbScale = scale;
            expectEquivalent(k);
            ++distinct;
        }
    // Seven functions times three scales make 21 set-ups. If the table grows to 21 or more, add
    // variations here, or nothing is certain to be evicted.
    ASSERT_GT(distinct, standin::PROGRAM_CACHE_SIZE) << "the loop must overflow the program table";
    EXPECT_EQ(envmapBumpmapStandInStats().programsRejected, 0);
    // By now the first set-up has been pushed out, so this draw needs its program again and
    // compares the picture it gives.
    expectEquivalent(first);
}

// The older modes depend on what the bound texture holds; binding a texture
// of another format changes the program even when no environment call was
// made in between.
TEST_F(CombinerEquivalence, OlderModesFollowTheFormatOfTheBoundTexture) {
    // Replace shows the format clearly: an RGB texture replaces the colour and keeps the previous
    // alpha, an alpha texture does the reverse, and an intensity texture replaces both.
    EquivalenceCase k = {"replace on unit 0, modulate on unit 1", legacy(GL_RGB, GL_REPLACE),
                         legacy(GL_RGBA, GL_MODULATE), false, legacy(GL_RGBA, GL_MODULATE)};
    setUpCase(k);
    // RGB comes first and last, so the final step returns to a format whose program was chosen
    // before the others.
    const GLenum formats[] = {GL_RGB, GL_RGBA, GL_ALPHA, GL_INTENSITY, GL_LUMINANCE, GL_RGB};
    for (GLenum format : formats) {
        SCOPED_TRACE(testing::Message() << "format 0x" << std::hex << format);
        // After setUpCase unit 3 is active, and after drawBoth unit 2 is, so without this line the
        // upload would land on the wrong unit.
        activeTexture(GL_TEXTURE0_ARB);
        textures.push_back(upload(randomTexture(random, 8, 8, format, GL_LINEAR, GL_REPEAT)));
        std::vector<std::uint8_t> withBump, fixedPipeline;
        drawBoth(withBump, fixedPipeline);
        std::string report;
        EXPECT_LE(maxDifference(withBump, fixedPipeline, W, 1, report), 1) << report;
    }
}

// A unit with a cube map enabled samples the cube map (the fixed pipeline's
// precedence over 2D), also after the bump unit.
TEST_F(CombinerEquivalence, CubeMapUnitsSampleTheirCubeMap) {
    EquivalenceCase k = {"cube map on unit 3", legacy(GL_RGB, GL_MODULATE), legacy(GL_RGBA, GL_ADD), true,
                         legacy(GL_RGB, GL_MODULATE)};
    setUpCase(k);
    // The 2D texture that setUpCase bound to this unit stays in place, so a program that sampled
    // it instead of the cube map would give a different picture.
    activeTexture(GL_TEXTURE3_ARB);
    GLuint cube = 0;
    glGenTextures(1, &cube);
    glBindTexture(GL_TEXTURE_CUBE_MAP_ARB, cube);
    for (int face = 0; face < 6; ++face) {
        // A row of four RGB texels takes 12 bytes, a multiple of GL's default row alignment of 4,
        // so the data needs no padding. The filter and wrap given here do not reach the cube map,
        // which gets its filters below.
        CpuTexture t = randomTexture(random, 4, 4, GL_RGB, GL_NEAREST, GL_CLAMP_TO_EDGE);
        glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X_ARB + face, 0, GL_RGB8, 4, 4, 0, GL_RGB, GL_UNSIGNED_BYTE,
                     t.bytes.data());
    }
    // The default minifying filter uses mipmaps, but only level 0 is loaded. Left at the default,
    // the cube map would be incomplete and the unit would act as if it were off.
    glTexParameteri(GL_TEXTURE_CUBE_MAP_ARB, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_CUBE_MAP_ARB, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glEnable(GL_TEXTURE_CUBE_MAP_ARB);  // GL_TEXTURE_2D stays enabled too
    std::vector<std::uint8_t> withBump, fixedPipeline;
    drawBoth(withBump, fixedPipeline);
    std::string report;
    EXPECT_LE(maxDifference(withBump, fixedPipeline, W, 1, report), 1) << report;
    // Unit 2 is active after drawBoth, so unit 3 has to be selected again before its cube map is
    // switched off.
    activeTexture(GL_TEXTURE3_ARB);
    glDisable(GL_TEXTURE_CUBE_MAP_ARB);
    glDeleteTextures(1, &cube);
}

// When unit 1 replaces the colour with its own texel, unit 0's texel counts
// only by its alpha: a texture without alpha samples alpha 1 and need not be
// sampled, while one with alpha (or an intensity texture, whose alpha is the
// intensity) must still give the fixed pipeline's alpha. The texture of unit 0
// is rebound with no environment call in between; unit 1 also takes unit 0's
// alpha into its colour, which keeps that alpha counting even where the
// output alpha ignores it.
TEST_F(CombinerEquivalence, TexelsCountingOnlyByAlphaFollowTheFormatOfTheBoundTexture) {
    const UnitSetup base =
        combine(GL_MODULATE, {{PREV, TEX, TEX}, {COL, COL, ALP}}, GL_MODULATE, {{TEX, PREV, CONST}, {ALP, ALP, ALP}});
    // In the first case, unit 0 texel alpha 0.5, primary alpha 0.8 and unit 1 texel alpha 0.5 give
    // 0.2. An RGB texture on unit 0 counts as alpha 1 and gives 0.4, so a program that skips the
    // sample for the wrong format shows at once.
    const EquivalenceCase cases[] = {
        {"unit 1 replaces the colour", base,
         combine(GL_REPLACE, {{TEX, TEX, TEX}, {COL, COL, ALP}}, GL_MODULATE, {{TEX, PREV, CONST}, {ALP, ALP, ALP}}),
         false, base},
        {"unit 1 replaces the colour, the alpha goes on to unit 3", base,
         combine(GL_REPLACE, {{TEX, TEX, TEX}, {COL, COL, ALP}}, GL_MODULATE, {{TEX, PREV, CONST}, {ALP, ALP, ALP}}),
         true,
         combine(GL_MODULATE, {{PREV, PREV, TEX}, {COL, ALP, ALP}}, GL_REPLACE, {{TEX, TEX, TEX}, {ALP, ALP, ALP}})},
        {"unit 1 takes the previous alpha into its colour, replaces the alpha", base,
         combine(GL_MODULATE, {{TEX, PREV, TEX}, {COL, ALP, ALP}}, GL_REPLACE, {{TEX, TEX, TEX}, {ALP, ALP, ALP}}),
         false, base},
    };
    const GLenum formats[] = {GL_RGB, GL_RGBA, GL_LUMINANCE, GL_INTENSITY, GL_LUMINANCE_ALPHA, GL_ALPHA, GL_RGB};
    for (const EquivalenceCase& k : cases) {
        SCOPED_TRACE(k.name);
        // Starts each case with an RGBA texture on unit 0, which the format loop then replaces
        // while the environment stays the same.
        setUpCase(k);
        for (GLenum format : formats) {
            SCOPED_TRACE(testing::Message() << "unit 0 format 0x" << std::hex << format);
            activeTexture(GL_TEXTURE0_ARB);
            textures.push_back(upload(randomTexture(random, 8, 8, format, GL_LINEAR, GL_REPEAT)));
            std::vector<std::uint8_t> withBump, fixedPipeline;
            drawBoth(withBump, fixedPipeline);
            std::string report;
            EXPECT_LE(maxDifference(withBump, fixedPipeline, W, 1, report), 1) << report;
        }
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}
