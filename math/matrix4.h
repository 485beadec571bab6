// Single-precision 4x4 matrix in OpenGL's column-major layout: the element in
// row i and column j is m[4j + i], the translation is m[12..14].
#pragma once

#include "math/vector3.h"

struct Matrix4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    // Writes r0, r1, r2 as the rows of the upper-left 3x3; the translation
    // column and the bottom row keep their values.
    void setRotationRows(Vector3 r0, Vector3 r1, Vector3 r2) {
        m[0] = r0.x;
        m[4] = r0.y;
        m[8] = r0.z;
        m[1] = r1.x;
        m[5] = r1.y;
        m[9] = r1.z;
        m[2] = r2.x;
        m[6] = r2.y;
        m[10] = r2.z;
    }

    // The general inverse by cofactors; a singular matrix gives non-finite
    // elements.
    Matrix4 inverse() const;
};

// a x b, the product glMultMatrixf forms: (a x b) v = a (b v).
Matrix4 multiply(const Matrix4& a, const Matrix4& b);

// M p with w = 1; the bottom row is ignored and there is no division by w.
inline Vector3 transformPoint(const Matrix4& M, const Vector3& p) {
    const float* m = M.m;
    return Vector3(m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12],
                   m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
                   m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]);
}
