// What the bump-mapped meshes read from GL once per call.
#pragma once

// The capabilities header comes first: it brings the Win32 subset in ahead
// of the GL headers.
#include "platform/gl/gl_capabilities.h"

#include "math/matrix4.h"
#include "math/vector3.h"

// P takes points to eye space; Q is P without its translation and takes
// normals to eye space directly (the view matrix is a rotation followed by a
// translation, so no inverse transpose is needed).
inline void readEyeTransforms(Matrix4& P, Matrix4& Q) {
    glGetFloatv(GL_MODELVIEW_MATRIX, P.m);
    glGetFloatv(GL_MODELVIEW_MATRIX, Q.m);
    Q.m[12] = 0.0f;
    Q.m[13] = 0.0f;
    Q.m[14] = 0.0f;
    Q.m[15] = 1.0f;
}

// Unit 1 gets the sphere-map coordinate minus this on each component: a flat
// bump texel holds 127 / 255 in its first two channels, which the bump unit
// adds back before the sphere map is sampled.
inline float biasForBumpUnit(float sphereMapComponent) { return sphereMapComponent - 0.5f + 0.002f; }
