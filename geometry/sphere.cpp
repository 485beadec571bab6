/*
 * Both functions pass walkUnitSphere a callback that sends one point; the walk opens and closes
 * the strips, and the callbacks choose the attributes.
 */
#include "geometry/sphere.h"

#include "geometry/eye_transforms.h"
#include "geometry/sphere_mesh.h"

void drawUnitSphere(int stacks, int slices) {
    walkUnitSphere(stacks, slices, [](const Vector3& x, float s, float t) {
        glTexCoord2f(s, t);
        glNormal3fv(x.data());
        glVertex3fv(x.data());
    });
}

void drawEmbmSphere(int stacks, int slices) {
    Matrix4 P, Q;
    // Read before the walk, because glGetFloatv is not allowed between its glBegin and glEnd; the
    // matrices then hold for the whole mesh.
    readEyeTransforms(P, Q);
    const MultiTexCoord2fFn multiTexCoord = glCaps.glMultiTexCoord2fARB;
    walkUnitSphere(stacks, slices, [&](const Vector3& x, float s, float t) {
        // The sphere's normal is its point.
        const Vector3 eyeNormal = transformPoint(Q, x);
        const SphereMapCoord reflected = sphereMapCoord(x, eyeNormal, P);
        multiTexCoord(GL_TEXTURE1_ARB, biasForBumpUnit(reflected.s), biasForBumpUnit(reflected.t));
        multiTexCoord(GL_TEXTURE0_ARB, s, t);
        multiTexCoord(GL_TEXTURE2_ARB, s, t);
        glNormal3fv(x.data());
        glVertex3fv(x.data());
    });
}
