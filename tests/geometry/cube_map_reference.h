// An environment cube map for the sphere-map pass tests: every texel holds
// its own direction as a colour (0.5 + 0.5 d, d the unit direction through
// the texel centre), so the colours vary smoothly across faces and each
// direction has its own colour. The same faces are uploaded to GL and
// sampled on the CPU with GL's face-selection and filtering rules.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/gl/gl_api.h"

struct DirectionCubeMap {
    int size = 0;
    // Faces +X, -X, +Y, -Y, +Z, -Z, RGB rows starting at t = 0.
    std::vector<std::uint8_t> faces[6];
};

DirectionCubeMap makeDirectionCubeMap(int size);

// A GL cube-map texture of the faces with linear filtering and edge clamping.
GLuint uploadCubeMap(const DirectionCubeMap& map);

// The colour GL's linear cube-map filtering gives in direction d (not
// necessarily unit length), channels 0..255.
void sampleCubeMap(const DirectionCubeMap& map, const double d[3], double rgb[3]);
