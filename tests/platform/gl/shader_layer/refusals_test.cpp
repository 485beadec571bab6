// What the shader layer cannot draw is said, never lost in silence: a state
// whose program the driver rejects answers its draws with a GL error and one
// stderr line, a warm-up pass names the states whose programs failed, what the
// layer does not draw (1-D and 3-D textures, stipples, display lists) is
// refused as a context without it refuses it; the program
// cache takes any number of states; and the answers GL gives (errors of the
// client arrays, GL_COLOR_SUM, the bump units, per-unit bump matrices) are
// those of Mesa's fixed pipeline. A re-install on the live context deletes
// what the first one made.
#define EMBM_GL_NO_MACROS
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "platform/gl/gl_api.h"
#include "platform/gl/shader_layer.h"
#include "platform/gl/shader_layer_warm_up.h"
#include "tests/platform/gl/shader_layer/layer_context.h"
#include "tests/support/offscreen_gl.h"

namespace {

// A reference rather than a copy, so each call goes through the entries the table holds at that
// moment, also after a re-install in the middle of a test.
const GLTable& gl() { return glTable; }

// The search goes on one character after each hit, so overlapping hits count too: "aa" is found
// twice in "aaa".
int occurrences(const std::string& text, const std::string& what) {
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// A 1x1 texture of one colour, complete (no mipmaps read).
GLuint texel(const GLubyte rgba[4]) {
    GLuint name = 0;
    gl().glGenTextures(1, &name);
    // The texture stays bound to the active unit, so callers select the unit first and enable the
    // target themselves.
    gl().glBindTexture(GL_TEXTURE_2D, name);
    gl().glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl().glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    gl().glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return name;
}

// The projection maps the unit square to the whole viewport, whatever its size. Neither colour nor
// texture coordinates are given, so the current ones apply; with the one-texel textures used here
// the coordinates make no difference.
void fullQuad() {
    gl().glMatrixMode(GL_PROJECTION);
    gl().glLoadIdentity();
    gl().glOrtho(0, 1, 0, 1, -1, 1);
    gl().glMatrixMode(GL_MODELVIEW);
    gl().glLoadIdentity();
    gl().glBegin(GL_QUADS);
    gl().glVertex2f(0, 0);
    gl().glVertex2f(1, 0);
    gl().glVertex2f(1, 1);
    gl().glVertex2f(0, 1);
    gl().glEnd();
}

// Returns the first pixel of the read-back. That is enough because the callers fill the frame with
// one flat colour through fullQuad, so any pixel stands for all of them.
std::vector<std::uint8_t> centre(const KindContext& c) {
    gl().glFinish();
    const std::vector<std::uint8_t> all = c.readRGBA();
    return {all[0], all[1], all[2], all[3]};
}

// --- every state draws ---------------------------------------------------------

constexpr GLenum MODES[5] = {GL_MODULATE, GL_REPLACE, GL_DECAL, GL_BLEND, GL_ADD};
// Five modes on each of units 0 to 2 and two on unit 3: 250.
constexpr int COMBINATIONS = 5 * 5 * 5 * 2;

// 250 mode combinations of four units (every mode on units 0 to 2, two on
// unit 3), each unit a texture of its own: more states than the program
// cache holds. The colour of each, read back.
std::vector<std::vector<std::uint8_t>> allModeCombinations(ContextKind kind, std::string& error, GLenum& firstError) {
    KindContext c(kind, 4, 4);
    if (!c.ok()) {
        error = c.error();
        return {};
    }
    const GLubyte colours[4][4] = {{200, 60, 30, 180}, {40, 220, 90, 100}, {90, 80, 240, 220}, {160, 160, 20, 60}};
    for (int u = 0; u < 4; ++u) {
        gl().glActiveTextureARB(GL_TEXTURE0 + u);
        texel(colours[u]);
        gl().glEnable(GL_TEXTURE_2D);
        // Read by GL_BLEND, and different for each unit: unit 0 gets (0.1, 0.7, 0.4, 0.5), unit 2
        // (0.5, 0.5, 0.4, 0.5). A mix-up between the units' constants would change the colour.
        const GLfloat env[4] = {0.1f + 0.2f * u, 0.7f - 0.1f * u, 0.4f, 0.5f};
        gl().glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, env);
    }
    gl().glColor4f(0.6f, 0.5f, 0.9f, 0.8f);
    std::vector<std::vector<std::uint8_t>> out;
    firstError = GL_NO_ERROR;
    // Twice over the first ones: after the rest, their programs were the
    // least recently used.
    for (int n = 0; n < COMBINATIONS + 60; ++n) {
        // The number is taken apart digit by digit, unit 0 lowest, in base 5. For n = 137 the
        // digits are 2, 2, 0 and then 1: decal on units 0 and 1, modulate on unit 2, and add on
        // unit 3.
        int code = n % COMBINATIONS;
        for (int u = 0; u < 4; ++u, code /= 5) {
            gl().glActiveTextureARB(GL_TEXTURE0 + u);
            // Unit 3 has only the digits 0 and 1, and the factor 4 turns them into the first and
            // last entries of MODES, modulate and add.
            gl().glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, static_cast<GLint>(MODES[u < 3 ? code % 5 : 4 * (code % 2)]));
        }
        gl().glClear(GL_COLOR_BUFFER_BIT);
        fullQuad();
        out.push_back(centre(c));
        // Fetched after each draw, which also clears the flag, but only the first error is kept
        // for the caller.
        const GLenum e = gl().glGetError();
        if (firstError == GL_NO_ERROR) firstError = e;
    }
    // Each combination has a program of its own, and the first ones were
    // built again after they had made room.
    if (kind != ContextKind::Compatibility) {
        // The bound is 310: 250 first builds and 60 builds of the repeated combinations. A program
        // shared by two combinations, or one of the first sixty still held in the cache, would not
        // add to the count.
        EXPECT_GE(shaderLayerStats().programsBuilt, COMBINATIONS + 60);
    }
    return out;
}

TEST(ShaderLayerRefusals, MoreStatesThanTheCacheHoldsAllDrawAsTheFixedPipeline) {
    std::string error;
    GLenum e = GL_NO_ERROR;
    const auto reference = allModeCombinations(ContextKind::Compatibility, error, e);
    // An empty reference means that the compatibility context could not be made, and error then
    // says why.
    if (reference.empty()) SKIP_WITHOUT_GL(error);
    ASSERT_EQ(e, static_cast<GLenum>(GL_NO_ERROR));
    for (ContextKind kind : {ContextKind::Core33, ContextKind::Es30}) {
        const auto pixels = allModeCombinations(kind, error, e);
        // A layered context that fails to open returns no pixels, so it stops here with its
        // message, before the loop below indexes both lists.
        ASSERT_EQ(pixels.size(), reference.size()) << error;
        EXPECT_EQ(e, static_cast<GLenum>(GL_NO_ERROR)) << contextKindName(kind);
        int wrong = 0;
        for (std::size_t n = 0; n < pixels.size(); ++n) {
            bool same = true;
            // Two levels per channel are allowed for rounding, as the fixed pipeline and the
            // shaders need not round alike.
            for (int c = 0; c < 4; ++c) same = same && std::abs(pixels[n][c] - reference[n][c]) <= 2;
            // Each mismatch is counted but only the first three are printed. The repeats at the
            // end are named by their combination: entry 260 is combination 10.
            if (!same && ++wrong <= 3)
                ADD_FAILURE() << contextKindName(kind) << " combination " << n % COMBINATIONS << ": " << int(pixels[n][0]) << ","
                              << int(pixels[n][1]) << "," << int(pixels[n][2]) << "," << int(pixels[n][3])
                              << " where the fixed pipeline gives " << int(reference[n][0]) << ","
                              << int(reference[n][1]) << "," << int(reference[n][2]) << "," << int(reference[n][3]);
        }
        EXPECT_EQ(wrong, 0) << contextKindName(kind) << ": combinations drawn otherwise";
    }
}

// --- a program the driver rejects ----------------------------------------------

decltype(glDriver.glShaderSource) realShaderSource = nullptr;

// A driver that cannot compile what samples unit 2.
void EMBM_GLAPI shaderSourceFailingUnit2(GLuint shader, GLsizei count, const GLchar* const* strings, const GLint* lengths) {
    // Only the first string is searched, so the hook takes effect when the sampler's name stands
    // in that one.
    if (count >= 1 && std::strstr(strings[0], "uTexture2")) {
        const GLchar* broken = "this is not GLSL";
        // The replacement is one null-terminated string, so no lengths are passed; the caller's
        // lengths belong to its own strings.
        realShaderSource(shader, 1, &broken, nullptr);
        return;
    }
    realShaderSource(shader, count, strings, lengths);
}

class RejectedProgram : public ::testing::TestWithParam<ContextKind> {};

TEST_P(RejectedProgram, DrawsAnswerAnErrorAndOneLineSaysSo) {
    KindContext c(GetParam(), 4, 4);
    REQUIRE_GL(c);
    // Saved before the entry is replaced, since the hook forwards through this pointer: saved
    // afterwards it would point at the hook, which would then call itself without end.
    realShaderSource = glDriver.glShaderSource;
    glDriver.glShaderSource = &shaderSourceFailingUnit2;
    ::testing::internal::CaptureStderr();
    // Installed again with the hook in place, in the dialect that fits the context's kind, so
    // shader sources handed over from here on pass through the hook.
    const bool installed = installShaderLayer(GetParam() == ContextKind::Es30 ? ShaderDialect::Essl300 : ShaderDialect::Glsl330);
    const GLubyte red[4] = {255, 0, 0, 255}, green[4] = {0, 255, 0, 255};
    gl().glActiveTextureARB(GL_TEXTURE0);
    texel(red);
    gl().glEnable(GL_TEXTURE_2D);
    fullQuad();
    const GLenum plain = gl().glGetError();
    // Taken while only unit 0 is enabled. It shows that the broken driver still draws the states
    // that leave unit 2 alone.
    const std::vector<std::uint8_t> drawn = centre(c);
    // From here on the state samples unit 2 as well, so its shader names the sampler that the hook
    // looks for.
    gl().glActiveTextureARB(GL_TEXTURE2);
    texel(green);
    gl().glEnable(GL_TEXTURE_2D);
    // A warm-up pass over the state, as the Scene makes at set-up, names it.
    const bool warming = beginShaderLayerWarmUp();
    // Drawn inside the pass, this quad counts as a refusal in the pass's result and must leave no
    // GL error behind.
    fullQuad();
    const int refusedInPass = endShaderLayerWarmUp();
    const GLenum afterPass = gl().glGetError();
    GLenum refused[2];
    // The same lost state is drawn twice: the error has to come back with each draw, while the
    // stderr line must not.
    for (GLenum& e : refused) {
        fullQuad();
        e = gl().glGetError();
    }
    // The capture ends and the driver's entry is put back before the first ASSERT. An ASSERT
    // leaves the test at once, and would otherwise leave stderr captured and the hook in place for
    // the tests that follow.
    const std::string said = ::testing::internal::GetCapturedStderr();
    glDriver.glShaderSource = realShaderSource;

    ASSERT_TRUE(installed);
    EXPECT_EQ(plain, static_cast<GLenum>(GL_NO_ERROR));
    // The current colour is still GL's initial white and the mode the initial modulate, so the red
    // texel comes out unchanged.
    EXPECT_EQ(drawn, (std::vector<std::uint8_t>{255, 0, 0, 255})) << "a state whose program builds still draws";
    EXPECT_EQ(refused[0], static_cast<GLenum>(GL_INVALID_OPERATION));
    EXPECT_EQ(refused[1], static_cast<GLenum>(GL_INVALID_OPERATION)) << "every lost draw answers its error";
    // One line for the warm-up draw and the two later draws together.
    EXPECT_EQ(occurrences(said, "did not build, its draws are lost"), 1) << said;
    ASSERT_TRUE(warming);
    EXPECT_EQ(refusedInPass, 1);
    EXPECT_EQ(afterPass, static_cast<GLenum>(GL_NO_ERROR)) << "the pass's draws are not the program's";
    EXPECT_EQ(occurrences(said, "programs that did not build:"), 1) << said;
    // The warm-up's line must identify the state: unit 2 with a 2-D texture, in the default mode,
    // which nothing here has changed.
    EXPECT_NE(said.find("unit 2 2d modulate"), std::string::npos) << said;
}

INSTANTIATE_TEST_SUITE_P(Kinds, RejectedProgram, ::testing::Values(ContextKind::Core33, ContextKind::Es30),
                         [](const auto& info) { return info.param == ContextKind::Es30 ? "Es30" : "Core33"; });

// --- what the layer does not draw ---------------------------------------------

struct RefusedCap {
    GLenum cap;
    const char* said;  // a word of its line
};

// Some rows expect the same words. The test gives each row a context of its own, so the single
// line is expected again for each of them.
const RefusedCap REFUSED_CAPS[] = {
    {GL_TEXTURE_1D, "1-D and 3-D"},   {GL_TEXTURE_3D, "1-D and 3-D"},
    {GL_LINE_STIPPLE, "stipples"},    {GL_POLYGON_STIPPLE, "stipples"},
    {GL_POINT_SMOOTH, "smooth points"},
};

TEST(ShaderLayerRefusals, WhatIsNotDrawnIsRefusedOnceAloudAndTheDrawGoesOnWithout) {
    for (ContextKind kind : {ContextKind::Core33, ContextKind::Es30})
        for (const RefusedCap& r : REFUSED_CAPS) {
            KindContext c(kind, 4, 4);
            REQUIRE_GL(c);
            SCOPED_TRACE(std::string(contextKindName(kind)) + ", " + r.said);
            ::testing::internal::CaptureStderr();
            GLenum errors[2];
            // Enabled twice: both calls must give the error, but only the first may print.
            for (GLenum& e : errors) {
                gl().glEnable(r.cap);
                e = gl().glGetError();
            }
            const std::string said = ::testing::internal::GetCapturedStderr();
            EXPECT_EQ(errors[0], static_cast<GLenum>(GL_INVALID_ENUM));
            EXPECT_EQ(errors[1], static_cast<GLenum>(GL_INVALID_ENUM));
            EXPECT_EQ(gl().glIsEnabled(r.cap), GL_FALSE) << "a refused enable changes nothing";
            // Counts the layer's prefix rather than the row's words, so any second message from
            // the layer fails too.
            EXPECT_EQ(occurrences(said, "embm: shader layer:"), 1) << said;
            EXPECT_NE(said.find(r.said), std::string::npos) << said;
            gl().glDisable(r.cap);
            // No error is fetched between glIsEnabled and here, so this also requires that the
            // query on a refused capability raised none.
            EXPECT_EQ(gl().glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "disabling is always fine";
            // The draw goes on as if the capability were off.
            gl().glColor4f(0.8f, 0.6f, 0.4f, 1.0f);
            fullQuad();
            // 0.8, 0.6 and 0.4 of 255 are exactly 204, 153 and 102, so no tolerance is needed.
            EXPECT_EQ(centre(c), (std::vector<std::uint8_t>{204, 153, 102, 255}));
        }
}

TEST(ShaderLayerRefusals, DisplayListsAreRefusedOnceAloud) {
    for (ContextKind kind : {ContextKind::Core33, ContextKind::Es30}) {
        KindContext c(kind, 4, 4);
        REQUIRE_GL(c);
        SCOPED_TRACE(contextKindName(kind));
        ::testing::internal::CaptureStderr();
        const GLuint list = gl().glGenLists(1);
        // Each call's error is fetched before the next call, because GL keeps an error flag until
        // it is read and one refusal could hide another.
        const GLenum genError = gl().glGetError();
        gl().glNewList(1, GL_COMPILE);
        const GLenum newError = gl().glGetError();
        const GLuint lists[1] = {1};
        gl().glCallLists(1, GL_UNSIGNED_INT, lists);
        const GLenum callError = gl().glGetError();
        const std::string said = ::testing::internal::GetCapturedStderr();
        // Zero is what glGenLists returns when it fails.
        EXPECT_EQ(list, 0u);
        EXPECT_EQ(genError, static_cast<GLenum>(GL_INVALID_OPERATION));
        EXPECT_EQ(newError, static_cast<GLenum>(GL_INVALID_OPERATION));
        EXPECT_EQ(callError, static_cast<GLenum>(GL_INVALID_OPERATION));
        EXPECT_EQ(gl().glIsList(1), GL_FALSE);
        // Three different entry points are refused, yet they share a single line.
        EXPECT_EQ(occurrences(said, "display lists"), 1) << said;
    }
}

// --- answers as Mesa's fixed pipeline gives them ---------------------------------

struct PointerCall {
    const char* what;
    int array;  // 0 vertex, 1 colour, 2 normal, 3 texture coordinates
    // Not used for normals: glNormalPointer takes no size, as a normal always has three
    // components.
    GLint size;
    GLenum type;
    GLsizei stride;
    GLenum error;
};

// The expected errors are written out here and checked on the compatibility context too, so the
// table itself is held against the fixed pipeline.
const PointerCall POINTER_CALLS[] = {
    {"vertex, 2 floats", 0, 2, GL_FLOAT, 0, GL_NO_ERROR},
    {"vertex, 4 shorts", 0, 4, GL_SHORT, 8, GL_NO_ERROR},
    {"vertex, 3 doubles", 0, 3, GL_DOUBLE, 0, GL_NO_ERROR},
    {"vertex of size 1", 0, 1, GL_FLOAT, 0, GL_INVALID_VALUE},
    {"vertex of size 5", 0, 5, GL_FLOAT, 0, GL_INVALID_VALUE},
    {"vertex, negative stride", 0, 3, GL_FLOAT, -4, GL_INVALID_VALUE},
    {"vertex of unsigned bytes", 0, 3, GL_UNSIGNED_BYTE, 0, GL_INVALID_ENUM},
    {"colour, 4 unsigned bytes", 1, 4, GL_UNSIGNED_BYTE, 0, GL_NO_ERROR},
    {"colour, 3 unsigned shorts", 1, 3, GL_UNSIGNED_SHORT, 0, GL_NO_ERROR},
    {"colour, 4 unsigned ints", 1, 4, GL_UNSIGNED_INT, 0, GL_NO_ERROR},
    {"colour, 3 bytes", 1, 3, GL_BYTE, 0, GL_NO_ERROR},
    {"colour of size 2", 1, 2, GL_FLOAT, 0, GL_INVALID_VALUE},
    {"colour, negative stride", 1, 4, GL_UNSIGNED_BYTE, -1, GL_INVALID_VALUE},
    {"normal, bytes", 2, 3, GL_BYTE, 0, GL_NO_ERROR},
    {"normal, unsigned bytes", 2, 3, GL_UNSIGNED_BYTE, 0, GL_INVALID_ENUM},
    {"normal, negative stride", 2, 3, GL_FLOAT, -12, GL_INVALID_VALUE},
    {"texcoord, 1 short", 3, 1, GL_SHORT, 0, GL_NO_ERROR},
    {"texcoord, 2 ints", 3, 2, GL_INT, 0, GL_NO_ERROR},
    {"texcoord of unsigned bytes", 3, 2, GL_UNSIGNED_BYTE, 0, GL_INVALID_ENUM},
    {"texcoord of size 0", 3, 0, GL_FLOAT, 0, GL_INVALID_VALUE},
};

TEST(ShaderLayerAnswers, ClientArrayErrorsAreTheFixedPipelines) {
    // Nothing here enables an array or draws, so the data is never read and need not fit the sizes
    // and strides. Being static, it outlives the pointers that the calls leave set.
    static const GLfloat data[64] = {};
    for (ContextKind kind : {ContextKind::Compatibility, ContextKind::Core33, ContextKind::Es30}) {
        KindContext c(kind, 4, 4);
        if (!c.ok()) SKIP_WITHOUT_GL(c.error());
        for (const PointerCall& p : POINTER_CALLS) {
            switch (p.array) {
                case 0: gl().glVertexPointer(p.size, p.type, p.stride, data); break;
                case 1: gl().glColorPointer(p.size, p.type, p.stride, data); break;
                case 2: gl().glNormalPointer(p.type, p.stride, data); break;
                default: gl().glTexCoordPointer(p.size, p.type, p.stride, data); break;
            }
            // Reading the error also clears it, so a refused row cannot be blamed on the next one.
            EXPECT_EQ(gl().glGetError(), p.error) << contextKindName(kind) << ": " << p.what;
        }
    }
}

TEST(ShaderLayerAnswers, EnablesCrossbarSourcesAndTheLodBiasAreAnswered) {
    for (ContextKind kind : {ContextKind::Compatibility, ContextKind::Core33, ContextKind::Es30}) {
        KindContext c(kind, 4, 4);
        if (!c.ok()) SKIP_WITHOUT_GL(c.error());
        SCOPED_TRACE(contextKindName(kind));
        for (GLenum cap : {GL_COLOR_SUM, GL_LIGHTING, GL_FOG, GL_NORMALIZE, GL_COLOR_MATERIAL}) {
            gl().glEnable(cap);
            EXPECT_EQ(gl().glIsEnabled(cap), GL_TRUE) << "capability 0x" << std::hex << cap;
            gl().glDisable(cap);
            EXPECT_EQ(gl().glIsEnabled(cap), GL_FALSE) << "capability 0x" << std::hex << cap;
        }
        gl().glActiveTextureARB(GL_TEXTURE1);
        // Unit 1 takes unit 3's texture as its third combiner source; the layer has to keep and
        // return a source that belongs to another unit.
        gl().glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE2_RGB, GL_TEXTURE3);
        gl().glTexEnvf(GL_TEXTURE_FILTER_CONTROL, GL_TEXTURE_LOD_BIAS, -1.5f);
        // Neither start value is the expected answer, so a query that writes nothing is noticed.
        GLint source = 0;
        GLfloat bias = 0;
        gl().glGetTexEnviv(GL_TEXTURE_ENV, GL_SOURCE2_RGB, &source);
        gl().glGetTexEnvfv(GL_TEXTURE_FILTER_CONTROL, GL_TEXTURE_LOD_BIAS, &bias);
        EXPECT_EQ(source, GL_TEXTURE3);
        // -1.5 has an exact float value, so it can be compared without a tolerance.
        EXPECT_EQ(bias, -1.5f);
        // Read only once, this covers the enables, disables and queries above as well.
        EXPECT_EQ(gl().glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
}

// --- bump units ---------------------------------------------------------------

using BumpParameterFn = void(EMBM_GLAPI*)(GLenum, const GLfloat*);
using GetBumpParameterFn = void(EMBM_GLAPI*)(GLenum, GLfloat*);
using GetBumpParameterIntFn = void(EMBM_GLAPI*)(GLenum, GLint*);

// Unit 0 holds the bump map and moves unit 1's coordinates; `other` is set
// as unit 1's own matrix after unit 0's.
std::vector<std::uint8_t> bumpPicture(KindContext& c, const GLfloat unit0[4], const GLfloat* other) {
    const auto setMatrix = reinterpret_cast<BumpParameterFn>(glTableEntry("glTexBumpParameterfvATI"));
    gl().glClear(GL_COLOR_BUFFER_BIT);
    GLubyte bump[16 * 16 * 4], picture[16 * 16 * 4];
    for (int i = 0; i < 16 * 16; ++i) {
        // Red and green hold the offsets of the bump read. 7 and 13 are odd, so each channel runs
        // through all 256 byte values over the 256 texels: texel 40 gets 24 and 8.
        bump[4 * i] = static_cast<GLubyte>(i * 7);
        bump[4 * i + 1] = static_cast<GLubyte>(i * 13);
        bump[4 * i + 2] = bump[4 * i + 3] = 0;
        // Columns differ by 16, rows by 5 and channels by 40, wrapped at 256, so a moved read
        // lands on another colour. Texel 18 (column 2, row 1) has 32 + 40 + 5 = 77 in green.
        for (int k = 0; k < 4; ++k) picture[4 * i + k] = static_cast<GLubyte>((i % 16) * 16 + k * 40 + (i / 16) * 5);
    }
    gl().glActiveTextureARB(GL_TEXTURE0);
    GLuint names[2];
    gl().glGenTextures(2, names);
    gl().glBindTexture(GL_TEXTURE_2D, names[0]);
    // Only level 0 is uploaded. The default minifying filter needs mipmaps and would leave the
    // texture incomplete.
    gl().glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl().glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 16, 16, 0, GL_RGBA, GL_UNSIGNED_BYTE, bump);
    gl().glEnable(GL_TEXTURE_2D);
    gl().glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
    gl().glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_BUMP_ENVMAP_ATI);
    gl().glTexEnvi(GL_TEXTURE_ENV, GL_BUMP_TARGET_ATI, GL_TEXTURE1);
    // The matrix goes to the active unit, so this call has to come before unit 1 is selected.
    setMatrix(GL_BUMP_ROT_MATRIX_ATI, unit0);
    gl().glActiveTextureARB(GL_TEXTURE1);
    gl().glBindTexture(GL_TEXTURE_2D, names[1]);
    gl().glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl().glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 16, 16, 0, GL_RGBA, GL_UNSIGNED_BYTE, picture);
    gl().glEnable(GL_TEXTURE_2D);
    // With replace, the result is unit 1's texel alone: the bump map shows only through the
    // coordinates it moves.
    gl().glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    // Unit 1 is active now, so this sets unit 1's own matrix. With a null pointer that matrix
    // stays as an earlier call left it.
    if (other) setMatrix(GL_BUMP_ROT_MATRIX_ATI, other);
    gl().glMatrixMode(GL_PROJECTION);
    gl().glLoadIdentity();
    gl().glOrtho(0, 1, 0, 1, -1, 1);
    gl().glBegin(GL_QUADS);
    const float corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (const auto& v : corners) {
        gl().glMultiTexCoord2fARB(GL_TEXTURE0, v[0], v[1]);
        gl().glMultiTexCoord2fARB(GL_TEXTURE1, v[0], v[1]);
        gl().glVertex2f(v[0], v[1]);
    }
    gl().glEnd();
    gl().glFinish();
    // The quad is already in the framebuffer, so the textures can go before the read-back;
    // repeated calls on one context then do not pile them up.
    gl().glDeleteTextures(2, names);
    return c.readRGBA();
}

TEST(ShaderLayerAnswers, EachUnitKeepsItsOwnBumpMatrix) {
    for (ContextKind kind : {ContextKind::Core33, ContextKind::Es30}) {
        KindContext c(kind, 32, 32);
        REQUIRE_GL(c);
        SCOPED_TRACE(contextKindName(kind));
        const GLfloat mine[4] = {0.2f, -0.1f, 0.15f, 0.25f}, theirs[4] = {-0.3f, 0.2f, 0.1f, -0.2f};
        const std::vector<std::uint8_t> alone = bumpPicture(c, mine, nullptr);
        // Same matrix on unit 0, another on unit 1. Only unit 0's may count for the bump read, so
        // the two pictures must be equal byte for byte.
        EXPECT_EQ(bumpPicture(c, mine, theirs), alone) << "unit 1's matrix moved unit 0's bump read";
        const auto get = reinterpret_cast<GetBumpParameterFn>(glTableEntry("glGetTexBumpParameterfvATI"));
        GLfloat m[4];
        // The query answers for the active unit, and bumpPicture leaves unit 1 active.
        gl().glActiveTextureARB(GL_TEXTURE0);
        get(GL_BUMP_ROT_MATRIX_ATI, m);
        EXPECT_EQ(std::vector<GLfloat>(m, m + 4), std::vector<GLfloat>(mine, mine + 4));
        gl().glActiveTextureARB(GL_TEXTURE1);
        get(GL_BUMP_ROT_MATRIX_ATI, m);
        EXPECT_EQ(std::vector<GLfloat>(m, m + 4), std::vector<GLfloat>(theirs, theirs + 4));
        // Gives the equality above its meaning: if the matrix had no effect on the picture, the
        // two pictures would be equal whichever unit's matrix was used.
        EXPECT_NE(bumpPicture(c, theirs, nullptr), alone) << "the matrix does not show in the picture";
        EXPECT_EQ(gl().glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
}

decltype(glDriver.glGetIntegerv) realGetIntegerv = nullptr;

// A driver with two texture image units.
void EMBM_GLAPI getIntegervOfTwoUnits(GLenum pname, GLint* params) {
    // The driver answers first, and just the two image-unit limits are then overwritten, so all
    // other queries keep their real values.
    realGetIntegerv(pname, params);
    if (pname == GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS || pname == GL_MAX_TEXTURE_IMAGE_UNITS) params[0] = 2;
}

TEST(ShaderLayerAnswers, BumpUnitsAreThoseTheDriverHas) {
    KindContext c(ContextKind::Core33, 4, 4);
    REQUIRE_GL(c);
    const auto get = reinterpret_cast<GetBumpParameterIntFn>(glTableEntry("glGetTexBumpParameterivATI"));
    // The first round uses the driver's own limits and expects four units; the second installs
    // over the hook and expects two.
    for (int units : {4, 2}) {
        SCOPED_TRACE(units);
        realGetIntegerv = glDriver.glGetIntegerv;
        if (units == 2) glDriver.glGetIntegerv = &getIntegervOfTwoUnits;
        const bool installed = installShaderLayer(ShaderDialect::Glsl330);
        // Put back straight after the install and before the ASSERT, so no later test meets the
        // hook. The queries below must therefore answer from what the install found.
        glDriver.glGetIntegerv = realGetIntegerv;
        ASSERT_TRUE(installed);
        // The -1 entries show how far the query writes: with two units the list must be
        // GL_TEXTURE0, GL_TEXTURE1 and then six untouched entries.
        GLint count = 0, list[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
        get(GL_BUMP_NUM_TEX_UNITS_ATI, &count);
        get(GL_BUMP_TEX_UNITS_ATI, list);
        EXPECT_EQ(count, units);
        for (int i = 0; i < 8; ++i) EXPECT_EQ(list[i], i < units ? GL_TEXTURE0 + i : -1) << "entry " << i;
        EXPECT_EQ(gl().glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
}

// --- a re-install on the live context -----------------------------------------------

struct Made {
    // Object names by kind, in sets, so that what was made and what was deleted compare without
    // regard to order.
    std::set<GLuint> programs, buffers, arrays, framebuffers;
};
Made made, deleted;
// A copy of the driver's whole table from before the hooks go in. The hooks call through it, and
// assigning it back removes them all at once.
GLTable realDriver;

GLuint EMBM_GLAPI countingCreateProgram() {
    const GLuint name = realDriver.glCreateProgram();
    made.programs.insert(name);
    return name;
}
void EMBM_GLAPI countingDeleteProgram(GLuint name) {
    deleted.programs.insert(name);
    realDriver.glDeleteProgram(name);
}
// The template argument is a pointer to the member set, so one loop serves buffers, vertex arrays
// and framebuffers.
template <std::set<GLuint> Made::*Kind>
void noteAll(Made& into, GLsizei n, const GLuint* names) {
    for (GLsizei i = 0; i < n; ++i) (into.*Kind).insert(names[i]);
}
void EMBM_GLAPI countingGenBuffers(GLsizei n, GLuint* names) {
    // The driver has to fill the names before they can be noted, so the order here is the reverse
    // of that in the delete hooks.
    realDriver.glGenBuffers(n, names);
    noteAll<&Made::buffers>(made, n, names);
}
void EMBM_GLAPI countingDeleteBuffers(GLsizei n, const GLuint* names) {
    noteAll<&Made::buffers>(deleted, n, names);
    realDriver.glDeleteBuffers(n, names);
}
void EMBM_GLAPI countingGenVertexArrays(GLsizei n, GLuint* names) {
    realDriver.glGenVertexArrays(n, names);
    noteAll<&Made::arrays>(made, n, names);
}
void EMBM_GLAPI countingDeleteVertexArrays(GLsizei n, const GLuint* names) {
    noteAll<&Made::arrays>(deleted, n, names);
    realDriver.glDeleteVertexArrays(n, names);
}
void EMBM_GLAPI countingGenFramebuffers(GLsizei n, GLuint* names) {
    realDriver.glGenFramebuffers(n, names);
    noteAll<&Made::framebuffers>(made, n, names);
}
void EMBM_GLAPI countingDeleteFramebuffers(GLsizei n, const GLuint* names) {
    noteAll<&Made::framebuffers>(deleted, n, names);
    realDriver.glDeleteFramebuffers(n, names);
}

TEST(ShaderLayerInstallAgain, OnTheLiveContextDeletesWhatTheFirstInstallMade) {
    KindContext c(ContextKind::Es30, 8, 8);
    REQUIRE_GL(c);
    // Must come before the entries below are replaced: a copy taken later would hold the hooks,
    // and they would call themselves.
    realDriver = glDriver;
    glDriver.glCreateProgram = &countingCreateProgram;
    glDriver.glDeleteProgram = &countingDeleteProgram;
    glDriver.glGenBuffers = &countingGenBuffers;
    glDriver.glDeleteBuffers = &countingDeleteBuffers;
    glDriver.glGenVertexArrays = &countingGenVertexArrays;
    glDriver.glDeleteVertexArrays = &countingDeleteVertexArrays;
    glDriver.glGenFramebuffers = &countingGenFramebuffers;
    glDriver.glDeleteFramebuffers = &countingDeleteFramebuffers;
    made = deleted = Made{};
    const bool first = installShaderLayer(ShaderDialect::Essl300);
    // Something of each kind: a draw, and a texture read back (ES reads it
    // through a framebuffer of the layer's).
    const GLubyte grey[4] = {90, 90, 90, 255};
    texel(grey);
    gl().glEnable(GL_TEXTURE_2D);
    fullQuad();
    GLubyte back[4] = {};
    gl().glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, back);
    gl().glFinish();
    // Copied before the second install, which adds its own objects to the same record.
    const Made firstMade = made;
    // Drops what was deleted up to here, for instance by the first install, so that only the
    // second install's deletions are compared.
    deleted = Made{};
    const bool second = installShaderLayer(ShaderDialect::Essl300);
    const Made secondDeleted = deleted;
    // The driver's own entries are back before any ASSERT can leave the test.
    glDriver = realDriver;
    glTable.glFinish();

    ASSERT_TRUE(first);
    ASSERT_TRUE(second);
    // The buffer started as zeros, so 90 shows that the read-back really ran and the framebuffer
    // path was used.
    EXPECT_EQ(back[0], 90);
    // Without these checks two empty sets would compare equal below, and the test would pass with
    // nothing made.
    EXPECT_FALSE(firstMade.programs.empty());
    EXPECT_FALSE(firstMade.buffers.empty());
    EXPECT_FALSE(firstMade.arrays.empty());
    EXPECT_EQ(firstMade.framebuffers.size(), 1u) << "the read framebuffer";
    // Equality works both ways: each object of the first install is deleted, and no name is
    // deleted that was not noted as made.
    EXPECT_EQ(secondDeleted.programs, firstMade.programs);
    EXPECT_EQ(secondDeleted.buffers, firstMade.buffers);
    EXPECT_EQ(secondDeleted.arrays, firstMade.arrays);
    EXPECT_EQ(secondDeleted.framebuffers, firstMade.framebuffers);
}

}  // namespace
