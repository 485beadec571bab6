// Single-precision 3D vector and the operations the camera and the geometry use.
#pragma once

#include <cmath>

// Degrees to radians and back; every conversion in the program uses these.
constexpr float DEG_TO_RAD = 0.017453292f;
constexpr float RAD_TO_DEG = 57.29578f;

struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    Vector3() = default;
    Vector3(float xv, float yv, float zv) : x(xv), y(yv), z(zv) {}

    void set(float xv, float yv, float zv) {
        x = xv;
        y = yv;
        z = zv;
    }

    float length() const { return std::sqrt(x * x + y * y + z * z); }

    // Divides by the length; a zero (or NaN) length gives the zero vector.
    void normalize() {
        float len = length();
        if (len == 0.0f || std::isnan(len)) {
            set(0.0f, 0.0f, 0.0f);
            return;
        }
        x /= len;
        y /= len;
        z /= len;
    }

    // Right-handed rotation by `angleDegrees` about `axis` (Rodrigues).
    void rotate(float angleDegrees, Vector3 axis);

    const float* data() const { return &x; }
};

inline Vector3 operator-(const Vector3& v) { return Vector3(-v.x, -v.y, -v.z); }
inline Vector3 operator-(const Vector3& a, const Vector3& b) { return Vector3(a.x - b.x, a.y - b.y, a.z - b.z); }
inline Vector3 operator*(float s, const Vector3& v) { return Vector3(s * v.x, s * v.y, s * v.z); }
inline Vector3 operator*(const Vector3& v, float s) { return Vector3(s * v.x, s * v.y, s * v.z); }
inline float dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// v - 2 (v . n) n; n is expected to be a unit normal.
inline Vector3 reflect(const Vector3& v, const Vector3& n) {
    float d = dot(v, n);
    return Vector3(v.x - 2.0f * n.x * d, v.y - 2.0f * n.y * d, v.z - 2.0f * n.z * d);
}

inline void Vector3::rotate(float angleDegrees, Vector3 axis) {
    float theta = angleDegrees * DEG_TO_RAD;
    axis.normalize();
    float cs = std::cos(theta);
    float sn = std::sin(theta);
    float t = 1.0f - cs;
    float nx = axis.x, ny = axis.y, nz = axis.z;
    float ox = x, oy = y, oz = z;
    x = (cs + t * nx * nx) * ox + (t * nx * ny - sn * nz) * oy + (t * nx * nz + sn * ny) * oz;
    y = (t * nx * ny + sn * nz) * ox + (cs + t * ny * ny) * oy + (t * ny * nz - sn * nx) * oz;
    z = (t * nx * nz - sn * ny) * ox + (t * ny * nz + sn * nx) * oy + (cs + t * nz * nz) * oz;
}
