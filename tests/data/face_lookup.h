// Two independent ways of finding the texel that a view direction shows:
//  - the skybox: the ray from the centre hits one of six textured quads
//    (origin, edgeU, edgeV, half size 1) drawn with the face pictures as they
//    are decoded, t = 0 on the picture's bottom row;
//  - the cube map: OpenGL's major-axis rule picks a face target and its
//    (sc, tc, ma), applied to the pictures as the program uploads them
//    (right, left, back and front turned by 180 degrees).
// Both return (face, column, row) with row 0 at the bottom of the Image.
#pragma once

#include <array>

struct Direction {
    double x, y, z;
};

struct TexelRef {
    int face = -1;  // 0 right, 1 left, 2 top, 3 bottom, 4 back, 5 front
    int column = 0, row = 0;
    double s = 0, t = 0;  // continuous coordinate on the face, 0..1
};

// Ray against the six skybox quads; face -1 when no quad is hit.
TexelRef skyboxTexel(Direction d, int width, int height);

// OpenGL cube-map face selection (faces in the order of the targets
// +X, -X, +Y, -Y, +Z, -Z) with nearest-texel addressing and edge clamping.
TexelRef cubeMapTexel(Direction d, int width, int height);

// Which faces the cube map turns by 180 degrees when it is built.
constexpr std::array<bool, 6> CUBE_FACE_TURNED = {true, true, false, false, true, true};

constexpr const char* FACE_WORDS[6] = {"right", "left", "top", "bottom", "back", "front"};
