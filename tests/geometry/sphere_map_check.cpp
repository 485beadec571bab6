/*
 * Sets a known GL state and checks a rendered sphere map against reflections computed per texel.
 * compareWithCpu rebuilds the sphere normal from the texel position, reflects the eye ray, and
 * looks the world direction up with sampleCubeMap.
 */
#include "tests/geometry/sphere_map_check.h"

#include <algorithm>
#include <cmath>

#include "platform/gl/gl_api.h"

void pipelineState() {
    // Comes first because the environment mode and the 2D texturing switch apply to the active
    // unit.
    glTable.glActiveTextureARB(GL_TEXTURE0_ARB);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glColor4f(1, 1, 1, 1);
    glClearColor(0, 0, 0, 0);
    glEnable(GL_TEXTURE_2D);
}

Comparison compareWithCpu(const std::vector<std::uint8_t>& map, int size, const CameraBasis& camera,
                          const DirectionCubeMap& cube) {
    Comparison c;
    double sum = 0;
    for (int j = 0; j < size; ++j) {
        for (int i = 0; i < size; ++i) {
            const double nx = 2.0 * (i + 0.5) / size - 1.0, ny = 2.0 * (j + 0.5) / size - 1.0;
            const double rr = nx * nx + ny * ny;
            const std::uint8_t* texel = &map[(static_cast<size_t>(j) * size + i) * 3];
            // Texels between radius 0.9 and 1.03 are left out of both checks.
            if (rr > 1.03 * 1.03) {
                if (texel[0] || texel[1] || texel[2]) ++c.litOutside;
                continue;
            }
            if (rr >= 0.81) continue;
            const double n[3] = {nx, ny, std::sqrt(1.0 - rr)};
            // r = e - 2 (e . n) n with e = (0, 0, -1).
            const double r[3] = {2 * n[2] * n[0], 2 * n[2] * n[1], -1 + 2 * n[2] * n[2]};
            const Vector3& R = camera.right;
            const Vector3& U = camera.up;
            const Vector3& F = camera.forward;
            // The eye looks along -z, hence the minus on F. At the map's centre r is (0, 0, 1),
            // which becomes -F, the direction behind the camera.
            const double world[3] = {r[0] * R.x + r[1] * U.x - r[2] * F.x, r[0] * R.y + r[1] * U.y - r[2] * F.y,
                                     r[0] * R.z + r[1] * U.z - r[2] * F.z};
            double expected[3];
            sampleCubeMap(cube, world, expected);
            for (int k = 0; k < 3; ++k) {
                const double diff = std::fabs(expected[k] - texel[k]);
                c.worst = std::max(c.worst, diff);
                sum += diff;
            }
            ++c.compared;
        }
    }
    // With nothing compared the mean is 0, so compared must be checked too.
    c.mean = c.compared ? sum / (3.0 * c.compared) : 0;
    return c;
}
