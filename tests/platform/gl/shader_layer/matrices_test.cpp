// The shader layer's matrix stacks against Mesa's own: the same sequence of
// matrix calls on a compatibility context and on shaderlayer::MatrixStacks
// must leave the same matrices, and the same stack errors.
#define EMBM_GL_NO_MACROS
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "platform/gl/gl_api.h"
#include "platform/gl/shader_layer_matrices.h"
#include "tests/support/offscreen_gl.h"

using namespace shaderlayer;

namespace {

// One matrix call, made on Mesa (through the driver's table) and on the stacks.
struct Call {
    // Both closures must make the same call: the test runs them as a pair and compares the error
    // each side reports, then the matrices at the end of the sequence.
    std::function<void()> onMesa;
    std::function<StackError(MatrixStacks&)> onStacks;
};

Call mode(GLenum m) {
    // Arguments are captured by value because the closures run long after this helper has
    // returned. A call that cannot fail on the stacks reports None, so Mesa must report
    // GL_NO_ERROR for it too.
    return {[m] { glDriver.glMatrixMode(m); }, [m](MatrixStacks& s) { s.setMode(m); return StackError::None; }};
}
Call identity() {
    // Relies on a default-constructed Matrix4 being the identity, which the comparison with
    // glLoadIdentity checks.
    return {[] { glDriver.glLoadIdentity(); }, [](MatrixStacks& s) { s.load(Matrix4{}); return StackError::None; }};
}
Call translate(float x, float y, float z) {
    // GL multiplies the current matrix on the right, and the stacks must do the same. In the text
    // cell sequence, translating by (33, 466) and then scaling by (1.5, 2) leaves 33 and 466 in
    // elements 12 and 13; the other order would leave 49.5 and 932.
    return {[=] { glDriver.glTranslatef(x, y, z); },
            [=](MatrixStacks& s) { s.multiply(translationMatrix(x, y, z)); return StackError::None; }};
}
Call scale(float x, float y, float z) {
    return {[=] { glDriver.glScalef(x, y, z); },
            [=](MatrixStacks& s) { s.multiply(scalingMatrix(x, y, z)); return StackError::None; }};
}
Call rotate(float a, float x, float y, float z) {
    return {[=] { glDriver.glRotatef(a, x, y, z); },
            [=](MatrixStacks& s) { s.multiply(rotationMatrix(a, x, y, z)); return StackError::None; }};
}
Call ortho(double l, double r, double b, double t, double n, double f) {
    return {[=] { glDriver.glOrtho(l, r, b, t, n, f); },
            [=](MatrixStacks& s) { s.multiply(orthoMatrix(l, r, b, t, n, f)); return StackError::None; }};
}
Call perspective(double fovy, double aspect, double n, double f) {
    return {[=] { glDriver.gluPerspective(fovy, aspect, n, f); },
            [=](MatrixStacks& s) { s.multiply(perspectiveMatrix(fovy, aspect, n, f)); return StackError::None; }};
}
Call load(const std::vector<float>& m) {
    // The vector must hold exactly 16 floats in column-major order: glLoadMatrixf reads sixteen
    // whatever its size, and std::copy writes as many as it holds into x.m.
    return {[m] { glDriver.glLoadMatrixf(m.data()); },
            [m](MatrixStacks& s) { Matrix4 x; std::copy(m.begin(), m.end(), x.m); s.load(x); return StackError::None; }};
}
Call multiply(const std::vector<float>& m) {
    return {[m] { glDriver.glMultMatrixf(m.data()); },
            [m](MatrixStacks& s) { Matrix4 x; std::copy(m.begin(), m.end(), x.m); s.multiply(x); return StackError::None; }};
}
// Push and pop hand back the stacks' own result, as these are the calls that can overflow or
// underflow.
Call push() { return {[] { glDriver.glPushMatrix(); }, [](MatrixStacks& s) { return s.push(); }}; }
Call pop() { return {[] { glDriver.glPopMatrix(); }, [](MatrixStacks& s) { return s.pop(); }}; }
Call unit(int u) {
    return {[u] { glDriver.glActiveTextureARB(GL_TEXTURE0 + u); },
            [u](MatrixStacks& s) { s.setActiveUnit(u); return StackError::None; }};
}

// Column-major, so the translation (1.5, -2, -7.25) sits in elements 12 to 14.
const std::vector<float> CAMERA = {0.8f, 0.1f, -0.59f, 0, 0.0f, 0.98f, 0.17f, 0, 0.6f, -0.13f, 0.79f, 0, 1.5f, -2.0f, -7.25f, 1};

struct Sequence {
    const char* name;
    std::vector<Call> calls;
};

std::vector<Sequence> sequences() {
    // Every sequence sets its matrix mode before touching a matrix. The sphere-map one ends with a
    // push still open, which the test has to undo on Mesa. The texture one returns to unit 1 after
    // scaling unit 2, so unit 1 must end as translation times rotation and unit 0 as the identity.
    // In the last one the failed pop must leave the matrix usable, so that the translation still
    // lands on it.
    return {
        {"translate, scale, text cell", {mode(GL_MODELVIEW), identity(), translate(33.0f, 466.0f, 0.0f), scale(1.5f, 2.0f, 1.0f)}},
        {"rotations about one axis and about any", {mode(GL_MODELVIEW), identity(), rotate(30.0f, 0, 1, 0), rotate(-75.0f, 1, 0, 0),
                                                    rotate(12.5f, 0, 0, -1), rotate(40.0f, 0.3f, 1.0f, 0.1f)}},
        {"perspective of the main pass", {mode(GL_PROJECTION), identity(), perspective(45.0, 800.0 / 600.0, 0.1, 1000.0)}},
        {"orthographic overlay", {mode(GL_PROJECTION), identity(), ortho(0.0, 800.0, 0.0, 600.0, -1.0, 1.0)}},
        {"the sphere-map pass: ortho times a rotation", {mode(GL_PROJECTION), identity(), ortho(-1, 1, -1, 1, -1, 200),
                                                         push(), multiply(CAMERA), mode(GL_MODELVIEW), load(CAMERA)}},
        {"push and pop restore", {mode(GL_MODELVIEW), load(CAMERA), push(), translate(1, 2, 3), rotate(10, 1, 1, 0), pop()}},
        {"texture matrices per unit", {unit(1), mode(GL_TEXTURE), translate(0.5f, 0.25f, 0), unit(2), scale(2, 2, 1),
                                       unit(1), rotate(90, 0, 0, 1)}},
        {"underflow leaves the matrix", {mode(GL_PROJECTION), identity(), pop(), translate(1, 0, 0)}},
    };
}

void expectNear(const float* mesa, const float* ours, const char* what) {
    for (int i = 0; i < 16; ++i) {
        // The tolerance is absolute up to magnitude 1 and relative above it: an element of 0.5 may
        // differ by 2e-6, one of 466 by about 9.3e-4, since float rounding grows with the value.
        const float scale = std::fabs(mesa[i]) > 1.0f ? std::fabs(mesa[i]) : 1.0f;
        EXPECT_NEAR(ours[i], mesa[i], 2e-6f * scale) << what << ", element " << i;
    }
}

TEST(ShaderLayerMatrices, MatchMesasStacks) {
    OffscreenGL gl(16, 16);
    REQUIRE_GL(gl);
    for (const Sequence& seq : sequences()) {
        SCOPED_TRACE(seq.name);
        MatrixStacks stacks;
        // The stacks object is new for each sequence but the Mesa context is shared, so Mesa is
        // first brought back to identities. Three units cover those the sequences use and the
        // comparison reads. GL_MODELVIEW comes last, which leaves Mesa in GL's initial mode.
        for (GLenum m : {GL_TEXTURE, GL_PROJECTION, GL_MODELVIEW}) {
            glDriver.glMatrixMode(m);
            for (int u = 0; u < 3; ++u) {
                glDriver.glActiveTextureARB(GL_TEXTURE0 + u);
                glDriver.glLoadIdentity();
            }
        }
        glDriver.glActiveTextureARB(GL_TEXTURE0);
        // An error left from earlier would otherwise be charged to the first call of the sequence.
        while (glDriver.glGetError() != GL_NO_ERROR) {
        }
        for (const Call& call : seq.calls) {
            call.onMesa();
            // Errors are read after each call, so a mismatch belongs to that call alone. A pop at
            // depth 1 must give GL_STACK_UNDERFLOW here and StackError::Underflow from the stacks.
            const GLenum mesaError = glDriver.glGetError();
            const StackError ours = call.onStacks(stacks);
            const GLenum ourError = ours == StackError::Overflow    ? GL_STACK_OVERFLOW
                                    : ours == StackError::Underflow ? GL_STACK_UNDERFLOW
                                                                    : GL_NO_ERROR;
            EXPECT_EQ(ourError, mesaError);
        }
        float mesa[16];
        glDriver.glGetFloatv(GL_MODELVIEW_MATRIX, mesa);
        expectNear(mesa, stacks.modelview().m, "modelview");
        glDriver.glGetFloatv(GL_PROJECTION_MATRIX, mesa);
        expectNear(mesa, stacks.projection().m, "projection");
        for (int u = 0; u < 3; ++u) {
            // GL_TEXTURE_MATRIX reports the active unit's matrix, so the unit has to be selected
            // before each read.
            glDriver.glActiveTextureARB(GL_TEXTURE0 + u);
            glDriver.glGetFloatv(GL_TEXTURE_MATRIX, mesa);
            expectNear(mesa, stacks.texture(u).m, "texture");
        }
        glDriver.glActiveTextureARB(GL_TEXTURE0);
        // Leave Mesa's stacks at depth 1 for the next sequence.
        for (GLenum m : {GL_TEXTURE, GL_PROJECTION, GL_MODELVIEW}) {
            glDriver.glMatrixMode(m);
            // More pops than the sequences ever push; those past the bottom change no matrix and
            // only raise GL_STACK_UNDERFLOW, which the loop below clears.
            for (int i = 0; i < 32; ++i) glDriver.glPopMatrix();
        }
        while (glDriver.glGetError() != GL_NO_ERROR) {
        }
    }
}

TEST(ShaderLayerMatrices, StacksOverflowAtMesasDepths) {
    OffscreenGL gl(16, 16);
    REQUIRE_GL(gl);
    for (GLenum m : {GL_MODELVIEW, GL_PROJECTION, GL_TEXTURE}) {
        MatrixStacks stacks;
        stacks.setMode(m);
        glDriver.glMatrixMode(m);
        GLint depth = 0;
        glDriver.glGetIntegerv(m == GL_MODELVIEW    ? GL_MAX_MODELVIEW_STACK_DEPTH
                               : m == GL_PROJECTION ? GL_MAX_PROJECTION_STACK_DEPTH
                                                    : GL_MAX_TEXTURE_STACK_DEPTH,
                               &depth);
        // The count starts at 1 because a new stack already holds one matrix: with a limit of 32,
        // 31 pushes succeed and the next one overflows.
        for (int i = 1; i < depth; ++i) EXPECT_EQ(stacks.push(), StackError::None) << m << " push " << i;
        EXPECT_EQ(stacks.push(), StackError::Overflow) << m;
        // The refused push must not have changed the depth.
        EXPECT_EQ(stacks.depth(m), depth);
    }
}

// The normal matrix turns normals so that they stay perpendicular to the
// transformed surface: n' . (M t) = n . t for every tangent t.
TEST(ShaderLayerMatrices, NormalMatrixKeepsNormalsPerpendicular) {
    // The uneven scale is what makes this a test. Scaling the normal like the tangent gives (0.6,
    // -0.25, 2.43) . (1, 0.15, 0) = 0.5625, while the inverse scale gives (0.15, -1, 0.27) . (1,
    // 0.15, 0) = 0. The rotation applied afterwards keeps dot products.
    Matrix4 m = multiply(rotationMatrix(33.0f, 0.2f, 1.0f, -0.4f), scalingMatrix(2.0f, 0.5f, 3.0f));
    float n[9];
    normalMatrix(m, n);
    const float normal[3] = {0.3f, -0.5f, 0.81f};
    const float tangent[3] = {0.5f, 0.3f, 0.0f};  // normal . tangent = 0
    float nn[3], tt[3];
    for (int r = 0; r < 3; ++r) {
        // Both matrices are column-major, n with three rows to a column and m.m with four. The
        // tangent is a direction, so m's translation column stays out of it.
        nn[r] = n[0 * 3 + r] * normal[0] + n[1 * 3 + r] * normal[1] + n[2 * 3 + r] * normal[2];
        tt[r] = m.m[0 * 4 + r] * tangent[0] + m.m[1 * 4 + r] * tangent[1] + m.m[2 * 4 + r] * tangent[2];
    }
    EXPECT_NEAR(nn[0] * tt[0] + nn[1] * tt[1] + nn[2] * tt[2], 0.0f, 1e-5f);
    // For a rotation it is the rotation itself.
    Matrix4 r = rotationMatrix(50.0f, 1.0f, 2.0f, 3.0f);
    // The perpendicular check above accepts any multiple of the normal matrix; comparing the
    // elements for a rotation also fixes its length.
    normalMatrix(r, n);
    for (int c = 0; c < 3; ++c)
        for (int row = 0; row < 3; ++row) EXPECT_NEAR(n[c * 3 + row], r.m[c * 4 + row], 1e-6f);
}

}  // namespace
