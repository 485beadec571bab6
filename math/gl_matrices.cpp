/*
 * Builds GL-style matrices by starting from the identity that Matrix4 defaults to and overwriting
 * just the elements that differ. Storage is column-major, so the translation lands in m[12..14]
 * and a row and column pair maps to m[col * 4 + row]. Rotation and perspective return the
 * untouched identity when their input defines no usable matrix. The normal matrix works the other
 * way round: it reads a finished modelview and writes nine floats into the caller's array.
 */
#include "math/gl_matrices.h"

#include <cmath>
#include <cstring>

Matrix4 translationMatrix(float x, float y, float z) {
    Matrix4 r;
    r.m[12] = x;
    r.m[13] = y;
    r.m[14] = z;
    return r;
}

Matrix4 scalingMatrix(float x, float y, float z) {
    Matrix4 r;
    r.m[0] = x;
    r.m[5] = y;
    r.m[10] = z;
    return r;
}

// As GL implementations commonly build it: the sine and cosine in double,
// and rotations about one axis exactly, so that the pictures do not depend on
// which one draws.
Matrix4 rotationMatrix(float degrees, float x, float y, float z) {
    Matrix4 r;
    const float s = static_cast<float>(std::sin(degrees * 3.14159265358979323846 / 180.0));
    const float c = static_cast<float>(std::cos(degrees * 3.14159265358979323846 / 180.0));
    auto at = [&r](int row, int col) -> float& { return r.m[col * 4 + row]; };
    // Here only the sign of z counts, not its size, so an axis as short as (0, 0, 0.00001) still
    // rotates although the general path below would reject it. For 90 degrees about (0, 0, -5), s
    // is 1, which gives at(0, 1) = 1 and at(1, 0) = -1.
    if (x == 0.0f && y == 0.0f && z != 0.0f) {
        at(0, 0) = c;
        at(1, 1) = c;
        at(0, 1) = z < 0.0f ? s : -s;
        at(1, 0) = z < 0.0f ? -s : s;
        return r;
    }
    if (x == 0.0f && z == 0.0f && y != 0.0f) {
        at(0, 0) = c;
        at(2, 2) = c;
        at(0, 2) = y < 0.0f ? -s : s;
        at(2, 0) = y < 0.0f ? s : -s;
        return r;
    }
    if (y == 0.0f && z == 0.0f && x != 0.0f) {
        at(1, 1) = c;
        at(2, 2) = c;
        at(1, 2) = x < 0.0f ? s : -s;
        at(2, 1) = x < 0.0f ? -s : s;
        return r;
    }
    const float length = std::sqrt(x * x + y * y + z * z);
    // Too short an axis has no dependable direction; returning before the divisions keeps a zero
    // length from filling the matrix with NaN.
    if (length <= 1.0e-4f) return r;
    x /= length;
    y /= length;
    z /= length;
    // Rodrigues' formula: k times the axis' outer product, plus c on the diagonal, plus or minus s
    // times the axis off it. For 120 degrees about (1, 1, 1), k is 1.5 and c is -0.5, so at(0, 0)
    // is 0.5 - 0.5 = 0 and at(1, 0) is 0.5 + 0.5 = 1: x turns into y.
    const float k = 1.0f - c;
    const float xx = x * x, yy = y * y, zz = z * z, xy = x * y, yz = y * z, zx = z * x;
    const float xs = x * s, ys = y * s, zs = z * s;
    at(0, 0) = k * xx + c;
    at(0, 1) = k * xy - zs;
    at(0, 2) = k * zx + ys;
    at(1, 0) = k * xy + zs;
    at(1, 1) = k * yy + c;
    at(1, 2) = k * yz - xs;
    at(2, 0) = k * zx - ys;
    at(2, 1) = k * yz + xs;
    at(2, 2) = k * zz + c;
    return r;
}

// In single precision from single-precision bounds, as GL takes them.
Matrix4 orthoMatrix(double ld, double rd, double bd, double td, double nd, double fd) {
    const float l = static_cast<float>(ld), r = static_cast<float>(rd), b = static_cast<float>(bd);
    const float t = static_cast<float>(td), n = static_cast<float>(nd), f = static_cast<float>(fd);
    Matrix4 m;
    m.m[0] = 2.0f / (r - l);
    m.m[5] = 2.0f / (t - b);
    m.m[10] = -2.0f / (f - n);
    // Shifts the scaled range to -1..1: with l = 0 and r = 640, m[0] is 0.003125 and m[12] is -1,
    // so x = 640 gives 2 - 1 = 1.
    m.m[12] = -(r + l) / (r - l);
    m.m[13] = -(t + b) / (t - b);
    m.m[14] = -(f + n) / (f - n);
    return m;
}

Matrix4 perspectiveMatrix(double fovyDegrees, double aspect, double zNear, double zFar) {
    Matrix4 m;
    const double radians = fovyDegrees / 2.0 * 3.14159265358979323846 / 180.0;
    const double deltaZ = zFar - zNear;
    const double sine = std::sin(radians);
    if (deltaZ == 0.0 || sine == 0.0 || aspect == 0.0) return m;  // GLU leaves the matrix alone
    const double cotangent = std::cos(radians) / sine;
    m.m[0] = static_cast<float>(cotangent / aspect);
    m.m[5] = static_cast<float>(cotangent);
    m.m[10] = static_cast<float>(-(zFar + zNear) / deltaZ);
    // Makes the resulting w equal to -z, the distance in front of the eye; m[15] must then drop
    // its identity 1. With zNear 1 and zFar 3, m[10] is -2 and m[14] is -3, so z = -3 gives 3 / 3
    // = 1.
    m.m[11] = -1.0f;
    m.m[14] = static_cast<float>(-2.0 * zNear * zFar / deltaZ);
    m.m[15] = 0.0f;
    return m;
}

void normalMatrix(const Matrix4& mv, float out[9]) {
    // a = upper 3 x 3, column-major: a[c][r] = mv.m[c * 4 + r].
    auto a = [&](int row, int col) { return mv.m[col * 4 + row]; };
    float cof[3][3];
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            // Wrapping the indices cyclically builds the cofactor's sign in, so no alternating
            // factor is needed: row 0, column 1 gives a(1, 2) * a(2, 0) - a(1, 0) * a(2, 2),
            // already negated.
            int r0 = (row + 1) % 3, r1 = (row + 2) % 3, c0 = (col + 1) % 3, c1 = (col + 2) % 3;
            cof[row][col] = a(r0, c0) * a(r1, c1) - a(r0, c1) * a(r1, c0);
        }
    const float det = a(0, 0) * cof[0][0] + a(0, 1) * cof[0][1] + a(0, 2) * cof[0][2];
    if (det == 0.0f) {
        const float id[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        std::memcpy(out, id, sizeof id);
        return;
    }
    // inverse = adjugate / det = cof^T / det; its transpose is cof / det.
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) out[col * 3 + row] = cof[row][col] / det;
}
