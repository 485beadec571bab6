// What the stand-in answers: the bump parameters, the environment values the
// driver never sees, and the errors of names it does not know.
#include <gtest/gtest.h>

#include "platform/gl/envmap_bumpmap_standin.h"
#include "platform/gl/gl_api.h"
#include "tests/platform/gl/standin/standin_support.h"
#include "tests/support/offscreen_gl.h"

using namespace standintest;

namespace {

typedef void(EMBM_GLAPI* BumpSetFvFn)(GLenum, const GLfloat*);
typedef void(EMBM_GLAPI* BumpSetIvFn)(GLenum, const GLint*);
typedef void(EMBM_GLAPI* BumpGetFvFn)(GLenum, GLfloat*);
typedef void(EMBM_GLAPI* BumpGetIvFn)(GLenum, GLint*);
typedef void(EMBM_GLAPI* GetIntegervFn)(GLenum, GLint*);

// gtest builds a new fixture for each test, so each one gets its own context and starts from the
// default bump state. The members are public because the lambdas of
// UnknownNamesRecordInvalidEnumOnce reach them through a StandInState reference.
class StandInState : public testing::Test {
public:
    void SetUp() override {
        REQUIRE_GL(gl);
        ASSERT_TRUE(envmapBumpmapStandInActive());
        setFv = entry<BumpSetFvFn>("glTexBumpParameterfvATI");
        setIv = entry<BumpSetIvFn>("glTexBumpParameterivATI");
        getFv = entry<BumpGetFvFn>("glGetTexBumpParameterfvATI");
        getIv = entry<BumpGetIvFn>("glGetTexBumpParameterivATI");
        // A fatal failure in SetUp keeps gtest from running the test body, so the tests can call
        // these pointers without checking them.
        ASSERT_TRUE(setFv && setIv && getFv && getIv);
    }
    // The driver's own answer, past every layer of the table.
    static GLint driverInteger(GLenum pname) {
        // Stays 0 when the driver rejects the name, since a GL call that records an error writes
        // no result.
        GLint value = 0;
        reinterpret_cast<GetIntegervFn>(OffscreenGL::procAddress("glGetIntegerv"))(pname, &value);
        return value;
    }

    OffscreenGL gl{8, 8};
    BumpSetFvFn setFv = nullptr;
    BumpSetIvFn setIv = nullptr;
    BumpGetFvFn getFv = nullptr;
    BumpGetIvFn getIv = nullptr;
};

}  // namespace

TEST_F(StandInState, AnswersMatrixSizeAndTheBumpUnits) {
    GLint size = 0, count = 0;
    getIv(GL_BUMP_ROT_MATRIX_SIZE_ATI, &size);
    getIv(GL_BUMP_NUM_TEX_UNITS_ATI, &count);
    EXPECT_EQ(size, 4);
    // The tests here use units 0 to 2 for bump settings and targets, so fewer than three would not
    // do.
    EXPECT_GE(count, 3);
    EXPECT_LE(count, driverInteger(GL_MAX_TEXTURE_UNITS_ARB));

    GLint units[40];
    // The value -7 names no unit, so an entry that was not written can be told apart. With a count
    // of 8, entries 0 to 7 are filled and units[8] must still hold -7. The array has room for this
    // check up to a count of 39.
    for (GLint& u : units) u = -7;
    getIv(GL_BUMP_TEX_UNITS_ATI, units);
    for (GLint i = 0; i < count; ++i) EXPECT_EQ(units[i], GL_TEXTURE0_ARB + i);
    EXPECT_EQ(units[count], -7) << "no more entries than the count";

    GLfloat floats[40] = {};
    getFv(GL_BUMP_TEX_UNITS_ATI, floats);
    // Unit names are small enough for a float to hold exactly: GL_TEXTURE0_ARB is 33984, far below
    // 2 to the power of 24. The exact comparison is therefore sound.
    EXPECT_EQ(floats[count - 1], static_cast<GLfloat>(GL_TEXTURE0_ARB + count - 1));
    getFv(GL_BUMP_ROT_MATRIX_SIZE_ATI, floats);
    EXPECT_EQ(floats[0], 4.0f);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(StandInState, KeepsTheRotationMatrix) {
    GLfloat m[4] = {};
    getFv(GL_BUMP_ROT_MATRIX_ATI, m);
    EXPECT_EQ(m[0], 1.0f) << "starts as the identity";
    EXPECT_EQ(m[1], 0.0f);
    EXPECT_EQ(m[2], 0.0f);
    EXPECT_EQ(m[3], 1.0f);

    // All four values are exact in binary, so they must come back bit for bit. They are also
    // chosen to tell rounding rules apart in the integer query below.
    const GLfloat set[4] = {0.25f, -1.5f, 2.75f, -0.5f};
    setFv(GL_BUMP_ROT_MATRIX_ATI, set);
    getFv(GL_BUMP_ROT_MATRIX_ATI, m);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(m[i], set[i]);
    GLint rounded[4] = {};
    getIv(GL_BUMP_ROT_MATRIX_ATI, rounded);
    // Integer queries round to the nearest, halves away from zero: 0.25 gives 0, -1.5 gives -2,
    // 2.75 gives 3 and -0.5 gives -1. Truncation would give 0, -1, 2 and 0, and rounding halves to
    // even would turn -0.5 into 0.
    EXPECT_EQ(rounded[0], 0);
    EXPECT_EQ(rounded[1], -2);
    EXPECT_EQ(rounded[2], 3);
    EXPECT_EQ(rounded[3], -1);

    const GLint integers[4] = {2, -3, 0, 1};
    setIv(GL_BUMP_ROT_MATRIX_ATI, integers);
    getFv(GL_BUMP_ROT_MATRIX_ATI, m);
    // Integers are taken at face value, 2 becoming 2.0, and are not scaled into -1..1 as GL does
    // with integer colours.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(m[i], static_cast<GLfloat>(integers[i]));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(StandInState, UnknownNamesRecordInvalidEnumOnce) {
    // The 9s do not occur in the identity matrix, and the 5s below mark output that was not
    // written.
    const GLfloat values[4] = {9, 9, 9, 9};
    GLfloat out[4] = {5, 5, 5, 5};
    GLint outInt[4] = {5, 5, 5, 5};
    struct Case {
        const char* what;
        // A plain function pointer can hold these lambdas because they capture nothing; the
        // fixture and the arrays come in as arguments instead.
        void (*call)(StandInState&, const GLfloat*, GLfloat*, GLint*);
    } cases[] = {
        {"set a query-only name", [](StandInState& t, const GLfloat* v, GLfloat*, GLint*) {
             // The number of units can be queried with this name but not set.
             t.setFv(GL_BUMP_NUM_TEX_UNITS_ATI, v);
         }},
        {"set an unrelated name", [](StandInState& t, const GLfloat*, GLfloat*, GLint*) {
             const GLint v[4] = {1, 2, 3, 4};
             t.setIv(GL_TEXTURE_ENV_MODE, v);
         }},
        {"get an unrelated name (float)", [](StandInState& t, const GLfloat*, GLfloat* o, GLint*) {
             t.getFv(GL_DUDV_ATI, o);
         }},
        {"get an unrelated name (integer)", [](StandInState& t, const GLfloat*, GLfloat*, GLint* o) {
             t.getIv(0x1234, o);
         }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        k.call(*this, values, out, outInt);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_INVALID_ENUM));
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
    GLfloat m[4] = {};
    getFv(GL_BUMP_ROT_MATRIX_ATI, m);
    EXPECT_EQ(m[0], 1.0f) << "a rejected call changes nothing";
    // A rejected query must leave the caller's array as it was.
    EXPECT_EQ(out[0], 5.0f);
    EXPECT_EQ(outInt[0], 5);
}

// GL_BUMP_ENVMAP_ATI and GL_BUMP_TARGET_ATI are kept per unit by the stand-in,
// through every form of glTexEnv, and never reach the driver (which would
// record GL_INVALID_ENUM).
TEST_F(StandInState, KeepsTheBumpEnvironmentPerUnitAwayFromTheDriver) {
    // The same steps run through each form of glTexEnv. The float forms carry the enum as a float,
    // which holds these values exactly.
    struct Setter {
        const char* name;
        void (*set)(GLenum pname, GLenum value);
    } setters[] = {
        {"glTexEnvi", [](GLenum p, GLenum v) { glTexEnvi(GL_TEXTURE_ENV, p, static_cast<GLint>(v)); }},
        {"glTexEnvf", [](GLenum p, GLenum v) { glTexEnvf(GL_TEXTURE_ENV, p, static_cast<GLfloat>(v)); }},
        {"glTexEnviv",
         [](GLenum p, GLenum v) {
             // These names take one value, so only the first element matters; the zeros fill the
             // array up to the four that the longest parameter, the environment colour, needs.
             const GLint a[4] = {static_cast<GLint>(v), 0, 0, 0};
             glTexEnviv(GL_TEXTURE_ENV, p, a);
         }},
        {"glTexEnvfv",
         [](GLenum p, GLenum v) {
             const GLfloat a[4] = {static_cast<GLfloat>(v), 0, 0, 0};
             glTexEnvfv(GL_TEXTURE_ENV, p, a);
         }},
    };
    for (const Setter& s : setters) {
        SCOPED_TRACE(s.name);
        activeTexture(GL_TEXTURE1_ARB);
        // Gives unit 1 an ordinary function of its own, so that a bump setting kept for all units
        // together would show when unit 1 is read back.
        s.set(GL_COMBINE_RGB_ARB, GL_REPLACE);
        activeTexture(GL_TEXTURE2_ARB);
        s.set(GL_COMBINE_RGB_ARB, GL_BUMP_ENVMAP_ATI);
        s.set(GL_BUMP_TARGET_ATI, GL_TEXTURE1_ARB);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

        GLint value = 0;
        glGetTexEnviv(GL_TEXTURE_ENV, GL_COMBINE_RGB_ARB, &value);
        EXPECT_EQ(value, GL_BUMP_ENVMAP_ATI);
        glGetTexEnviv(GL_TEXTURE_ENV, GL_BUMP_TARGET_ATI, &value);
        EXPECT_EQ(value, GL_TEXTURE1_ARB);
        GLfloat asFloat = 0;
        glGetTexEnvfv(GL_TEXTURE_ENV, GL_BUMP_TARGET_ATI, &asFloat);
        EXPECT_EQ(asFloat, static_cast<GLfloat>(GL_TEXTURE1_ARB));

        activeTexture(GL_TEXTURE1_ARB);
        glGetTexEnviv(GL_TEXTURE_ENV, GL_COMBINE_RGB_ARB, &value);
        EXPECT_EQ(value, GL_REPLACE) << "unit 1 keeps its own";
        glGetTexEnviv(GL_TEXTURE_ENV, GL_BUMP_TARGET_ATI, &value);
        EXPECT_EQ(value, GL_TEXTURE0_ARB) << "the default target";

        // Back to an ordinary function: the driver holds it and answers it.
        activeTexture(GL_TEXTURE2_ARB);
        s.set(GL_COMBINE_RGB_ARB, GL_ADD);
        glGetTexEnviv(GL_TEXTURE_ENV, GL_COMBINE_RGB_ARB, &value);
        EXPECT_EQ(value, GL_ADD);
        // Puts unit 2 back to the defaults for the next form. Otherwise a form that did nothing
        // would still pass, reading the bump function and target left by the one before.
        s.set(GL_COMBINE_RGB_ARB, GL_MODULATE);
        s.set(GL_BUMP_TARGET_ATI, GL_TEXTURE0_ARB);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
    activeTexture(GL_TEXTURE0_ARB);
}

TEST_F(StandInState, RejectsBumpTargetsThatAreNoUnit) {
    GLint count = 0;
    getIv(GL_BUMP_NUM_TEX_UNITS_ATI, &count);
    activeTexture(GL_TEXTURE2_ARB);
    // A target other than the default, so that a rejected call which reset it to unit 0 would be
    // noticed.
    glTexEnvi(GL_TEXTURE_ENV, GL_BUMP_TARGET_ATI, GL_TEXTURE1_ARB);
    // The units run from 0 to count - 1, so the first two lie just past either end: with a count
    // of 8 they are unit 8 and the number before unit 0. The others are a valid GL name that is no
    // unit, and zero.
    const GLint rejected[] = {GL_TEXTURE0_ARB + count, GL_TEXTURE0_ARB - 1, GL_RGBA, 0};
    for (GLint target : rejected) {
        SCOPED_TRACE(target);
        glTexEnvi(GL_TEXTURE_ENV, GL_BUMP_TARGET_ATI, target);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_INVALID_ENUM));
        GLint value = 0;
        glGetTexEnviv(GL_TEXTURE_ENV, GL_BUMP_TARGET_ATI, &value);
        EXPECT_EQ(value, GL_TEXTURE1_ARB);
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    activeTexture(GL_TEXTURE0_ARB);
}

// A driver error stays visible through the stand-in's glGetError.
TEST_F(StandInState, DriverErrorsStillReachTheProgram) {
    glEnable(0x7777);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_INVALID_ENUM));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}
