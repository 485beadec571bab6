// Equirectangular panoramas (width twice the height) made from six cube
// faces or from a function of direction. The middle column looks toward -Z,
// the right quarter toward +X, the top row straight up (+Y): the view of the
// demo's starting camera is the middle of the picture.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "../vec3d.h"

// The unit direction of a panorama pixel's centre; row 0 is the top row.
Vec3d panoramaDirection(double column, double row, int width, int height);

// A face picture as the readers give it: red-green-blue bytes, row 0 at the
// bottom, `size` x `size`.
struct FacePicture {
    int size = 0;
    std::vector<std::uint8_t> rgb;
};

// The panorama of the six faces (right, left, top, bottom, back, front, as
// the face table of cube_faces.h places them), read bilinearly with the
// edges clamped, red-green-blue bytes, top row first.
std::vector<std::uint8_t> panoramaOfFaces(const FacePicture faces[6], int width);

// The panorama of a colour function, samples x samples directions averaged
// per pixel; red-green-blue bytes, top row first.
std::vector<std::uint8_t> panoramaOfFunction(const std::function<Colour(Vec3d)>& colour, int width, int samples);
