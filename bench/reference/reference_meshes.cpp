/*
 * Generates vertex and index data on the CPU, without touching GL. Spheres and planes are grids of
 * shared points that appendGridIndices turns into triangles, and the cube is six such planes in
 * one mesh. The skybox and single quads carry no indices: they are four-vertex strips that the
 * caller draws by their offset. Indices are 16-bit, so a mesh may hold at most 65536 vertices.
 */
#include "bench/reference/reference_meshes.h"

#include <cmath>

namespace {

MeshVertex vertex(Vector3 p, Vector3 n, float s, float t) {
    return MeshVertex{{p.x, p.y, p.z}, {n.x, n.y, n.z}, {s, t}};
}

Vector3 add(Vector3 a, Vector3 b) { return Vector3(a.x + b.x, a.y + b.y, a.z + b.z); }

// Two triangles per cell of a grid of (columns + 1) points a row, starting at
// index `first`, in the order of the strips: lower left, upper left, lower
// right, then upper left, lower right, upper right.
void appendGridIndices(Mesh& mesh, std::uint16_t first, int columns, int rows) {
    const int perRow = columns + 1;
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < columns; ++j) {
            const auto at = [&](int row, int column) { return static_cast<std::uint16_t>(first + row * perRow + column); };
            // With 4 columns a row has 5 points, so the first cell gives 0, 5, 1 and 5, 1, 6. The
            // two triangles wind in opposite directions, so face culling would drop half of each
            // surface.
            mesh.indices.insert(mesh.indices.end(),
                                {at(i, j), at(i + 1, j), at(i, j + 1), at(i + 1, j), at(i, j + 1), at(i + 1, j + 1)});
        }
}

}  // namespace

Mesh unitSphereMesh(int stacks, int slices) {
    Mesh mesh;
    // Also keeps the divisions below from dividing by zero; the caller gets an empty mesh.
    if (stacks <= 0 || slices <= 0) return mesh;
    const float pi = 3.1415927f;
    for (int i = 0; i <= stacks; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(stacks);
        // Runs from -pi/2 to pi/2, so row 0 is the pole at y = -1 and the last row the one at y =
        // 1.
        const float theta = t * pi - 1.5707964f;
        // The last column repeats the positions of the first, up to rounding, but with s = 1
        // instead of 0; sharing those points would run the texture backwards across the last cell.
        for (int j = 0; j <= slices; ++j) {
            const float s = static_cast<float>(j) / static_cast<float>(slices);
            const float phi = s * 2.0f * pi;
            const Vector3 p(std::cos(theta) * std::sin(phi), std::sin(theta), std::cos(theta) * std::cos(phi));
            mesh.vertices.push_back(vertex(p, p, s, t));
        }
    }
    appendGridIndices(mesh, 0, slices, stacks);
    return mesh;
}

void appendPlane(Mesh& mesh, int columns, int rows, Vector3 origin, Vector3 normal, Vector3 edgeU, Vector3 edgeV) {
    if (columns < 1 || rows < 1) return;
    // Taken before any point is added, so the indices refer to this plane's own points: with 4 x 4
    // cells a plane has 25, and the second face of a cube starts at 25.
    const auto first = static_cast<std::uint16_t>(mesh.vertices.size());
    for (int i = 0; i <= rows; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(rows);
        for (int j = 0; j <= columns; ++j) {
            const float s = static_cast<float>(j) / static_cast<float>(columns);
            mesh.vertices.push_back(vertex(add(origin, add(s * edgeU, t * edgeV)), normal, s, t));
        }
    }
    appendGridIndices(mesh, first, columns, rows);
}

Mesh cubeMesh(int columns, int rows, float halfSize) {
    const float h = halfSize;
    const float e = 2.0f * halfSize;
    struct Face {
        Vector3 origin, edgeU, edgeV, normal;
    };
    // In each row edgeU x edgeV points along the normal, which keeps s and t the same way round on
    // every face seen from outside.
    const Face faces[6] = {
        {Vector3(-h, -h, -h), Vector3(0, 0, e), Vector3(0, e, 0), Vector3(-1, 0, 0)},
        {Vector3(h, -h, h), Vector3(0, 0, -e), Vector3(0, e, 0), Vector3(1, 0, 0)},
        {Vector3(-h, -h, -h), Vector3(e, 0, 0), Vector3(0, 0, e), Vector3(0, -1, 0)},
        {Vector3(-h, h, h), Vector3(e, 0, 0), Vector3(0, 0, -e), Vector3(0, 1, 0)},
        {Vector3(h, -h, -h), Vector3(-e, 0, 0), Vector3(0, e, 0), Vector3(0, 0, -1)},
        {Vector3(-h, -h, h), Vector3(e, 0, 0), Vector3(0, e, 0), Vector3(0, 0, 1)},
    };
    Mesh mesh;
    for (const Face& f : faces) appendPlane(mesh, columns, rows, f.origin, f.normal, f.edgeU, f.edgeV);
    return mesh;
}

// The order is that of a triangle strip: swapping the last two points would fold the quad into a
// bow tie.
void appendQuad(std::vector<MeshVertex>& out, Vector3 origin, Vector3 edgeU, Vector3 edgeV, Vector3 normal) {
    out.push_back(vertex(origin, normal, 0.0f, 0.0f));
    out.push_back(vertex(add(origin, edgeU), normal, 1.0f, 0.0f));
    out.push_back(vertex(add(origin, edgeV), normal, 0.0f, 1.0f));
    out.push_back(vertex(add(add(origin, edgeU), edgeV), normal, 1.0f, 1.0f));
}

// Unlike the cube's, these normals point inward, and the 24 vertices lie face after face, so face
// f starts at vertex 4 f.
std::vector<MeshVertex> skyboxVertices(float halfSize) {
    const float h = halfSize;
    const float e = 2.0f * halfSize;
    struct Face {
        Vector3 origin, edgeU, edgeV, normal;
    };
    // Seen from inside with +Y up, s grows to the right and t upward.
    const Face faces[6] = {
        {Vector3(h, -h, -h), Vector3(0, 0, e), Vector3(0, e, 0), Vector3(-1, 0, 0)},
        {Vector3(-h, -h, h), Vector3(0, 0, -e), Vector3(0, e, 0), Vector3(1, 0, 0)},
        {Vector3(-h, h, -h), Vector3(e, 0, 0), Vector3(0, 0, e), Vector3(0, -1, 0)},
        {Vector3(-h, -h, h), Vector3(e, 0, 0), Vector3(0, 0, -e), Vector3(0, 1, 0)},
        {Vector3(h, -h, h), Vector3(-e, 0, 0), Vector3(0, e, 0), Vector3(0, 0, -1)},
        {Vector3(-h, -h, -h), Vector3(e, 0, 0), Vector3(0, e, 0), Vector3(0, 0, 1)},
    };
    std::vector<MeshVertex> out;
    for (const Face& f : faces) appendQuad(out, f.origin, f.edgeU, f.edgeV, f.normal);
    return out;
}
