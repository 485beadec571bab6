// Camera orientations and view matrices for the geometry tests, built in
// double precision independently of the program's camera.
#pragma once

#include <cmath>

#include "math/matrix4.h"
#include "math/vector3.h"

struct CameraBasis {
    Vector3 right, up, forward;
};

// Heading `yaw` (degrees, toward +X), `pitch` (up), then `roll` about the
// view direction; yaw = pitch = roll = 0 looks along -Z with +Y up.
inline CameraBasis turnedCamera(double yaw, double pitch, double roll) {
    const double d = 3.14159265358979323846 / 180.0;
    const double y = yaw * d, p = pitch * d, r = roll * d;
    const double f[3] = {std::sin(y) * std::cos(p), std::sin(p), -std::cos(y) * std::cos(p)};
    // right0 = f x (0, 1, 0), normalised; up0 = right0 x f.
    double r0[3] = {-f[2], 0.0, f[0]};
    const double len = std::sqrt(r0[0] * r0[0] + r0[2] * r0[2]);
    r0[0] /= len;
    r0[2] /= len;
    const double u0[3] = {r0[1] * f[2] - r0[2] * f[1], r0[2] * f[0] - r0[0] * f[2], r0[0] * f[1] - r0[1] * f[0]};
    CameraBasis b;
    b.right = Vector3(float(std::cos(r) * r0[0] + std::sin(r) * u0[0]), float(std::cos(r) * r0[1] + std::sin(r) * u0[1]),
                      float(std::cos(r) * r0[2] + std::sin(r) * u0[2]));
    b.up = Vector3(float(-std::sin(r) * r0[0] + std::cos(r) * u0[0]), float(-std::sin(r) * r0[1] + std::cos(r) * u0[1]),
                   float(-std::sin(r) * r0[2] + std::cos(r) * u0[2]));
    b.forward = Vector3(float(f[0]), float(f[1]), float(f[2]));
    return b;
}

// The view matrix of a camera at `position`: rows right, up, -forward, and
// the translation that takes the position to the eye.
inline Matrix4 viewMatrix(const CameraBasis& b, const Vector3& position) {
    Matrix4 v;
    const Vector3 rows[3] = {b.right, b.up, -b.forward};
    for (int r = 0; r < 3; ++r) {
        v.m[r] = rows[r].x;
        v.m[4 + r] = rows[r].y;
        v.m[8 + r] = rows[r].z;
        v.m[12 + r] = -(rows[r].x * position.x + rows[r].y * position.y + rows[r].z * position.z);
    }
    return v;
}

// The camera's reset pose: at (0, 0, 10) looking along -Z.
inline Matrix4 resetView() {
    Matrix4 v;
    v.m[14] = -10.0f;
    return v;
}

// The GL_SPHERE_MAP coordinate in double precision for an object point and
// object normal under a rigid view matrix (rotation plus translation), the
// eye-space normal taken with the rotation's inverse transpose.
struct ReferenceCoord {
    double s, t;
};
inline ReferenceCoord referenceSphereMap(const Matrix4& view, const double p[3], const double n[3]) {
    const float* m = view.m;
    double e[3], ne[3];
    for (int r = 0; r < 3; ++r) {
        e[r] = m[r] * p[0] + m[4 + r] * p[1] + m[8 + r] * p[2] + m[12 + r];
        // For an orthonormal rotation the inverse transpose is the rotation.
        ne[r] = m[r] * n[0] + m[4 + r] * n[1] + m[8 + r] * n[2];
    }
    const double len = std::sqrt(e[0] * e[0] + e[1] * e[1] + e[2] * e[2]);
    double u[3] = {0, 0, 0};
    if (len > 0)
        for (int i = 0; i < 3; ++i) u[i] = e[i] / len;
    const double d = u[0] * ne[0] + u[1] * ne[1] + u[2] * ne[2];
    double r[3];
    for (int i = 0; i < 3; ++i) r[i] = u[i] - 2.0 * d * ne[i];
    const double mm = 2.0 * std::sqrt(r[0] * r[0] + r[1] * r[1] + (r[2] + 1.0) * (r[2] + 1.0));
    return ReferenceCoord{r[0] / mm + 0.5, r[1] / mm + 0.5};
}
