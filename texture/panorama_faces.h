// An equirectangular panorama (width twice its height) as the six faces of
// the surroundings, in the orientation of the face files: face k (right,
// left, top, bottom, back, front) shows at (s, t), t = 0 on the picture's
// bottom row, the direction origin + s * edgeU + t * edgeV of its frame, the
// skybox's quads around the origin. The skybox draws such a picture as it is
// and the cube map turns right, left, back and front by 180 degrees, as it
// does with the files.
//
// The panorama's middle column looks toward -Z (the front face), its right
// quarter toward +X, its top row straight up (+Y).
#pragma once

#include "image/image.h"

constexpr int PANORAMA_FACES = 6;
// The side of the faces made: that of the shipped face pictures.
constexpr int PANORAMA_FACE_SIZE = 512;

// True for a picture the faces can be made from: width exactly twice the
// height.
constexpr bool isPanoramaShape(int width, int height) { return height > 0 && width == 2 * height; }

// The direction face k shows at (s, t) (not of unit length).
void faceDirection(int face, float s, float t, float direction[3]);

// The face that direction d falls on and its (s, t) there; d need not be of
// unit length but must not be zero.
int faceOfDirection(const float d[3], float& s, float& t);

// Where direction d (not zero) lies in the panorama: u from 0 (left edge) to
// 1 (right edge), v from 0 (bottom edge) to 1 (top edge).
void panoramaCoordinate(const float d[3], float& u, float& v);

// Six faces of side `faceSize` from the panorama, each with the panorama's
// bytes per pixel and channel order. The panorama is first halved (2 x 2 box
// filter) while it has 1.5 or more of its pixels per face pixel along the
// horizon, then read bilinearly, wrapping around left and right. The faces are
// made side by side on their own threads. False (and every face empty) when
// the panorama is empty or not of the panorama's shape, or memory runs out.
bool panoramaToFaces(const Image& panorama, int faceSize, Image faces[PANORAMA_FACES]);
