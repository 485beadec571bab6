// The unit sphere (radius 1, centre at the origin, poles on the Y axis) in
// immediate mode, plain and with the three texture coordinates of the
// bump-mapped reflection.
#pragma once

#include "math/matrix4.h"
#include "math/vector3.h"

// `stacks` triangle strips of 2 (`slices` + 1) points; every point gets a
// glTexCoord2f (s, t) on the active unit, its own position as the normal, and
// the vertex. Nothing is drawn when `stacks` is not positive.
void drawUnitSphere(int stacks, int slices);

struct SphereMapCoord {
    float s, t;
};

// The coordinate that GL_SPHERE_MAP generation gives the object-space point
// `p` with eye-space normal `n` under the modelview `P`: the eye ray to the
// point reflected at the surface, mapped into the sphere-map layout. The one
// reflection that has no such coordinate, straight back at the eye, maps to
// the centre (0.5, 0.5).
SphereMapCoord sphereMapCoord(const Vector3& p, const Vector3& n, const Matrix4& P);

// The same mesh as drawUnitSphere, with per point: unit 1 the sphere-map
// coordinate for the current modelview, biased so that a flat bump texel on
// unit 2 leaves it in place; unit 0 and unit 2 the surface coordinate; the
// normal; the vertex. Enables, binds and generates nothing.
void drawEmbmSphere(int stacks, int slices);
