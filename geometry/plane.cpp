/*
 * Draws a parallelogram as rows of triangle strips and builds a cube from six of them. The
 * modelview is read once per plane, before any glBegin, since glGetFloatv is not allowed inside a
 * strip. One eye-space normal then serves every vertex, while the reflection coordinate is worked
 * out per point.
 */
#include "geometry/plane.h"

#include "geometry/eye_transforms.h"
#include "geometry/sphere.h"
#include "geometry/vector_sum.h"

namespace {

struct PlaneEmitter {
    Matrix4 P;
    Vector3 eyeNormal;
    MultiTexCoord2fFn multiTexCoord;

    // The vertex call comes last because it captures the texture coordinates current at that
    // moment.
    void emit(const Vector3& x, float s, float t) const {
        const SphereMapCoord reflected = sphereMapCoord(x, eyeNormal, P);
        multiTexCoord(GL_TEXTURE1_ARB, biasForBumpUnit(reflected.s), biasForBumpUnit(reflected.t));
        multiTexCoord(GL_TEXTURE0_ARB, s, t);
        multiTexCoord(GL_TEXTURE2_ARB, s, t);
        glVertex3fv(x.data());
    }
};

}  // namespace

void drawEmbmPlane(int columns, int rows, Vector3 origin, Vector3 normal, Vector3 edgeU, Vector3 edgeV) {
    // The steps below advance by 1 / count; a count below 1 would never
    // reach the far edge.
    if (columns < 1 || rows < 1) return;

    PlaneEmitter emitter;
    Matrix4 Q;
    readEyeTransforms(emitter.P, Q);
    emitter.multiTexCoord = glCaps.glMultiTexCoord2fARB;
    glNormal3fv(normal.data());
    // Q has no translation, so transformPoint only turns the normal.
    emitter.eyeNormal = transformPoint(Q, normal);

    const float sStep = 1.0f / static_cast<float>(columns);
    const float tStep = 1.0f / static_cast<float>(rows);
    // The bound lies one step past 1 so that the far edge is emitted: with 4 columns s takes 0.25,
    // 0.5, 0.75 and 1, and 1.25 ends the loop.
    const float sEnd = 1.0f + sStep;
    const Vector3 du = sStep * edgeU;
    const Vector3 dv = tStep * edgeV;

    // Points and coordinates advance by repeated addition, row by row.
    Vector3 lower = origin;
    Vector3 upper = addVectors(origin, dv);
    float t = 0.0f;
    while (t < 1.0f) {
        const float tNext = t + tStep;
        glBegin(GL_TRIANGLE_STRIP);
        emitter.emit(lower, 0.0f, t);
        emitter.emit(upper, 0.0f, tNext);
        Vector3 a = lower;
        Vector3 b = upper;
        for (float s = sStep; s < sEnd; s += sStep) {
            a = addVectors(a, du);
            b = addVectors(b, du);
            emitter.emit(a, s, t);
            emitter.emit(b, s, tNext);
        }
        glEnd();
        // Both edges advance by the same additions, so the new lower edge repeats the old upper
        // one exactly and neighbouring strips meet without cracks.
        lower = addVectors(lower, dv);
        upper = addVectors(upper, dv);
        t = tNext;
    }
}

void drawEmbmCube(int columns, int rows, float halfSize) {
    const float h = halfSize;
    // Faces start at a corner and span the full edge: for halfSize 1 the first runs from (-1, -1,
    // -1) to (-1, 1, 1).
    const float e = 2.0f * halfSize;
    struct Face {
        Vector3 origin, edgeU, edgeV, normal;
    };
    // U x V points out of the cube on every face.
    const Face faces[6] = {
        {Vector3(-h, -h, -h), Vector3(0, 0, e), Vector3(0, e, 0), Vector3(-1, 0, 0)},
        {Vector3(h, -h, h), Vector3(0, 0, -e), Vector3(0, e, 0), Vector3(1, 0, 0)},
        {Vector3(-h, -h, -h), Vector3(e, 0, 0), Vector3(0, 0, e), Vector3(0, -1, 0)},
        {Vector3(-h, h, h), Vector3(e, 0, 0), Vector3(0, 0, -e), Vector3(0, 1, 0)},
        {Vector3(h, -h, -h), Vector3(-e, 0, 0), Vector3(0, e, 0), Vector3(0, 0, -1)},
        {Vector3(-h, -h, h), Vector3(e, 0, 0), Vector3(0, e, 0), Vector3(0, 0, 1)},
    };
    for (const Face& face : faces) drawEmbmPlane(columns, rows, face.origin, face.normal, face.edgeU, face.edgeV);
}
