// The per-frame sphere-map pass: the environment cube map reflected in a unit
// sphere, seen along the camera's view direction, drawn into a 2D texture.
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

// Where the pass puts the map: level 0 of a square 2D texture of side
// `size`, drawn into through `framebuffer` where there is one, otherwise
// copied from the lower-left square of the frame buffer.
struct SphereMapTarget {
    GLuint texture = 0;
    int size = 0;
    GLuint framebuffer = 0;
    // With a framebuffer: the texture's filter samples the lower levels, so
    // the mip chain is built once after drawing.
    bool buildMipmaps = false;
};

// Renders the sphere map for the camera orientation given by its unit
// vectors into the target. The camera position is not used. Expects unit 0
// active with a modulating environment, the other units disabled, the colour
// white and the depth test on (GL_LEQUAL). Leaves the pass's viewport,
// projection and modelview behind, the target texture bound to unit 0 and
// the framebuffer that was bound before bound again.
void renderSphereMap(const Vector3& right, const Vector3& up, const Vector3& forward, GLuint cubeMapTexture,
                     const SphereMapTarget& target);
