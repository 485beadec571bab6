// The vertex data of the reference program, built once on the CPU: the same
// sphere, square, cube and skybox as the program's, as indexed triangles in
// vertex buffers instead of immediate-mode strips.
#pragma once

#include <cstdint>
#include <vector>

#include "math/vector3.h"

struct MeshVertex {
    float position[3];
    float normal[3];
    float surface[2];  // (s, t) of the earth and bump textures
};

struct Mesh {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint16_t> indices;  // triangles
};

// The unit sphere with the poles on Y: stacks + 1 rows of slices + 1 points,
// (cos theta sin phi, sin theta, cos theta cos phi), normal = point,
// (s, t) = (j / slices, i / stacks).
Mesh unitSphereMesh(int stacks, int slices);

// origin + s edgeU + t edgeV over a columns x rows grid, one normal.
void appendPlane(Mesh& mesh, int columns, int rows, Vector3 origin, Vector3 normal, Vector3 edgeU, Vector3 edgeV);

// The cube of half edge halfSize about the origin, normals outward.
Mesh cubeMesh(int columns, int rows, float halfSize);

// The skybox: six faces of four vertices each, a triangle strip per face, in
// the order right, left, top, bottom, back, front (the face textures' order).
constexpr int SKYBOX_FACE_VERTICES = 4;
std::vector<MeshVertex> skyboxVertices(float halfSize);

// A screen quad from origin over edgeU and edgeV, (s, t) from 0 to 1, as a
// triangle strip of four vertices.
void appendQuad(std::vector<MeshVertex>& out, Vector3 origin, Vector3 edgeU, Vector3 edgeV, Vector3 normal);
