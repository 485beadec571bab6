// The bump-mapped parallelogram and cube: grids of triangle strips with the
// same per-vertex texture coordinates as the bump-mapped sphere.
#pragma once

#include "math/vector3.h"

// Covers origin + s edgeU + t edgeV for s, t in [0, 1] in `rows` strips of
// `columns` cells. One normal for the whole plane; per vertex unit 1 gets the
// biased sphere-map coordinate, units 0 and 2 the surface coordinate (s, t).
// Counts below 1 draw nothing.
void drawEmbmPlane(int columns, int rows, Vector3 origin, Vector3 normal, Vector3 edgeU, Vector3 edgeV);

// The axis-aligned cube of half edge `halfSize` centred on the origin: six
// drawEmbmPlane faces in the order -X, +X, -Y, +Y, -Z, +Z, normals outward.
void drawEmbmCube(int columns, int rows, float halfSize);
