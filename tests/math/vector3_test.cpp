// Vector3: normalisation, Rodrigues rotation in degrees (checked against a
// double-precision quaternion rotation), reflection and the arithmetic.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <type_traits>

#include "math/vector3.h"

namespace {

// Checks that Vector3 has the layout of three packed floats, then exercises its methods mostly
// through tables of inputs and expected results. The methods normalize, rotate and set change the
// vector in place, so the tests call them on copies and compare through expectNear. Random
// rotations are also compared with quaternionRotate, which works in double and shares no code with
// Vector3::rotate.
static_assert(sizeof(Vector3) == 3 * sizeof(float), "Vector3 is three floats and nothing else");
static_assert(std::is_standard_layout<Vector3>::value, "Vector3 is handed to GL as a float array");
static_assert(std::is_trivially_copyable<Vector3>::value, "Vector3 is a plain value");

// Compares each component separately, so the tolerance bounds the error per axis and not the
// distance between the vectors.
void expectNear(const Vector3& expected, const Vector3& actual, float tolerance) {
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
    EXPECT_NEAR(expected.z, actual.z, tolerance);
}

TEST(Vector3Normalize, Cases) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        Vector3 in;
        Vector3 out;
    };
    // A zero vector stays zero, and a NaN in one component clears the whole vector instead of
    // spreading. The square of 1e-20 is 1e-40, which a float holds only as a subnormal with fewer
    // digits; the 1e-4 tolerance leaves room for that.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},
        {{0, 3, 4}, {0, 0.6f, 0.8f}},
        {{-2, 0, 0}, {-1, 0, 0}},
        {{nan, 1, 1}, {0, 0, 0}},
        {{0, nan, 0}, {0, 0, 0}},
        // No epsilon: a length far below any sensible threshold still divides.
        {{1e-20f, 0, 0}, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.in.x << ", " << c.in.y << ", " << c.in.z << ")");
        Vector3 v = c.in;
        v.normalize();
        expectNear(c.out, v, 1e-4f);
        EXPECT_FALSE(std::isnan(v.x) || std::isnan(v.y) || std::isnan(v.z));
    }
}

// Rotation of v about the unit axis by angle radians as q v q*, in double.
Vector3 quaternionRotate(Vector3 v, Vector3 axis, double angle) {
    double len = std::sqrt(double(axis.x) * axis.x + double(axis.y) * axis.y + double(axis.z) * axis.z);
    // Dividing by len here normalises the axis as part of the scaling, so any axis of nonzero
    // length will do. The angle is halved because q v q* applies the quaternion twice.
    double s = std::sin(angle / 2) / len;
    double w = std::cos(angle / 2), x = axis.x * s, y = axis.y * s, z = axis.z * s;
    // t = 2 (q.xyz x v); v' = v + w t + q.xyz x t
    double tx = 2 * (y * v.z - z * v.y), ty = 2 * (z * v.x - x * v.z), tz = 2 * (x * v.y - y * v.x);
    // Results are narrowed to float only at the end, which keeps the reference more precise than
    // the code it checks.
    return Vector3(float(v.x + w * tx + (y * tz - z * ty)), float(v.y + w * ty + (z * tx - x * tz)),
                   float(v.z + w * tz + (x * ty - y * tx)));
}

TEST(Vector3Rotate, NamedCases) {
    struct Case {
        const char* what;
        Vector3 v;
        float degrees;
        Vector3 axis;
        Vector3 out;
    };
    // With a zero axis the cross and dot terms of the Rodrigues formula vanish and only v * cos
    // remains: at 60 degrees (2, 4, -6) becomes (1, 2, -3), which is a scaling and not a rotation.
    const Case cases[] = {
        {"positive yaw turns -Z toward -X", {0, 0, -1}, 90, {0, 1, 0}, {-1, 0, 0}},
        {"the axis is normalised", {0, 0, -1}, 90, {0, 2, 0}, {-1, 0, 0}},
        {"positive pitch turns -Z toward +Y", {0, 0, -1}, 90, {1, 0, 0}, {0, 1, 0}},
        {"right-handed about Z", {1, 0, 0}, 90, {0, 0, 1}, {0, 1, 0}},
        {"zero axis scales by cos", {0, 0, -1}, 90, {0, 0, 0}, {0, 0, 0}},
        {"zero axis, 60 degrees", {2, 4, -6}, 60, {0, 0, 0}, {1, 2, -3}},
        {"zero angle", {0.3f, -0.7f, 2.5f}, 0, {0.2f, 0.9f, -0.4f}, {0.3f, -0.7f, 2.5f}},
        {"half turn", {1, 2, 3}, 180, {0, 0, 1}, {-1, -2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Vector3 v = c.v;
        v.rotate(c.degrees, c.axis);
        expectNear(c.out, v, 1e-5f);
    }
}

TEST(Vector3Rotate, AgreesWithQuaternionRotation) {
    std::mt19937 random(12345);
    std::uniform_real_distribution<float> component(-3.0f, 3.0f);
    // The range goes past a full turn both ways, so angles beyond 360 degrees are covered too.
    std::uniform_real_distribution<float> degrees(-400.0f, 400.0f);
    for (int i = 0; i < 500; ++i) {
        // The compiler may choose the order of the three draws, but both rotations get the same v
        // and axis.
        Vector3 v(component(random), component(random), component(random));
        Vector3 axis(component(random), component(random), component(random));
        // Very short axes are left out because their direction is poorly defined, and a zero one
        // would make quaternionRotate divide by zero.
        if (axis.length() < 0.1f) continue;
        float angle = degrees(random);
        Vector3 rotated = v;
        rotated.rotate(angle, axis);
        Vector3 expected = quaternionRotate(v, axis, double(angle) * 3.14159265358979323846 / 180.0);
        SCOPED_TRACE(i);
        expectNear(expected, rotated, 5e-5f);
        EXPECT_NEAR(v.length(), rotated.length(), 5e-5f) << "a rotation keeps the length";
    }
}

TEST(Vector3Reflect, Cases) {
    struct Case {
        Vector3 v, n, out;
    };
    // The results follow v - 2 * dot(v, n) * n. In the last case the dot product is -2, so y
    // becomes -1 + 4 * 2 = 7. A vector at right angles to the normal comes back unchanged.
    const Case cases[] = {
        {{1, -1, 0}, {0, 1, 0}, {1, 1, 0}},
        {{0.6f, 0, -0.8f}, {0, 0, 1}, {0.6f, 0, 0.8f}},
        {{1, 0, 0}, {0, 1, 0}, {1, 0, 0}},
        // The normal is used as given: twice as long reflects four times as far.
        {{1, -1, 0}, {0, 2, 0}, {1, 7, 0}},
    };
    for (const Case& c : cases) expectNear(c.out, reflect(c.v, c.n), 1e-6f);
}

TEST(Vector3Arithmetic, OperatorsAndProducts) {
    Vector3 a(1, -2, 3), b(0.5f, 4, -1);
    // Zero tolerance works because these inputs and results are exact in binary floating point.
    expectNear({-1, 2, -3}, -a, 0);
    expectNear({0.5f, -6, 4}, a - b, 0);
    expectNear({2, -4, 6}, 2.0f * a, 0);
    expectNear({2, -4, 6}, a * 2.0f, 0);
    EXPECT_FLOAT_EQ(0.5f - 8 - 3, dot(a, b));
    EXPECT_FLOAT_EQ(13.0f, Vector3(3, 4, 12).length());
    Vector3 c = a;
    // Changing the copy must leave a as it was.
    c.set(7, 8, 9);
    expectNear({1, -2, 3}, a, 0);
    expectNear({7, 8, 9}, c, 0);
}

}  // namespace
