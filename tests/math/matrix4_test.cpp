// Matrix4: layout, rotation rows, point transform, the product (checked
// against Mesa's glMultMatrixf) and the inverse (checked against a
// double-precision Gauss-Jordan elimination).
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <type_traits>

#include "math/matrix4.h"
#include "platform/gl/gl_api.h"
#include "tests/support/offscreen_gl.h"

namespace {

// Checks Matrix4 at compile time for its memory layout and at run time for its arithmetic. The
// helpers build random matrices, rotations and translations, stored column by column, so row r of
// column c is m[4 * c + r]. The tests pass these to multiply, transformPoint and inverse and
// compare the results with hand-worked values, OpenGL or referenceInverse. Helpers that set only
// some elements rely on a new Matrix4 being the identity, which the first test pins down. The
// random generators have fixed seeds.
static_assert(sizeof(Matrix4) == 16 * sizeof(float), "Matrix4 is handed to glLoadMatrixf as is");
static_assert(std::is_standard_layout<Matrix4>::value, "Matrix4 is handed to glLoadMatrixf as is");

const Matrix4 IDENTITY;

Matrix4 randomMatrix(std::mt19937& random) {
    std::uniform_real_distribution<float> element(-2.0f, 2.0f);
    Matrix4 a;
    for (float& e : a.m) e = element(random);
    return a;
}

// Builds the matrix from Vector3::rotate, so it inherits that method's sign convention and its
// normalising of the axis. The elements not set here keep their identity values: no translation
// and a bottom row of 0, 0, 0, 1.
Matrix4 rotationAbout(float degrees, Vector3 axis) {
    Vector3 x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
    x.rotate(degrees, axis);
    y.rotate(degrees, axis);
    z.rotate(degrees, axis);
    Matrix4 r;  // columns are the rotated axes
    r.m[0] = x.x, r.m[1] = x.y, r.m[2] = x.z;
    r.m[4] = y.x, r.m[5] = y.y, r.m[6] = y.z;
    r.m[8] = z.x, r.m[9] = z.y, r.m[10] = z.z;
    return r;
}

Matrix4 translation(float x, float y, float z) {
    Matrix4 t;
    t.m[12] = x, t.m[13] = y, t.m[14] = z;
    return t;
}

// A tolerance of 0 demands equal values, though 0 and -0 still count as equal. A NaN element fails
// at any tolerance.
void expectMatrixNear(const Matrix4& expected, const Matrix4& actual, float tolerance) {
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(expected.m[i], actual.m[i], tolerance) << "element " << i;
}

// The inverse by Gauss-Jordan elimination with partial pivoting, in double.
// False for a (numerically) singular matrix.
bool referenceInverse(const Matrix4& in, double out[16]) {
    // Each row holds the input on the left and the identity on the right. Row operations that turn
    // the left half into the identity turn the right half into the inverse. out is written only on
    // success.
    double a[4][8];
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            // Turns column-major storage into row-first indexing; m[13], the y translation, lands
            // in a[1][3].
            a[r][c] = in.m[4 * c + r];
            a[r][c + 4] = r == c ? 1.0 : 0.0;
        }
    }
    for (int c = 0; c < 4; ++c) {
        int pivot = c;
        for (int r = c + 1; r < 4; ++r)
            if (std::fabs(a[r][c]) > std::fabs(a[pivot][c])) pivot = r;
        // The pivot is the largest candidate left in the column, so a tiny one means no row can be
        // divided by it without blowing up rounding errors.
        if (std::fabs(a[pivot][c]) < 1e-3) return false;
        for (int k = 0; k < 8; ++k) std::swap(a[c][k], a[pivot][k]);
        // The pivot is copied because the loop sets a[c][c] to 1 on the way, and later elements
        // must still be divided by the old value. The factor f below is saved for the same reason.
        double p = a[c][c];
        for (int k = 0; k < 8; ++k) a[c][k] /= p;
        for (int r = 0; r < 4; ++r) {
            if (r == c) continue;
            double f = a[r][c];
            for (int k = 0; k < 8; ++k) a[r][k] -= f * a[c][k];
        }
    }
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) out[4 * c + r] = a[r][c + 4];
    return true;
}

TEST(Matrix4, NewMatrixIsTheIdentity) {
    for (int i = 0; i < 16; ++i) EXPECT_EQ(i % 5 == 0 ? 1.0f : 0.0f, IDENTITY.m[i]) << "element " << i;
}

TEST(Matrix4, RotationRowsFillOnlyTheUpperLeft) {
    Matrix4 a;
    // Distinct values show which elements were left alone: 103, 107, 111 and 115 must survive in
    // the bottom row, as must the translation set next.
    for (int i = 0; i < 16; ++i) a.m[i] = 100.0f + i;
    a.m[12] = 5, a.m[13] = 6, a.m[14] = 7;
    Vector3 r0(1, 2, 3), r1(4, 5, 6), r2(7, 8, 9);
    a.setRotationRows(r0, r1, r2);
    const float expected[16] = {1, 4, 7, 103, 2, 5, 8, 107, 3, 6, 9, 111, 5, 6, 7, 115};
    for (int i = 0; i < 16; ++i) EXPECT_EQ(expected[i], a.m[i]) << "element " << i;

    // Row i of the rotation is what transformPoint takes the dot product with.
    Vector3 p(0.5f, -1.5f, 2.0f);
    Vector3 q = transformPoint(a, p);
    // With these numbers the dot product is 0.5 - 3 + 6 = 3.5, so q.x is 8.5.
    EXPECT_FLOAT_EQ(dot(r0, p) + 5, q.x);
    EXPECT_FLOAT_EQ(dot(r1, p) + 6, q.y);
    EXPECT_FLOAT_EQ(dot(r2, p) + 7, q.z);
}

TEST(Matrix4, TransformPointIgnoresTheBottomRow) {
    Matrix4 affine = multiply(translation(1, -2, 3), rotationAbout(30, Vector3(1, 1, 0)));
    Matrix4 projective = affine;
    // For the point below, this row gives w = 2 + 6 - 12 + 4 = 0, so a divide by w could not go
    // unnoticed.
    projective.m[3] = 1, projective.m[7] = 2, projective.m[11] = 3, projective.m[15] = 4;
    Vector3 p(2, 3, -4);
    Vector3 a = transformPoint(affine, p), b = transformPoint(projective, p);
    EXPECT_EQ(a.x, b.x);
    EXPECT_EQ(a.y, b.y);
    EXPECT_EQ(a.z, b.z);
    // A rotation of 30 degrees about (1, 1, 0) then the translation.
    Vector3 rotated = p;
    rotated.rotate(30, Vector3(1, 1, 0));
    EXPECT_NEAR(rotated.x + 1, a.x, 1e-5f);
    EXPECT_NEAR(rotated.y - 2, a.y, 1e-5f);
    EXPECT_NEAR(rotated.z + 3, a.z, 1e-5f);
}

TEST(Matrix4Multiply, IdentityOnEitherSide) {
    std::mt19937 random(7);
    for (int i = 0; i < 20; ++i) {
        Matrix4 a = randomMatrix(random);
        // Zero tolerance is fair here: multiplying by 1 and adding zeros does not round.
        expectMatrixNear(a, multiply(a, IDENTITY), 0);
        expectMatrixNear(a, multiply(IDENTITY, a), 0);
    }
}

TEST(Matrix4Multiply, TranslationAfterRotationAppliesTheRotationFirst) {
    Matrix4 t = translation(10, 20, 30);
    Matrix4 r = rotationAbout(90, Vector3(0, 1, 0));
    Vector3 p(0, 0, -1);
    Vector3 q = transformPoint(multiply(t, r), p);
    // (0, 0, -1) turns to (-1, 0, 0), then moves.
    EXPECT_NEAR(9, q.x, 1e-5f);
    EXPECT_NEAR(20, q.y, 1e-5f);
    EXPECT_NEAR(30, q.z, 1e-5f);
    // The move gives (10, 20, 29), and the quarter turn about Y takes x from z and z from -x,
    // giving (29, 20, -10).
    Vector3 s = transformPoint(multiply(r, t), p);  // moved first, then turned
    EXPECT_NEAR(29, s.x, 1e-4f);
    EXPECT_NEAR(20, s.y, 1e-4f);
    EXPECT_NEAR(-10, s.z, 1e-4f);
}

TEST(Matrix4Multiply, MatchesGlMultMatrix) {
    OffscreenGL gl(8, 8);
    REQUIRE_GL(gl);
    std::mt19937 random(99);
    glMatrixMode(GL_MODELVIEW);
    for (int i = 0; i < 20; ++i) {
        Matrix4 a = randomMatrix(random), b = randomMatrix(random);
        // glMultMatrixf multiplies the current matrix on the right, so loading a and then
        // multiplying by b leaves a * b, the same order as multiply(a, b).
        glLoadMatrixf(a.m);
        glMultMatrixf(b.m);
        Matrix4 mesa;
        glGetFloatv(GL_MODELVIEW_MATRIX, mesa.m);
        SCOPED_TRACE(i);
        expectMatrixNear(mesa, multiply(a, b), 1e-5f);
    }
}

TEST(Matrix4Inverse, RotationInverseIsItsTranspose) {
    struct Case {
        float degrees;
        Vector3 axis;
    };
    const Case cases[] = {{90, {0, 1, 0}}, {33, {1, 2, 3}}, {-170, {0.3f, -1, 0.2f}}, {0, {1, 0, 0}}};
    for (const Case& c : cases) {
        Matrix4 r = rotationAbout(c.degrees, c.axis);
        Matrix4 inv = r.inverse();
        SCOPED_TRACE(c.degrees);
        // Compares row col, column row... of r with the mirrored element of inv. Running to 4 also
        // covers the translation and the bottom row.
        for (int row = 0; row < 4; ++row)
            for (int col = 0; col < 4; ++col) EXPECT_NEAR(r.m[4 * row + col], inv.m[4 * col + row], 1e-6f);
    }
}

TEST(Matrix4Inverse, AgreesWithEliminationAndUndoesTheMatrix) {
    std::mt19937 random(2024);
    int checked = 0;
    for (int i = 0; i < 200; ++i) {
        Matrix4 a = randomMatrix(random);
        double expected[16];
        if (!referenceInverse(a, expected)) continue;
        double largest = 0;
        for (double e : expected) largest = std::fmax(largest, std::fabs(e));
        if (largest > 50) continue;  // badly conditioned: float rounding dominates
        Matrix4 inv = a.inverse();
        SCOPED_TRACE(i);
        // The tolerance grows with the largest element of the inverse: 1e-4 when that is 1, but
        // 5e-3 at the limit of 50.
        for (int k = 0; k < 16; ++k) EXPECT_NEAR(expected[k], inv.m[k], 1e-4 * largest) << "element " << k;
        // Both orders are checked, so the result has to work as a left and as a right inverse.
        expectMatrixNear(IDENTITY, multiply(inv, a), 1e-4f);
        expectMatrixNear(IDENTITY, multiply(a, inv), 1e-4f);
        ++checked;
    }
    EXPECT_GT(checked, 100) << "too few well-conditioned samples to mean anything";
}

TEST(Matrix4Inverse, RigidViewMatrixInvertsToTheCameraPlacement) {
    Matrix4 view = multiply(rotationAbout(40, Vector3(1, -2, 0.5f)), translation(-3, 4, -5));
    Matrix4 inv = view.inverse();
    // The view moves (3, -4, 5) to the origin, and the rotation leaves it there, so the inverse
    // must take the origin back to that point.
    Vector3 eye = transformPoint(inv, Vector3(0, 0, 0));
    EXPECT_NEAR(3, eye.x, 1e-5f);
    EXPECT_NEAR(-4, eye.y, 1e-5f);
    EXPECT_NEAR(5, eye.z, 1e-5f);
}

TEST(Matrix4Inverse, SingularMatrixGivesNonFiniteElements) {
    Matrix4 flat;
    flat.m[10] = 0;  // scales z to nothing
    Matrix4 inv = flat.inverse();
    // The determinant is 1 * 1 * 0 * 1 = 0. The test asks for at least one infinite or NaN element
    // and does not fix which, so callers can detect a failed inverse by looking for one.
    bool anyNonFinite = false;
    for (float e : inv.m) anyNonFinite = anyNonFinite || !std::isfinite(e);
    EXPECT_TRUE(anyNonFinite);
}

}  // namespace
