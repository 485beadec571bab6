// The stand-in remembers the format class of every texture object, so that a
// draw asks the driver nothing; and the pictures stay the fixed pipeline's
// whatever happens to a texture between draws: another texture bound, an
// image specified again on the same name, a name deleted and made again, a
// texture the stand-in never saw made.
#define EMBM_GL_NO_MACROS
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/gl/envmap_bumpmap_standin.h"
#include "platform/gl/gl_api.h"
#include "platform/gl/standin_texture_formats.h"
#include "tests/platform/gl/standin/standin_support.h"
#include "tests/support/offscreen_gl.h"

using namespace standintest;

namespace {

constexpr int W = 16;
constexpr int H = 16;

GLTable realDriver{};
int levelQueries = 0;
int unitSwitches = 0;

void EMBM_GLAPI countingLevelQuery(GLenum target, GLint level, GLenum pname, GLint* params) {
    ++levelQueries;
    realDriver.glGetTexLevelParameteriv(target, level, pname, params);
}
void EMBM_GLAPI countingActiveTexture(GLenum unit) {
    ++unitSwitches;
    realDriver.glActiveTextureARB(unit);
}

const AffineColor PRIMARY = {{0.8f, 0.3f, 0.6f, 0.9f}, {-0.6f, 0.5f, 0.3f, -0.7f}, {0.1f, 0.2f, -0.5f, 0.05f}};
const AffineCoord COORDS[3] = {{0.0f, 1.0f, 0.0f, 1.0f}, {0.2f, 1.2f, 0.1f, 0.9f}, {0.0f, 1.0f, 0.0f, 1.0f}};
const GLfloat BLEND_COLOR[4] = {0.2f, 0.9f, 0.4f, 0.3f};

// Texels of the given base format, uploaded through the table to the bound
// 2D texture of the active unit.
void image(std::mt19937& random, GLenum format) {
    CpuTexture t = randomTexture(random, 8, 8, format, GL_NEAREST, GL_REPEAT);
    GLenum external = format == GL_INTENSITY ? GL_LUMINANCE : format;
    glTable.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTable.glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format), 8, 8, 0, external, GL_UNSIGNED_BYTE,
                         t.bytes.data());
    glTable.glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
}

void nearest() {
    glTable.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTable.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

// Unit 0 blends (an older mode: every class draws differently), unit 1
// modulates, unit 2 is a bump unit moving unit 1. The stand-in sits in front
// of a driver table whose level queries and unit switches are counted.
class TextureFormatCache : public testing::Test {
protected:
    void SetUp() override {
        REQUIRE_GL(gl);
        realDriver = glDriver;
        glDriver.glGetTexLevelParameteriv = &countingLevelQuery;
        glDriver.glActiveTextureARB = &countingActiveTexture;
        glTable = glDriver;
        installEnvmapBumpmapStandIn();
        ASSERT_TRUE(envmapBumpmapStandInActive());
        screenProjection(W, H);
        activeTexture(GL_TEXTURE2_ARB);
        upload(randomTexture(random, 8, 8, GL_RGB, GL_NEAREST, GL_REPEAT));
        glTable.glEnable(GL_TEXTURE_2D);
        setUpBumpUnit();
        activeTexture(GL_TEXTURE1_ARB);
        upload(randomTexture(random, 8, 8, GL_RGBA, GL_NEAREST, GL_REPEAT));
        glTable.glEnable(GL_TEXTURE_2D);
        glTable.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        activeTexture(GL_TEXTURE0_ARB);
        glTable.glEnable(GL_TEXTURE_2D);
        glTable.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_BLEND);
        glTable.glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, BLEND_COLOR);
    }
    void TearDown() override {
        glDriver = realDriver;
        glTable = glDriver;
    }

    // What only the stand-in keeps: unit 2's bump environment, a zero matrix
    // (so that the fixed pipeline without unit 2 draws the same picture).
    static void setUpBumpUnit() {
        activeTexture(GL_TEXTURE2_ARB);
        glTable.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE_ARB);
        glTable.glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB_ARB, GL_BUMP_ENVMAP_ATI);
        glTable.glTexEnvi(GL_TEXTURE_ENV, GL_BUMP_TARGET_ATI, GL_TEXTURE1_ARB);
        const GLfloat zero[4] = {0, 0, 0, 0};
        texBumpMatrix(zero);
        activeTexture(GL_TEXTURE0_ARB);
    }

    // Draws with the bump unit (the stand-in's program) and without it (the
    // fixed pipeline), expects the same picture and returns the level
    // queries of the bump draw; any unit switch of the stand-in's own counts
    // as a query too.
    int drawAndCompare(const std::string& what) {
        SCOPED_TRACE(what);
        activeTexture(GL_TEXTURE0_ARB);
        int before = envmapBumpmapStandInStats().bumpDraws;
        glTable.glClear(GL_COLOR_BUFFER_BIT);
        levelQueries = unitSwitches = 0;
        drawQuad(W, H, COORDS, 3, PRIMARY);
        const int queries = levelQueries + unitSwitches;
        EXPECT_EQ(envmapBumpmapStandInStats().bumpDraws, before + 1);
        std::vector<std::uint8_t> withBump = gl.readRGBA();
        activeTexture(GL_TEXTURE2_ARB);
        glTable.glDisable(GL_TEXTURE_2D);
        glTable.glClear(GL_COLOR_BUFFER_BIT);
        drawQuad(W, H, COORDS, 3, PRIMARY);
        std::vector<std::uint8_t> fixedPipeline = gl.readRGBA();
        glTable.glEnable(GL_TEXTURE_2D);
        activeTexture(GL_TEXTURE0_ARB);
        std::string report;
        EXPECT_LE(maxDifference(withBump, fixedPipeline, W, 1, report), 1) << report;
        EXPECT_EQ(glTable.glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        return queries;
    }

    OffscreenGL gl{W, H};
    std::mt19937 random{2024};
};

}  // namespace

// Every way the program gives a texture its image teaches the stand-in its
// class: binding one texture after another (each of another class than the
// one before) then asks the driver nothing at the draws.
TEST_F(TextureFormatCache, DrawsAfterBindingAskTheDriverNothing) {
    struct Made {
        const char* how;
        std::function<void()> specify;
    };
    const Made made[] = {
        {"glTexImage2D RGB", [&] { image(random, GL_RGB); }},
        {"glTexImage2D alpha", [&] { image(random, GL_ALPHA); }},
        {"glTexImage2D RGBA", [&] { image(random, GL_RGBA); }},
        {"gluBuild2DMipmaps intensity",
         [&] {
             CpuTexture t = randomTexture(random, 8, 8, GL_LUMINANCE, GL_NEAREST, GL_REPEAT);
             glTable.gluBuild2DMipmaps(GL_TEXTURE_2D, GL_INTENSITY8, 8, 8, GL_LUMINANCE, GL_UNSIGNED_BYTE,
                                       t.bytes.data());
         }},
        {"glCopyTexImage2D luminance",
         [&] { glTable.glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_LUMINANCE8, 0, 0, 8, 8, 0); }},
        {"glTexImage2D luminance-alpha", [&] { image(random, GL_LUMINANCE_ALPHA); }},
        {"glCopyTexImage2D alpha", [&] { glTable.glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_ALPHA8, 4, 4, 8, 8, 0); }},
    };
    std::vector<GLuint> names;
    glTable.glClearColor(0.7f, 0.2f, 0.5f, 0.4f);
    glTable.glClear(GL_COLOR_BUFFER_BIT);  // what the copies read
    for (const Made& m : made) {
        GLuint name = 0;
        glTable.glGenTextures(1, &name);
        glTable.glBindTexture(GL_TEXTURE_2D, name);
        m.specify();
        nearest();
        names.push_back(name);
    }
    glTable.glClearColor(0, 0, 0, 0);
    for (int pass = 0; pass < 2; ++pass)
        for (size_t i = 0; i < names.size(); ++i) {
            glTable.glBindTexture(GL_TEXTURE_2D, names[i]);
            EXPECT_EQ(drawAndCompare(made[i].how), 0) << made[i].how;
        }
    glTable.glDeleteTextures(static_cast<GLsizei>(names.size()), names.data());
}

// The image of a name changes class between two draws; the second draw
// follows it without asking the driver.
TEST_F(TextureFormatCache, FollowsTheImageOfANameWhenItChanges) {
    struct Change {
        const char* what;
        GLenum first;
        std::function<void(GLuint&)> change;
    };
    const Change changes[] = {
        {"glTexImage2D again on the bound texture", GL_RGB, [&](GLuint&) { image(random, GL_ALPHA); }},
        {"glTexImage2D of a new class while bound elsewhere", GL_ALPHA,
         [&](GLuint& name) {
             activeTexture(GL_TEXTURE1_ARB);
             GLuint kept = 0;
             glTable.glGetIntegerv(GL_TEXTURE_BINDING_2D, reinterpret_cast<GLint*>(&kept));
             glTable.glBindTexture(GL_TEXTURE_2D, name);
             image(random, GL_RGBA);
             glTable.glBindTexture(GL_TEXTURE_2D, kept);
             activeTexture(GL_TEXTURE0_ARB);
         }},
        {"deleted and made again under the same name", GL_RGBA,
         [&](GLuint& name) {
             glTable.glDeleteTextures(1, &name);
             glTable.glBindTexture(GL_TEXTURE_2D, name);  // makes the name a new texture
             image(random, GL_RGB);
             nearest();
         }},
        {"gluBuild2DMipmaps over it", GL_INTENSITY,
         [&](GLuint&) {
             CpuTexture t = randomTexture(random, 8, 8, GL_RGBA, GL_NEAREST, GL_REPEAT);
             glTable.gluBuild2DMipmaps(GL_TEXTURE_2D, GL_RGBA8, 8, 8, GL_RGBA, GL_UNSIGNED_BYTE, t.bytes.data());
         }},
        {"glCopyTexImage2D over it", GL_RGB,
         [&](GLuint&) { glTable.glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_INTENSITY8, 0, 0, 8, 8, 0); }},
        {"glTexSubImage2D keeps the class", GL_ALPHA,
         [&](GLuint&) {
             CpuTexture t = randomTexture(random, 4, 4, GL_ALPHA, GL_NEAREST, GL_REPEAT);
             glTable.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
             glTable.glTexSubImage2D(GL_TEXTURE_2D, 0, 2, 2, 4, 4, GL_ALPHA, GL_UNSIGNED_BYTE, t.bytes.data());
             glTable.glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
         }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        GLuint name = 0;
        glTable.glGenTextures(1, &name);
        glTable.glBindTexture(GL_TEXTURE_2D, name);
        image(random, c.first);
        nearest();
        drawAndCompare("before");
        c.change(name);
        EXPECT_EQ(drawAndCompare("after"), 0);
        EXPECT_EQ(drawAndCompare("once more"), 0);
        glTable.glDeleteTextures(1, &name);
    }
}

// Deleting a bound texture leaves the default texture bound, with its own
// class.
TEST_F(TextureFormatCache, ADeletedBoundTextureGivesWayToTheDefaultTexture) {
    glTable.glBindTexture(GL_TEXTURE_2D, 0);
    image(random, GL_ALPHA);
    nearest();
    GLuint name = 0;
    glTable.glGenTextures(1, &name);
    glTable.glBindTexture(GL_TEXTURE_2D, name);
    image(random, GL_RGB);
    nearest();
    drawAndCompare("the RGB texture");
    glTable.glDeleteTextures(1, &name);
    EXPECT_EQ(drawAndCompare("the default alpha texture"), 0);
}

// A texture whose image the stand-in did not see (made past the table, or
// before the stand-in was installed) is asked for at its first draw, and
// only then.
TEST_F(TextureFormatCache, TexturesNotSeenAreAskedForOnce) {
    struct Unseen {
        const char* what;
        std::function<GLuint()> make;
    };
    const Unseen unseen[] = {
        {"made through the driver's own entries",
         [&] {
             GLuint name = 0;
             glDriver.glGenTextures(1, &name);
             glTable.glBindTexture(GL_TEXTURE_2D, name);
             CpuTexture t = randomTexture(random, 8, 8, GL_ALPHA, GL_NEAREST, GL_REPEAT);
             glDriver.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
             glDriver.glTexImage2D(GL_TEXTURE_2D, 0, GL_ALPHA8, 8, 8, 0, GL_ALPHA, GL_UNSIGNED_BYTE, t.bytes.data());
             glDriver.glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
             nearest();
             return name;
         }},
        {"made before the stand-in was installed, bound at the install",
         [&] {
             GLuint name = 0;
             glTable.glGenTextures(1, &name);
             glTable.glBindTexture(GL_TEXTURE_2D, name);
             image(random, GL_INTENSITY);
             nearest();
             glTable = glDriver;
             installEnvmapBumpmapStandIn();
             EXPECT_TRUE(envmapBumpmapStandInActive());
             setUpBumpUnit();
             return name;
         }},
        {"deleted, then made again under its name through the driver's own entries",
         [&] {
             GLuint name = upload(randomTexture(random, 8, 8, GL_RGB, GL_NEAREST, GL_REPEAT));
             drawAndCompare("while it was RGB");
             glTable.glDeleteTextures(1, &name);
             glDriver.glBindTexture(GL_TEXTURE_2D, name);
             CpuTexture t = randomTexture(random, 8, 8, GL_ALPHA, GL_NEAREST, GL_REPEAT);
             glDriver.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
             glDriver.glTexImage2D(GL_TEXTURE_2D, 0, GL_ALPHA8, 8, 8, 0, GL_ALPHA, GL_UNSIGNED_BYTE, t.bytes.data());
             glDriver.glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
             nearest();
             glTable.glBindTexture(GL_TEXTURE_2D, name);
             return name;
         }},
        {"of a format whose class only the driver says (compressed)",
         [&] {
             GLuint name = 0;
             glTable.glGenTextures(1, &name);
             glTable.glBindTexture(GL_TEXTURE_2D, name);
             CpuTexture t = randomTexture(random, 8, 8, GL_RGBA, GL_NEAREST, GL_REPEAT);
             glTable.glTexImage2D(GL_TEXTURE_2D, 0, GL_COMPRESSED_RGBA, 8, 8, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                                  t.bytes.data());
             nearest();
             return name;
         }},
    };
    for (const Unseen& u : unseen) {
        SCOPED_TRACE(u.what);
        GLuint name = u.make();
        GLuint known = upload(randomTexture(random, 8, 8, GL_RGB, GL_NEAREST, GL_REPEAT));
        drawAndCompare("a known texture first");
        glTable.glBindTexture(GL_TEXTURE_2D, name);
        EXPECT_GT(drawAndCompare("first draw"), 0);
        EXPECT_EQ(drawAndCompare("second draw"), 0);
        glTable.glBindTexture(GL_TEXTURE_2D, known);
        EXPECT_EQ(drawAndCompare("the known texture again"), 0);
        glTable.glBindTexture(GL_TEXTURE_2D, name);
        EXPECT_EQ(drawAndCompare("the first one again"), 0);
        glTable.glDeleteTextures(1, &name);
        glTable.glDeleteTextures(1, &known);
    }
}

// Names past the stand-in's table are valid texture names too: they are
// asked for at every draw, and still follow an image given to them again.
TEST_F(TextureFormatCache, NamesPastTheTableDrawRight) {
    const GLuint names[] = {standin::TextureFormatTable::TABLE_NAMES, 0x7fffffffu, 0xfffffff0u};
    for (GLuint name : names) {
        SCOPED_TRACE(name);
        glTable.glBindTexture(GL_TEXTURE_2D, name);
        image(random, GL_ALPHA);
        nearest();
        drawAndCompare("alpha");
        image(random, GL_LUMINANCE);
        drawAndCompare("luminance");
        glTable.glDeleteTextures(1, &name);
    }
    glTable.glBindTexture(GL_TEXTURE_2D, 0);
}

// A texture given its image on a unit the stand-in does not follow (beyond
// the fixed-function units) is known when it is bound on a followed unit; and
// what is set on that unit does not land on the unit active before it.
TEST_F(TextureFormatCache, ImagesSpecifiedOnAnyUnitCount) {
    GLint coordinates = 0, combined = 0;
    realDriver.glGetIntegerv(GL_MAX_TEXTURE_COORDS_ARB, &coordinates);
    realDriver.glGetIntegerv(GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS, &combined);
    const GLint highest = std::max(coordinates, combined) - 1;
    ASSERT_GT(highest, 8) << "this driver has no unit past those the stand-in follows";
    GLuint known = upload(randomTexture(random, 8, 8, GL_RGB, GL_NEAREST, GL_REPEAT));
    GLuint name = 0;
    glTable.glGenTextures(1, &name);
    for (GLint unit : {3, highest}) {
        SCOPED_TRACE(unit);
        activeTexture(GL_TEXTURE0_ARB);
        glTable.glBindTexture(GL_TEXTURE_2D, known);
        activeTexture(static_cast<GLenum>(GL_TEXTURE0_ARB + unit));
        glTable.glBindTexture(GL_TEXTURE_2D, name);
        image(random, unit == 3 ? GL_LUMINANCE_ALPHA : GL_ALPHA);
        nearest();
        glTable.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
        glTable.glBindTexture(GL_TEXTURE_2D, 0);
        activeTexture(GL_TEXTURE0_ARB);
        drawAndCompare("unit 0 as it was");
        glTable.glBindTexture(GL_TEXTURE_2D, name);
        EXPECT_EQ(drawAndCompare("the texture bound on unit 0"), 0);
    }
    glTable.glDeleteTextures(1, &name);
    glTable.glDeleteTextures(1, &known);
}

// A display list that binds a texture leaves the stand-in reading the
// bindings again.
TEST_F(TextureFormatCache, ListsThatBindTexturesAreFollowed) {
    GLuint rgb = upload(randomTexture(random, 8, 8, GL_RGB, GL_NEAREST, GL_REPEAT));
    GLuint alpha = upload(randomTexture(random, 8, 8, GL_ALPHA, GL_NEAREST, GL_REPEAT));
    GLuint list = glTable.glGenLists(1);
    glTable.glNewList(list, GL_COMPILE);
    glTable.glBindTexture(GL_TEXTURE_2D, rgb);
    glTable.glEndList();
    glTable.glBindTexture(GL_TEXTURE_2D, alpha);
    drawAndCompare("the alpha texture");
    glTable.glListBase(list);
    const GLubyte first = 0;
    glTable.glCallLists(1, GL_UNSIGNED_BYTE, &first);
    glTable.glListBase(0);
    drawAndCompare("the RGB texture the list bound");
    EXPECT_EQ(drawAndCompare("once more"), 0);
    glTable.glDeleteLists(list, 1);
    const GLuint textures[2] = {rgb, alpha};
    glTable.glDeleteTextures(2, textures);
}

// 1D and 3D textures get their images past the table (the program has no
// such entries): the stand-in asks for their class at every draw.
TEST_F(TextureFormatCache, OneAndThreeDimensionalTexturesAreAskedForAtEveryDraw) {
    typedef void(EMBM_GLAPI * TexImage1DFn)(GLenum, GLint, GLint, GLsizei, GLint, GLenum, GLenum, const GLvoid*);
    typedef void(EMBM_GLAPI * TexImage3DFn)(GLenum, GLint, GLint, GLsizei, GLsizei, GLsizei, GLint, GLenum, GLenum,
                                            const GLvoid*);
    auto texImage1D = reinterpret_cast<TexImage1DFn>(OffscreenGL::procAddress("glTexImage1D"));
    auto texImage3D = reinterpret_cast<TexImage3DFn>(OffscreenGL::procAddress("glTexImage3D"));
    ASSERT_TRUE(texImage1D && texImage3D);
    const struct {
        GLenum target;
        std::function<void(GLenum format, const std::uint8_t* texels)> specify;
    } targets[] = {
        {GL_TEXTURE_1D,
         [&](GLenum format, const std::uint8_t* texels) {
             texImage1D(GL_TEXTURE_1D, 0, static_cast<GLint>(format), 8, 0, format, GL_UNSIGNED_BYTE, texels);
         }},
        {GL_TEXTURE_3D,
         [&](GLenum format, const std::uint8_t* texels) {
             texImage3D(GL_TEXTURE_3D, 0, static_cast<GLint>(format), 4, 4, 4, 0, format, GL_UNSIGNED_BYTE, texels);
         }},
    };
    for (const auto& t : targets) {
        SCOPED_TRACE(t.target == GL_TEXTURE_1D ? "1D" : "3D");
        GLuint name = 0;
        glTable.glGenTextures(1, &name);
        glTable.glBindTexture(t.target, name);
        glTable.glTexParameteri(t.target, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTable.glTexParameteri(t.target, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTable.glDisable(GL_TEXTURE_2D);
        glTable.glEnable(t.target);
        glTable.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        for (GLenum format : {GL_RGB, GL_ALPHA, GL_RGBA, GL_LUMINANCE}) {
            SCOPED_TRACE(testing::Message() << "format 0x" << std::hex << format);
            drawQuad(W, H, COORDS, 3, PRIMARY);  // the previous image, nothing changed since
            CpuTexture texels = randomTexture(random, 8, 8, format, GL_NEAREST, GL_REPEAT);
            t.specify(format, texels.bytes.data());
            EXPECT_GT(drawAndCompare("drawn"), 0);
        }
        glTable.glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glTable.glDisable(t.target);
        glTable.glEnable(GL_TEXTURE_2D);
        glTable.glBindTexture(t.target, 0);
        glTable.glDeleteTextures(1, &name);
    }
}

// A cube map's class is its +X face's, followed like a 2D texture's; and a
// unit that comes to depend on its texture's class (an older mode after a
// combiner) takes the class of the texture bound while it did not.
TEST_F(TextureFormatCache, CubeMapsAndUnitsChangingModeFollowTheirTextures) {
    auto cubeMap = [&](GLenum format) {
        GLuint name = 0;
        glTable.glGenTextures(1, &name);
        glTable.glBindTexture(GL_TEXTURE_CUBE_MAP_ARB, name);
        glTable.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        for (int face = 0; face < 6; ++face) {
            CpuTexture t = randomTexture(random, 4, 4, format, GL_NEAREST, GL_CLAMP_TO_EDGE);
            glTable.glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X_ARB + face, 0, static_cast<GLint>(format), 4, 4, 0,
                                 format, GL_UNSIGNED_BYTE, t.bytes.data());
        }
        glTable.glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glTable.glTexParameteri(GL_TEXTURE_CUBE_MAP_ARB, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTable.glTexParameteri(GL_TEXTURE_CUBE_MAP_ARB, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        return name;
    };
    // (A colour class taken for an alpha texture would draw right in this
    // mode, the other way round not: each texture follows one of the other.)
    GLuint rgbCube = cubeMap(GL_RGB);
    GLuint alphaCube = cubeMap(GL_ALPHA);
    glTable.glEnable(GL_TEXTURE_CUBE_MAP_ARB);  // over the 2D texture
    glTable.glBindTexture(GL_TEXTURE_CUBE_MAP_ARB, rgbCube);
    EXPECT_EQ(drawAndCompare("the RGB cube map"), 0);
    glTable.glBindTexture(GL_TEXTURE_CUBE_MAP_ARB, alphaCube);
    EXPECT_EQ(drawAndCompare("the alpha cube map"), 0);
    glTable.glBindTexture(GL_TEXTURE_CUBE_MAP_ARB, rgbCube);
    EXPECT_EQ(drawAndCompare("the RGB cube map again"), 0);
    GLuint both[2] = {alphaCube, rgbCube};
    glTable.glDeleteTextures(2, both);
    glTable.glDisable(GL_TEXTURE_CUBE_MAP_ARB);

    GLuint rgb = upload(randomTexture(random, 8, 8, GL_RGB, GL_NEAREST, GL_REPEAT));
    GLuint alpha = upload(randomTexture(random, 8, 8, GL_ALPHA, GL_NEAREST, GL_REPEAT));
    glTable.glBindTexture(GL_TEXTURE_2D, alpha);
    drawAndCompare("blending the alpha texture");
    setCombiner(GL_MODULATE, GL_PREVIOUS_ARB);  // reads the texel's colour whatever the class
    drawAndCompare("combining the alpha texture");
    glTable.glBindTexture(GL_TEXTURE_2D, rgb);
    drawAndCompare("combining the RGB texture");
    glTable.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_BLEND);
    EXPECT_EQ(drawAndCompare("blending the RGB texture"), 0);
    GLuint textures[2] = {rgb, alpha};
    glTable.glDeleteTextures(2, textures);
}

// The classes the stand-in takes from internal formats are the driver's own
// answers for the images it makes of them.
TEST(StandInTextureFormats, InternalFormatsHaveTheDriversClass) {
    OffscreenGL gl(8, 8);
    REQUIRE_GL(gl);
    const GLint known[] = {1,
                           2,
                           3,
                           4,
                           GL_ALPHA,
                           GL_ALPHA4,
                           GL_ALPHA8,
                           GL_ALPHA12,
                           GL_ALPHA16,
                           GL_LUMINANCE,
                           GL_LUMINANCE4,
                           GL_LUMINANCE8,
                           GL_LUMINANCE12,
                           GL_LUMINANCE16,
                           GL_LUMINANCE_ALPHA,
                           GL_LUMINANCE4_ALPHA4,
                           GL_LUMINANCE6_ALPHA2,
                           GL_LUMINANCE8_ALPHA8,
                           GL_LUMINANCE12_ALPHA4,
                           GL_LUMINANCE12_ALPHA12,
                           GL_LUMINANCE16_ALPHA16,
                           GL_INTENSITY,
                           GL_INTENSITY4,
                           GL_INTENSITY8,
                           GL_INTENSITY12,
                           GL_INTENSITY16,
                           GL_RGB,
                           GL_R3_G3_B2,
                           GL_RGB4,
                           GL_RGB5,
                           GL_RGB8,
                           GL_RGB10,
                           GL_RGB12,
                           GL_RGB16,
                           GL_RGBA,
                           GL_RGBA2,
                           GL_RGBA4,
                           GL_RGB5_A1,
                           GL_RGBA8,
                           GL_RGB10_A2,
                           GL_RGBA12,
                           GL_RGBA16};
    const GLint leftToTheDriver[] = {GL_COMPRESSED_RGB, GL_COMPRESSED_RGBA, GL_DEPTH_COMPONENT, GL_SRGB8_ALPHA8,
                                     GL_RGBA16F_ARB, GL_DUDV_ATI};
    GLuint name = 0;
    glDriver.glGenTextures(1, &name);
    glDriver.glBindTexture(GL_TEXTURE_2D, name);
    const std::uint8_t texels[4 * 4 * 4] = {};
    for (GLint format : known) {
        SCOPED_TRACE(testing::Message() << "internal format 0x" << std::hex << format);
        glDriver.glTexImage2D(GL_TEXTURE_2D, 0, format, 4, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
        ASSERT_EQ(glDriver.glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        texenv::FormatClass mapped = texenv::FORMAT_NO_CHANNELS;
        ASSERT_TRUE(standin::formatClassOfInternalFormat(format, mapped));
        EXPECT_EQ(mapped, standin::formatOfBoundTexture(GL_TEXTURE_2D));
    }
    for (GLint format : leftToTheDriver) {
        texenv::FormatClass mapped = texenv::FORMAT_NO_CHANNELS;
        EXPECT_FALSE(standin::formatClassOfInternalFormat(format, mapped)) << format;
    }
    glDriver.glDeleteTextures(1, &name);
}
