// The per-frame sphere-map pass: the environment cube map reflected in a unit
// sphere, seen along the camera's view direction, copied into a 2D texture.
#pragma once

#include "math/vector3.h"
#include "platform/gl/gl_api.h"

// Moves the rotation of the current modelview into the projection (pushed),
// leaving the combined transform unchanged, so that eye space takes the
// orientation of object space; then turns on reflection-map generation of
// S, T, R and cube mapping on the active unit, 2D and 1D texturing off.
void beginCubeReflection();

// Cube mapping and the generation off, 2D texturing on, the projection popped;
// the matrix mode is left at GL_MODELVIEW. The modelview keeps what
// beginCubeReflection loaded.
void endCubeReflection();

// Renders the sphere map for the camera orientation given by its unit
// vectors into the lower-left sphereMapSize square of the frame buffer and
// copies that square into level 0 of `sphereMapTexture`. The camera position
// is not used. Expects unit 0 active with a modulating environment, the
// other units disabled, the colour white and the depth test on (GL_LEQUAL).
// Leaves the pass's viewport, projection and modelview behind.
void renderSphereMap(const Vector3& right, const Vector3& up, const Vector3& forward, GLuint cubeMapTexture,
                     GLuint sphereMapTexture, int sphereMapSize);
