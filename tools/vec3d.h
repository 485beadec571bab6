// Double-precision 3-vector for the generator's pictures (the program's own
// Vector3 is single precision; the pictures are computed once, offline).
#pragma once

#include <cmath>

struct Vec3d {
    double x = 0, y = 0, z = 0;
};

inline Vec3d operator+(Vec3d a, Vec3d b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec3d operator-(Vec3d a, Vec3d b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec3d operator*(Vec3d a, double k) { return {a.x * k, a.y * k, a.z * k}; }
inline Vec3d operator*(double k, Vec3d a) { return a * k; }
inline double dot(Vec3d a, Vec3d b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline double length(Vec3d a) { return std::sqrt(dot(a, a)); }
inline Vec3d normalized(Vec3d a) {
    double l = length(a);
    return l > 0 ? a * (1.0 / l) : a;
}
inline Vec3d cross(Vec3d a, Vec3d b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline Vec3d reflected(Vec3d d, Vec3d n) { return d - n * (2.0 * dot(d, n)); }

// Colours are Vec3d too: x, y, z = red, green, blue in display units 0..1.
using Colour = Vec3d;

inline Colour mix(Colour a, Colour b, double t) { return a + (b - a) * t; }
inline double mixd(double a, double b, double t) { return a + (b - a) * t; }
inline double clamp01(double v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
inline double smoothstep(double e0, double e1, double v) {
    double t = clamp01((v - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}
