// Shared by the sphere-map pass tests: the GL state the frame pipeline
// leaves between frames, and a rendered map checked against the CPU
// rendering of the direction cube map.
#pragma once

#include <cstdint>
#include <vector>

#include "tests/geometry/cube_map_reference.h"
#include "tests/geometry/views.h"

// Unit 0 active and modulating, depth test on (GL_LEQUAL), colour white,
// clear colour black, 2D texturing on.
void pipelineState();

struct Comparison {
    double worst = 0;    // largest channel difference inside radius 0.9
    double mean = 0;     // mean channel difference there
    int litOutside = 0;  // texels beyond the circle that are not black
    int compared = 0;
};

// Texel (i, j) of the RGB map of side `size` shows the sphere point with
// eye-space normal (2s - 1, 2t - 1, nz); the eye ray (0, 0, -1) reflected
// there, turned to world orientation with the camera's rows, is looked up in
// the cube map.
Comparison compareWithCpu(const std::vector<std::uint8_t>& map, int size, const CameraBasis& camera,
                          const DirectionCubeMap& cube);
