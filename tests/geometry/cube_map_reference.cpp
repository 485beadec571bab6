/*
 * Builds a cube map on the CPU, copies it to GL, and samples the same bytes in software. Both
 * uploadCubeMap and sampleCubeMap read the one struct that makeDirectionCubeMap fills, so a GL
 * result and a CPU result start from the same rounded texels. faceDirection and selectFace are
 * inverses and must keep the same face order and signs.
 */
#include "tests/geometry/cube_map_reference.h"

#include <algorithm>
#include <cmath>

namespace {

// The direction through face coordinates (sc, tc) in [-1, 1] of a face, the
// inverse of the selection rules below.
void faceDirection(int face, double sc, double tc, double d[3]) {
    // The major component is 1 or -1, so the result is not unit length. Face 0 at (0.5, -0.25)
    // gives (1, 0.25, -0.5), which selectFace turns back into face 0, sc = 0.5, tc = -0.25.
    switch (face) {
    case 0: d[0] = 1; d[1] = -tc; d[2] = -sc; break;
    case 1: d[0] = -1; d[1] = -tc; d[2] = sc; break;
    case 2: d[0] = sc; d[1] = 1; d[2] = tc; break;
    case 3: d[0] = sc; d[1] = -1; d[2] = -tc; break;
    case 4: d[0] = sc; d[1] = -tc; d[2] = 1; break;
    default: d[0] = -sc; d[1] = -tc; d[2] = -1; break;
    }
}

// GL's selection: the major axis picks the face; sc, tc and the major
// component ma per the cube-map table.
int selectFace(const double d[3], double& sc, double& tc, double& ma) {
    const double ax = std::fabs(d[0]), ay = std::fabs(d[1]), az = std::fabs(d[2]);
    // Ties go to x, then y, so (1, 1, 0) lands on face 0. The direction must not be zero, because
    // the caller divides by ma.
    if (ax >= ay && ax >= az) {
        ma = ax;
        if (d[0] > 0) { sc = -d[2]; tc = -d[1]; return 0; }
        sc = d[2]; tc = -d[1]; return 1;
    }
    if (ay >= az) {
        ma = ay;
        if (d[1] > 0) { sc = d[0]; tc = d[2]; return 2; }
        sc = d[0]; tc = -d[2]; return 3;
    }
    ma = az;
    if (d[2] > 0) { sc = d[0]; tc = -d[1]; return 4; }
    sc = -d[0]; tc = -d[1]; return 5;
}

}  // namespace

DirectionCubeMap makeDirectionCubeMap(int size) {
    DirectionCubeMap map;
    map.size = size;
    for (int f = 0; f < 6; ++f) {
        map.faces[f].resize(static_cast<size_t>(size) * size * 3);
        for (int j = 0; j < size; ++j) {
            for (int i = 0; i < size; ++i) {
                double d[3];
                faceDirection(f, 2.0 * (i + 0.5) / size - 1.0, 2.0 * (j + 0.5) / size - 1.0, d);
                const double len = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
                // A component of 0 gives 127.5, stored as 128.
                for (int c = 0; c < 3; ++c)
                    map.faces[f][(static_cast<size_t>(j) * size + i) * 3 + c] =
                        static_cast<std::uint8_t>(std::lround(255.0 * (0.5 + 0.5 * d[c] / len)));
            }
        }
    }
    return map;
}

GLuint uploadCubeMap(const DirectionCubeMap& map) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_CUBE_MAP_ARB, id);
    // Rows are tightly packed: at size 5 a row has 15 bytes, which an alignment of 4 would read as
    // 16.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (int f = 0; f < 6; ++f)
        glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X_ARB + f, 0, GL_RGB8, map.size, map.size, 0, GL_RGB,
                     GL_UNSIGNED_BYTE, map.faces[f].data());
    glTexParameteri(GL_TEXTURE_CUBE_MAP_ARB, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_CUBE_MAP_ARB, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_CUBE_MAP_ARB, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_CUBE_MAP_ARB, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    return id;
}

void sampleCubeMap(const DirectionCubeMap& map, const double d[3], double rgb[3]) {
    double sc = 0, tc = 0, ma = 1;
    const int face = selectFace(d, sc, tc, ma);
    const int n = map.size;
    // Puts texel centres at whole numbers: with n = 4, sc / ma = 0 gives u = 1.5, an equal blend
    // of texels 1 and 2.
    const double u = (sc / ma + 1.0) * 0.5 * n - 0.5;
    const double v = (tc / ma + 1.0) * 0.5 * n - 0.5;
    const int i0 = static_cast<int>(std::floor(u)), j0 = static_cast<int>(std::floor(v));
    const double fu = u - i0, fv = v - j0;
    auto texel = [&](int i, int j, int c) {
        // At a face edge u is -0.5 and i0 is -1; clamping repeats the edge texel and never reads
        // the neighbouring face.
        i = std::clamp(i, 0, n - 1);
        j = std::clamp(j, 0, n - 1);
        return static_cast<double>(map.faces[face][(static_cast<size_t>(j) * n + i) * 3 + c]);
    };
    for (int c = 0; c < 3; ++c)
        rgb[c] = (1 - fu) * (1 - fv) * texel(i0, j0, c) + fu * (1 - fv) * texel(i0 + 1, j0, c) +
                 (1 - fu) * fv * texel(i0, j0 + 1, c) + fu * fv * texel(i0 + 1, j0 + 1, c);
}
