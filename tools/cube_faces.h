// The six environment pictures under data/opengl/. Face k shows, at texture
// coordinate (s, t) with t = 0 on the bottom row of the picture, the
// direction origin + s * edgeU + t * edgeV of its row in FACES: the skybox
// quads of the demo (box of half size 1). The cube map that the demo builds
// from the same files (right, left, back and front turned by 180 degrees)
// then shows the same direction at every texel.
#pragma once

#include <cstdint>
#include <vector>

#include "vec3d.h"

struct CubeFace {
    const char* name;
    Vec3d origin, edgeU, edgeV;
};

extern const CubeFace FACES[6];

// Renders face k at size x size pixels, top row first, red-green-blue bytes.
// Each pixel averages samples x samples directions spread evenly over its
// footprint (their mean is the pixel centre).
std::vector<std::uint8_t> renderFace(int k, int size, int samples);
