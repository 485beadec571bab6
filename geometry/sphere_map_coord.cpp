#include <cmath>

#include "geometry/sphere.h"

SphereMapCoord sphereMapCoord(const Vector3& p, const Vector3& n, const Matrix4& P) {
    Vector3 u = transformPoint(P, p);
    u.normalize();
    const Vector3 r = reflect(u, n);
    const float rz1 = r.z + 1.0f;
    const float m = std::sqrt(r.x * r.x + r.y * r.y + rz1 * rz1);
    // Only a ray reflected straight back at the eye, r = (0, 0, -1), has no
    // place on the map; it takes the centre.
    if (m == 0.0f) return SphereMapCoord{0.5f, 0.5f};
    const float k = 0.5f / m;
    return SphereMapCoord{k * r.x + 0.5f, k * r.y + 0.5f};
}
