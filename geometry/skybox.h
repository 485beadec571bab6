// The textured box around the world origin, seen from inside, and the
// textured quad it is made of (also used for the screen-space quads).
#pragma once

#include "math/vector3.h"
#include "platform/gl/gl_api.h"

// One strip of four vertices: (0, 0) at origin, (1, 0) at origin + edgeU,
// (0, 1) at origin + edgeV, (1, 1) at origin + edgeU + edgeV, with one
// normal. Binds nothing; the caller binds the texture and sets the colour.
void drawQuad(Vector3 origin, Vector3 normal, Vector3 edgeU, Vector3 edgeV);

// Binds each face texture to GL_TEXTURE_2D and draws its quad, in the order
// right (+X), left (-X), top (+Y), bottom (-Y), back (+Z), front (-Z); the
// box spans -halfSize to +halfSize on every axis.
void drawSkybox(const GLuint faceTextures[6], float halfSize);
