// The sphere-map pass on real Mesa: the matrices of the cube-reflection
// bracket, and the rendered map against a CPU rendering of the same cube map.
#include "tests/geometry/recording_fixture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "geometry/sphere_map_pass.h"
#include "tests/geometry/cube_map_reference.h"
#include "tests/geometry/sphere_map_check.h"
#include "tests/geometry/views.h"

namespace {

typedef void(EMBM_GLAPI* GetTexGenivFn)(GLenum, GLenum, GLint*);

// glOrtho(-1, 1, -1, 1, -1, 200), built from its definition.
Matrix4 passProjection() {
    // Only the two depth elements are written, so this relies on a new Matrix4 being the identity.
    // They come to -2/201 and -199/201, which takes an eye-space z of -200 to a depth of 1, the
    // far plane.
    Matrix4 p;
    const double n = -1, f = 200;
    p.m[10] = float(-2.0 / (f - n));
    p.m[14] = float(-(f + n) / (f - n));
    return p;
}

// Takes the name of the query, such as GL_PROJECTION_MATRIX, and not the matrix mode
// GL_PROJECTION.
Matrix4 current(GLenum which) {
    Matrix4 m;
    glGetFloatv(which, m.m);
    return m;
}

// A tolerance of 0 asks for exact equality, which the callers use where a matrix must come back
// untouched.
void expectMatrixNear(const Matrix4& actual, const Matrix4& expected, double tolerance) {
    for (int k = 0; k < 16; ++k) EXPECT_NEAR(actual.m[k], expected.m[k], tolerance) << "element " << k;
}

// Projection x modelview in double precision.
void product(const Matrix4& a, const Matrix4& b, double out[16]) {
    // Both matrices are column-major: row i of column j is element 4 * j + i.
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i) {
            double sum = 0;
            for (int k = 0; k < 4; ++k) sum += double(a.m[4 * k + i]) * b.m[4 * j + k];
            out[4 * j + i] = sum;
        }
}

GLint integer(GLenum pname) {
    GLint v = 0;
    glGetIntegerv(pname, &v);
    return v;
}

using CubeReflectionTest = RecordingTest;

// For a modelview made of rotation R and translation t, the bracket should load projection x R as
// the projection and a translation by R^-1 t as the modelview. Their product is then the same, so
// the vertices land where they did, while the reflection vectors are generated in unrotated axes,
// as a cube map lookup needs.
TEST_F(CubeReflectionTest, MovesTheRotationIntoTheProjection) {
    auto getTexGeniv = reinterpret_cast<GetTexGenivFn>(OffscreenGL::procAddress("glGetTexGeniv"));
    ASSERT_NE(getTexGeniv, nullptr);
    struct Case {
        const char* what;
        Matrix4 modelview;
    };
    Matrix4 passReset;
    passReset.m[14] = -200.0f;
    const Case cases[] = {
        {"reset pose of the pass", passReset},
        {"turned and moved view", viewMatrix(turnedCamera(35, -20, 15), Vector3(3, 2, 8))},
        {"rolled view from below", viewMatrix(turnedCamera(-120, 50, -70), Vector3(-1, -6, 4))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        glMatrixMode(GL_PROJECTION);
        glLoadMatrixf(passProjection().m);
        glMatrixMode(GL_MODELVIEW);
        glLoadMatrixf(c.modelview.m);
        // Both targets are switched on first so that the checks below can tell that the bracket
        // switches them off.
        glEnable(GL_TEXTURE_2D);
        glEnable(GL_TEXTURE_1D);
        double before[16];
        product(passProjection(), c.modelview, before);

        beginCubeReflection();
        const Matrix4 projection = current(GL_PROJECTION_MATRIX);
        const Matrix4 modelview = current(GL_MODELVIEW_MATRIX);
        // Depth 2 means that one projection matrix was pushed on top of the initial one; the
        // matching pop is checked after endCubeReflection().
        EXPECT_EQ(integer(GL_PROJECTION_STACK_DEPTH), 2);
        EXPECT_EQ(integer(GL_MATRIX_MODE), GL_MODELVIEW);
        // The combined transform is unchanged ...
        double after[16];
        product(projection, modelview, after);
        for (int k = 0; k < 16; ++k) EXPECT_NEAR(after[k], before[k], 1e-4) << "element " << k;
        // ... and the modelview is a pure translation, by R^-1 t.
        Matrix4 translation;
        // The inverse of a rotation is its transpose, so component r is the dot product of column
        // r of the modelview with its translation. For the reset pose of the pass this gives (0,
        // 0, -200) again.
        for (int r = 0; r < 3; ++r)
            translation.m[12 + r] = c.modelview.m[4 * r] * c.modelview.m[12] +
                                    c.modelview.m[4 * r + 1] * c.modelview.m[13] +
                                    c.modelview.m[4 * r + 2] * c.modelview.m[14];
        expectMatrixNear(modelview, translation, 1e-4);
        // Without a rotation there is nothing to move, so both matrices must come through bit for
        // bit.
        if (&c == &cases[0]) {
            expectMatrixNear(projection, passProjection(), 0);
            expectMatrixNear(modelview, c.modelview, 0);
        }
        for (GLenum coord : {GL_S, GL_T, GL_R}) {
            GLint mode = 0;
            getTexGeniv(coord, GL_TEXTURE_GEN_MODE, &mode);
            EXPECT_EQ(mode, GL_REFLECTION_MAP_ARB);
        }
        EXPECT_TRUE(glIsEnabled(GL_TEXTURE_GEN_S) && glIsEnabled(GL_TEXTURE_GEN_T) && glIsEnabled(GL_TEXTURE_GEN_R));
        EXPECT_TRUE(glIsEnabled(GL_TEXTURE_CUBE_MAP_ARB));
        EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
        EXPECT_FALSE(glIsEnabled(GL_TEXTURE_1D));

        endCubeReflection();
        EXPECT_EQ(integer(GL_PROJECTION_STACK_DEPTH), 1);
        EXPECT_EQ(integer(GL_MATRIX_MODE), GL_MODELVIEW);
        expectMatrixNear(current(GL_PROJECTION_MATRIX), passProjection(), 0);
        // The modelview is not put back: the translation loaded by the bracket stays current, and
        // a caller that draws on has to load its own matrix.
        expectMatrixNear(current(GL_MODELVIEW_MATRIX), modelview, 0);
        EXPECT_FALSE(glIsEnabled(GL_TEXTURE_GEN_S) || glIsEnabled(GL_TEXTURE_GEN_T) || glIsEnabled(GL_TEXTURE_GEN_R));
        EXPECT_FALSE(glIsEnabled(GL_TEXTURE_CUBE_MAP_ARB));
        // Leaving the bracket turns 2D texturing on and leaves 1D texturing off, although both
        // were on before it. Code after the bracket cannot count on its earlier 1D state.
        EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
        EXPECT_FALSE(glIsEnabled(GL_TEXTURE_1D));
    }
    // The generation mode goes to GL as the float value of the token.
    const std::vector<GLCall> texGen = glrecorder::callsNamed("glTexGenf");
    // Three coordinates for each of the three cases. The loop below looks at the first case's
    // calls, which must come in the order S, T, R.
    ASSERT_EQ(texGen.size(), 9u);
    for (size_t k = 0; k < 3; ++k) {
        const double coords[3] = {GL_S, GL_T, GL_R};
        EXPECT_EQ(texGen[k].args, (std::vector<double>{coords[k], GL_TEXTURE_GEN_MODE, 34066.0}));
    }
}

// Passing no pixels only reserves the storage, which glCopyTexSubImage2D needs to exist already.
// There is a single level, so the minifying filter must not be a mipmapped one or the texture
// would be incomplete. The texture is left bound.
GLuint makeRenderTarget(int size) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, size, size, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
    return id;
}

std::vector<std::uint8_t> readTexture(GLuint id, int size) {
    std::vector<std::uint8_t> rgb(static_cast<size_t>(size) * size * 3);
    glBindTexture(GL_TEXTURE_2D, id);
    // The buffer holds rows of 3 * size bytes without padding, so the default alignment of 4 is
    // lifted for the read and put back after it.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    return rgb;
}

class SphereMapPassTest : public ::testing::Test {
protected:
    void SetUp() override {
        REQUIRE_GL(gl);
        cube = makeDirectionCubeMap(64);
        cubeTexture = uploadCubeMap(cube);
        target = makeRenderTarget(kSize);
        pipelineState();
    }
    std::vector<std::uint8_t> render(const CameraBasis& b) {
        // Naming just the texture and its size selects the copying path: the sphere is drawn in
        // the window and its square is then copied into the texture.
        renderSphereMap(b.right, b.up, b.forward, cubeTexture, SphereMapTarget{target, kSize});
        return readTexture(target, kSize);
    }
    // The map is drawn in the window before it is copied, so this must not exceed the 256 x 256 of
    // the context below.
    static constexpr int kSize = 128;
    DirectionCubeMap cube;
    GLuint cubeTexture = 0;
    GLuint target = 0;
    OffscreenGL gl{256, 256};
};

TEST_F(SphereMapPassTest, MatchesACpuRenderingOfTheCubeMap) {
    struct Case {
        const char* what;
        CameraBasis camera;
    };
    const Case cases[] = {
        {"reset pose", turnedCamera(0, 0, 0)},
        {"turned", turnedCamera(35, -20, 15)},
        {"looking up, rolled", turnedCamera(-120, 65, -70)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Comparison result = compareWithCpu(render(c.camera), kSize, c.camera, cube);
        // The circle inscribed in a 128 x 128 map covers about 12868 texels (pi x 64²). The bound
        // makes sure that the small differences below come from a real number of compared texels.
        EXPECT_GT(result.compared, 10000);
        EXPECT_EQ(result.litOutside, 0) << "outside the circle the map keeps the clear colour";
        // The 40 x 40 sphere interpolates its reflection vectors across flat
        // facets, and GL filters with fixed-point weights: a few levels.
        EXPECT_LT(result.worst, 5.0);
        EXPECT_LT(result.mean, 1.0);
    }
}

// A texel counts once, by its largest channel difference, and only if that exceeds the threshold:
// with a threshold of 8, channel differences of (0, 9, 0) count and (8, 8, 8) do not. The second
// image must be at least as long as the first.
size_t differingTexels(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b, int threshold) {
    size_t n = 0;
    for (size_t k = 0; k + 2 < a.size(); k += 3) {
        int d = 0;
        for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(int(a[k + c]) - int(b[k + c])));
        if (d > threshold) ++n;
    }
    return n;
}

// The map is a function of the camera's axes alone, so moving the camera must not change a single
// byte, while turning it by 15 degrees must change much of the picture.
TEST_F(SphereMapPassTest, DependsOnTheOrientationOnly) {
    const CameraBasis camera = turnedCamera(35, -20, 15);
    const std::vector<std::uint8_t> first = render(camera);

    // What the main pass of a moved camera leaves behind: its viewport,
    // perspective, view matrix and picture.
    glViewport(0, 0, 256, 256);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(45.0, 1.0, 0.1, 100.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(viewMatrix(camera, Vector3(4, -3, 7)).m);
    glClearColor(0.8f, 0.2f, 0.1f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    // The clear colour goes back to zero so that the second pass starts from the same one as the
    // first.
    glClearColor(0, 0, 0, 0);
    EXPECT_EQ(render(camera), first);

    const std::vector<std::uint8_t> turned = render(turnedCamera(50, -20, 15));
    // At least half of the 16384 texels, 8192, must be exceeded in number, each by more than 8
    // levels.
    EXPECT_GT(differingTexels(first, turned, 8), static_cast<size_t>(kSize * kSize / 2));
}

using RenderSphereMapTest = RecordingTest;

TEST_F(RenderSphereMapTest, ViewAlongTheCameraAndCopyIntoTheTexture) {
    const CameraBasis cameras[] = {turnedCamera(0, 0, 0), turnedCamera(35, -20, 15), turnedCamera(-120, 65, -70)};
    for (const CameraBasis& b : cameras) {
        // Starting an empty record for each camera lets the counts and positions below refer to a
        // single pass.
        glrecorder::clear();
        // The names 7 and 9 serve as markers by which the two bind calls are found in the record.
        renderSphereMap(b.right, b.up, b.forward, 7, SphereMapTarget{9, 128});
        const std::vector<GLCall>& calls = glrecorder::calls();
        ASSERT_FALSE(calls.empty());
        EXPECT_EQ(calls.front().name, "glViewport");
        EXPECT_EQ(calls.front().args, (std::vector<double>{0, 0, 128, 128}));
        const std::vector<GLCall> clears = glrecorder::callsNamed("glClear");
        ASSERT_EQ(clears.size(), 1u);
        EXPECT_EQ(clears[0].args[0], double(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT));
        const std::vector<GLCall> ortho = glrecorder::callsNamed("glOrtho");
        ASSERT_EQ(ortho.size(), 1u);
        // With the unit sphere centred 200 ahead, the far plane at 200 cuts through its middle, so
        // the half facing the eye is what remains.
        EXPECT_EQ(ortho[0].args, (std::vector<double>{-1, 1, -1, 1, -1, 200}));

        // First the camera's rotation with the sphere 200 ahead, then the
        // pure translation by 200 forward that the reflection bracket loads.
        const std::vector<GLCall> loads = glrecorder::callsNamed("glLoadMatrixf");
        ASSERT_EQ(loads.size(), 2u);
        // These are the rows of the view rotation. The arguments are column-major, so row r is
        // spread over elements r, 4 + r and 8 + r.
        const Vector3 rows[3] = {b.right, b.up, -b.forward};
        for (int r = 0; r < 3; ++r) {
            EXPECT_EQ(loads[0].args[r], rows[r].x);
            EXPECT_EQ(loads[0].args[4 + r], rows[r].y);
            EXPECT_EQ(loads[0].args[8 + r], rows[r].z);
        }
        EXPECT_EQ((std::vector<double>(loads[0].args.begin() + 12, loads[0].args.end())),
                  (std::vector<double>{0, 0, -200, 1}));
        // This is R^-1 t for t = (0, 0, -200): the transposed rotation takes it to -200 times its
        // third row, and that row is -forward.
        const double translation[3] = {200.0 * b.forward.x, 200.0 * b.forward.y, 200.0 * b.forward.z};
        for (int k = 0; k < 16; ++k) {
            // Below 12, the multiples of 5 (0, 5 and 10) are the diagonal; 12 to 14 hold the
            // translation and 15 the closing 1.
            const double expected = k < 12 ? (k % 5 == 0 ? 1.0 : 0.0) : k == 15 ? 1.0 : translation[k - 12];
            EXPECT_NEAR(loads[1].args[k], expected, 2e-4) << "element " << k;
        }

        // The cube map is bound before the sphere is drawn; the copy of the
        // square into the bound target comes after it.
        const RecordedDrawing d = recordedDrawing();
        EXPECT_EQ(d.strips.size(), 40u);
        // Starting from calls.size(), one past the last index, makes a missing cube map bind,
        // target bind or copy fail a check below instead of passing as index 0.
        size_t cubeBind = calls.size(), firstBegin = calls.size(), lastEnd = 0, targetBind = calls.size(),
               copy = calls.size();
        for (size_t k = 0; k < calls.size(); ++k) {
            const GLCall& c = calls[k];
            if (c.name == "glBindTexture" && c.args[0] == GL_TEXTURE_CUBE_MAP_ARB && c.args[1] == 7) cubeBind = k;
            if (c.name == "glBindTexture" && c.args[0] == GL_TEXTURE_2D && c.args[1] == 9) targetBind = k;
            // Keeps the first glBegin, whereas the other matches keep the last one, so the two
            // ends of the whole drawing are found.
            if (c.name == "glBegin" && firstBegin == calls.size()) firstBegin = k;
            if (c.name == "glEnd") lastEnd = k;
            if (c.name == "glCopyTexSubImage2D") copy = k;
        }
        EXPECT_LT(cubeBind, firstBegin);
        EXPECT_LT(lastEnd, targetBind);
        // The copy must be the very last call, so for this target nothing follows it.
        ASSERT_EQ(copy, calls.size() - 1);
        EXPECT_LT(targetBind, copy);
        EXPECT_EQ(calls[copy].args, (std::vector<double>{GL_TEXTURE_2D, 0, 0, 0, 0, 0, 128, 128}));
    }
}

}  // namespace
