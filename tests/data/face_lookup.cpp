#include "tests/data/face_lookup.h"

#include <algorithm>
#include <cmath>

namespace {

struct Quad {
    double origin[3], edgeU[3], edgeV[3];
};

// The skybox's six quads for a box of half size 1, faces in the order of
// their pictures.
constexpr Quad SKYBOX_QUADS[6] = {
    {{1, -1, -1}, {0, 0, 2}, {0, 2, 0}},    // right
    {{-1, -1, 1}, {0, 0, -2}, {0, 2, 0}},   // left
    {{-1, 1, -1}, {2, 0, 0}, {0, 0, 2}},    // top
    {{-1, -1, 1}, {2, 0, 0}, {0, 0, -2}},   // bottom
    {{1, -1, 1}, {-2, 0, 0}, {0, 2, 0}},    // back
    {{-1, -1, -1}, {2, 0, 0}, {0, 2, 0}},   // front
};

double det3(const double a[3], const double b[3], const double c[3]) {
    return a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0]) +
           a[2] * (b[0] * c[1] - b[1] * c[0]);
}

int texelIndex(double coordinate, int size) {
    int i = static_cast<int>(std::floor(coordinate * size));
    return std::clamp(i, 0, size - 1);
}

}  // namespace

TexelRef skyboxTexel(Direction d, int width, int height) {
    // Solve lambda * d = origin + s * edgeU + t * edgeV (Cramer's rule) for
    // every quad and keep the nearest hit inside the quad.
    const double dir[3] = {d.x, d.y, d.z};
    TexelRef best;
    double bestLambda = INFINITY;
    for (int k = 0; k < 6; ++k) {
        const Quad& q = SKYBOX_QUADS[k];
        double negU[3] = {-q.edgeU[0], -q.edgeU[1], -q.edgeU[2]};
        double negV[3] = {-q.edgeV[0], -q.edgeV[1], -q.edgeV[2]};
        double det = det3(dir, negU, negV);
        if (std::fabs(det) < 1e-12) continue;  // ray parallel to the quad
        double lambda = det3(q.origin, negU, negV) / det;
        double s = det3(dir, q.origin, negV) / det;
        double t = det3(dir, negU, q.origin) / det;
        const double slack = 1e-12;
        if (lambda <= 0 || s < -slack || s > 1 + slack || t < -slack || t > 1 + slack) continue;
        if (lambda < bestLambda) {
            bestLambda = lambda;
            best.face = k;
            best.s = std::clamp(s, 0.0, 1.0);
            best.t = std::clamp(t, 0.0, 1.0);
        }
    }
    if (best.face >= 0) {
        best.column = texelIndex(best.s, width);
        best.row = texelIndex(best.t, height);
    }
    return best;
}

TexelRef cubeMapTexel(Direction d, int width, int height) {
    const double ax = std::fabs(d.x), ay = std::fabs(d.y), az = std::fabs(d.z);
    double sc, tc, ma;
    int face;
    // OpenGL's cube-map face selection: major axis, then (sc, tc, ma).
    if (ax >= ay && ax >= az) {
        face = d.x >= 0 ? 0 : 1;
        ma = ax;
        sc = d.x >= 0 ? -d.z : d.z;
        tc = -d.y;
    } else if (ay >= az) {
        face = d.y >= 0 ? 2 : 3;
        ma = ay;
        sc = d.x;
        tc = d.y >= 0 ? d.z : -d.z;
    } else {
        face = d.z >= 0 ? 4 : 5;
        ma = az;
        sc = d.z >= 0 ? d.x : -d.x;
        tc = -d.y;
    }
    TexelRef ref;
    ref.face = face;
    ref.s = (sc / ma + 1) / 2;
    ref.t = (tc / ma + 1) / 2;
    ref.column = texelIndex(ref.s, width);
    ref.row = texelIndex(ref.t, height);
    return ref;
}
