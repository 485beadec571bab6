// The stand-in draws the bump-mapping phases' three units as the extension's
// arithmetic says: every pixel against a CPU reference, and the flat bump
// texel against the unperturbed picture of the fixed pipeline.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/gl/envmap_bumpmap_standin.h"
#include "platform/gl/gl_api.h"
#include "tests/platform/gl/standin/standin_support.h"
#include "tests/support/offscreen_gl.h"

using namespace standintest;

namespace {

constexpr int W = 32;
constexpr int H = 32;
// The bias the bump-mapped meshes give unit 1, so that a flat bump texel
// (127 / 255 in red and green) lands on the unbiased coordinate.
constexpr float UNIT1_BIAS = -0.5f + 0.002f;


void enableUnit(GLenum unit, GLuint texture) {
    activeTexture(unit);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE_ARB);
}

// The units of the bump-mapping phases: base texture modulated by the primary
// colour on unit 0, the sphere map replacing (or added to) it on unit 1, the
// bump map on unit 2 moving unit 1's coordinates.
void setUpEmbmUnits(GLuint base, GLuint sphere, GLuint bump, bool addSphere, const GLfloat matrix[4]) {
    enableUnit(GL_TEXTURE0_ARB, base);
    setCombiner(GL_MODULATE, GL_PREVIOUS_ARB);
    enableUnit(GL_TEXTURE1_ARB, sphere);
    if (addSphere)
        setCombiner(GL_ADD, GL_PREVIOUS_ARB);
    else
        setCombiner(GL_REPLACE, GL_TEXTURE);
    enableUnit(GL_TEXTURE2_ARB, bump);
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB_ARB, GL_BUMP_ENVMAP_ATI);
    glTexEnvi(GL_TEXTURE_ENV, GL_BUMP_TARGET_ATI, GL_TEXTURE1_ARB);
    texBumpMatrix(matrix);
}

const AffineColor PRIMARY = {{0.9f, 0.3f, 0.6f, 1.0f}, {-0.5f, 0.6f, 0.2f, -0.3f}, {0.1f, 0.05f, -0.4f, -0.2f}};
// Unit 0 repeats the base texture twice, with pixel centres on quarter texels.
const AffineCoord BASE_COORD = {0.0f, 2.0f, 0.0f, 2.0f};
// Unit 1 spans a little more than the sphere map, biased like the meshes'.
const AffineCoord SPHERE_COORD = {0.1f + UNIT1_BIAS, 1.25f, -0.05f + UNIT1_BIAS, 0.9f};
// Unit 2: one bump texel per pixel, sampled at its centre.
const AffineCoord BUMP_COORD = {0.0f, 1.0f, 0.0f, 1.0f};

// Distance of a texel coordinate from the nearest texel edge, in texels.
float edgeDistance(float coordinate, int size) {
    float u = coordinate * static_cast<float>(size);
    return std::fabs(u - std::round(u));
}

struct Offset {
    float ds, dt;
};
Offset bumpOffset(const Rgba& bump, const GLfloat m[4]) {
    return {bump.r * m[0] + bump.g * m[1], bump.r * m[2] + bump.g * m[3]};
}

// What the three units make of one pixel.
Rgba referencePixel(const CpuTexture& base, const CpuTexture& sphere, const CpuTexture& bump, bool addSphere,
                    const GLfloat m[4], int x, int y) {
    float fx = centre(x, W), fy = centre(y, H);
    Rgba primary = PRIMARY.at(fx, fy);
    Rgba t0 = sample(base, BASE_COORD.s(fx), BASE_COORD.t(fy));
    Rgba unit0 = {primary.r * t0.r, primary.g * t0.g, primary.b * t0.b, primary.a * t0.a};
    Offset d = bumpOffset(sample(bump, BUMP_COORD.s(fx), BUMP_COORD.t(fy)), m);
    Rgba t1 = sample(sphere, SPHERE_COORD.s(fx) + d.ds, SPHERE_COORD.t(fy) + d.dt);
    Rgba unit1 = addSphere ? Rgba{std::min(1.0f, unit0.r + t1.r), std::min(1.0f, unit0.g + t1.g),
                                  std::min(1.0f, unit0.b + t1.b), unit0.a * t1.a}
                           : Rgba{t1.r, t1.g, t1.b, unit0.a * t1.a};
    return unit1;  // the bump unit passes it on
}

struct ReferenceCase {
    const char* name;
    GLfloat matrix[4];
    GLenum filter;
    GLenum wrap;
    bool addSphere;
};

}  // namespace

TEST(StandInEmbm, EveryPixelMatchesTheCpuReference) {
    const float c = std::cos(0.6f) * 0.7f, s = std::sin(0.6f) * 0.7f;
    const ReferenceCase cases[] = {
        {"identity, nearest, replace", {1, 0, 0, 1}, GL_NEAREST, GL_REPEAT, false},
        {"identity, linear, add", {1, 0, 0, 1}, GL_LINEAR, GL_REPEAT, true},
        {"identity, linear, replace, clamped", {1, 0, 0, 1}, GL_LINEAR, GL_CLAMP_TO_EDGE, false},
        {"rotating and scaling, nearest, add", {c, -s, s, c}, GL_NEAREST, GL_REPEAT, true},
        {"rotating and scaling, nearest, replace, clamped", {c, -s, s, c}, GL_NEAREST, GL_CLAMP_TO_EDGE, false},
        {"rotating and scaling, linear, replace", {c, -s, s, c}, GL_LINEAR, GL_REPEAT, false},
        {"rotating and scaling, linear, add, clamped", {c, -s, s, c}, GL_LINEAR, GL_CLAMP_TO_EDGE, true},
    };
    OffscreenGL gl(W, H);
    REQUIRE_GL(gl);
    ASSERT_TRUE(envmapBumpmapStandInActive()) << "llvmpipe lacks the extension and offers fragment programs";
    std::mt19937 random(20240611);
    for (const ReferenceCase& k : cases) {
        SCOPED_TRACE(k.name);
        CpuTexture base = randomTexture(random, 8, 8, GL_RGB, k.filter, k.wrap);
        CpuTexture sphere = randomTexture(random, 8, 8, GL_RGBA, k.filter, k.wrap);
        CpuTexture bump = randomTexture(random, W, H, GL_RGB, k.filter, k.wrap);
        if (k.filter == GL_NEAREST) {
            // Keep every moved coordinate clear of texel edges, where a rounding
            // difference would pick the neighbour.
            std::uniform_int_distribution<int> byte(0, 255);
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x) {
                    std::uint8_t* p = &bump.bytes[static_cast<size_t>((y * W + x) * 3)];
                    for (;;) {
                        Offset d = bumpOffset(texel(bump, x, y), k.matrix);
                        float s1 = SPHERE_COORD.s(centre(x, W)) + d.ds, t1 = SPHERE_COORD.t(centre(y, H)) + d.dt;
                        if (edgeDistance(s1, 8) > 0.03f && edgeDistance(t1, 8) > 0.03f) break;
                        p[0] = static_cast<std::uint8_t>(byte(random));
                        p[1] = static_cast<std::uint8_t>(byte(random));
                    }
                }
        }
        activeTexture(GL_TEXTURE0_ARB);
        GLuint names[3] = {upload(base), upload(sphere), upload(bump)};
        screenProjection(W, H);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        setUpEmbmUnits(names[0], names[1], names[2], k.addSphere, k.matrix);
        int drawsBefore = envmapBumpmapStandInStats().bumpDraws;
        const AffineCoord coords[3] = {BASE_COORD, SPHERE_COORD, BUMP_COORD};
        drawQuad(W, H, coords, 3, PRIMARY);
        EXPECT_EQ(envmapBumpmapStandInStats().bumpDraws, drawsBefore + 1) << envmapBumpmapStandInLastProgramError();

        std::vector<std::uint8_t> expected(static_cast<size_t>(W * H * 4));
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                Rgba p = referencePixel(base, sphere, bump, k.addSphere, k.matrix, x, y);
                std::uint8_t* e = &expected[static_cast<size_t>((y * W + x) * 4)];
                e[0] = toByte(p.r), e[1] = toByte(p.g), e[2] = toByte(p.b), e[3] = toByte(p.a);
            }
        std::string report;
        EXPECT_LE(maxDifference(gl.readRGBA(), expected, W, 2, report), 2) << report;
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        for (int u = 2; u >= 0; --u) {
            activeTexture(GL_TEXTURE0_ARB + u);
            glDisable(GL_TEXTURE_2D);
        }
        glDeleteTextures(3, names);
    }
}

// A flat bump texel moves unit 1 by 127 / 255 in s and t, which undoes the
// meshes' bias: the picture is the fixed pipeline's with unit 1 at the
// unbiased coordinates and no bump unit.
TEST(StandInEmbm, FlatBumpTexelUndoesTheUnit1Bias) {
    struct Case {
        GLenum filter;
        bool addSphere;
    } cases[] = {{GL_NEAREST, false}, {GL_NEAREST, true}, {GL_LINEAR, false}, {GL_LINEAR, true}};
    OffscreenGL gl(W, H);
    REQUIRE_GL(gl);
    std::mt19937 random(7);
    const GLfloat identity[4] = {1, 0, 0, 1};
    // Unbiased unit-1 coordinates put the pixel centres on the sphere map's
    // texel centres or quarters.
    const AffineCoord unbiased = {0.0f, 1.0f, 0.0f, 1.0f};
    const AffineCoord biased = {unbiased.s0 + UNIT1_BIAS, unbiased.sx, unbiased.t0 + UNIT1_BIAS, unbiased.ty};
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << (k.filter == GL_NEAREST ? "nearest" : "linear")
                                        << (k.addSphere ? ", add" : ", replace"));
        CpuTexture base = randomTexture(random, 8, 8, GL_RGB, k.filter, GL_REPEAT);
        CpuTexture sphere = randomTexture(random, 8, 8, GL_RGB, k.filter, GL_REPEAT);
        CpuTexture flat = randomTexture(random, 4, 4, GL_RGB, k.filter, GL_REPEAT);
        for (size_t i = 0; i < flat.bytes.size(); i += 3) flat.bytes[i] = flat.bytes[i + 1] = 127;
        activeTexture(GL_TEXTURE0_ARB);
        GLuint names[3] = {upload(base), upload(sphere), upload(flat)};
        screenProjection(W, H);

        glClear(GL_COLOR_BUFFER_BIT);
        setUpEmbmUnits(names[0], names[1], names[2], k.addSphere, identity);
        const AffineCoord bumped[3] = {BASE_COORD, biased, BUMP_COORD};
        int drawsBefore = envmapBumpmapStandInStats().bumpDraws;
        drawQuad(W, H, bumped, 3, PRIMARY);
        EXPECT_EQ(envmapBumpmapStandInStats().bumpDraws, drawsBefore + 1);
        std::vector<std::uint8_t> withBump = gl.readRGBA();

        glClear(GL_COLOR_BUFFER_BIT);
        activeTexture(GL_TEXTURE2_ARB);
        glDisable(GL_TEXTURE_2D);
        const AffineCoord plain[2] = {BASE_COORD, unbiased};
        drawQuad(W, H, plain, 2, PRIMARY);
        EXPECT_EQ(envmapBumpmapStandInStats().bumpDraws, drawsBefore + 1) << "no bump unit, no program";
        std::vector<std::uint8_t> fixedPipeline = gl.readRGBA();

        std::string report;
        EXPECT_LE(maxDifference(withBump, fixedPipeline, W, 1, report), 1) << report;
        glDeleteTextures(3, names);
    }
}
