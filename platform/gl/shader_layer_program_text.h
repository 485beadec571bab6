// The GLSL of one shader-layer program, from one source text for GLSL 3.30
// core and GLSL ES 3.00 (only the first lines differ).
//
// Vertex stage: eye position = modelview * position; texgen in eye space as
// the fixed pipeline defines it (u = the normalized eye position, n = the
// normal matrix times the normal, r = u - 2 n (n . u); GL_SPHERE_MAP gives
// r.xy / m + 1/2 with m = 2 |(r.x, r.y, r.z + 1)|, GL_REFLECTION_MAP r,
// GL_NORMAL_MAP n, GL_OBJECT_LINEAR and GL_EYE_LINEAR the dot product of the
// object or eye position with the coordinate's plane); then each unit's
// texture matrix. GL_FLAT: the colour is not interpolated (the provoking
// vertex is the last, as GL's).
// Fragment stage: the texture environments of the enabled units in unit
// order from the primary colour, the bump units' dependent reads first, as
// the GL_ATI_envmap_bumpmap stand-in's fragment program does them.
//
// Uniforms: uModelview, uModelviewProjection (projection times modelview,
// multiplied in single precision as fixed pipelines do), uNormalMatrix, uTexMatrix[LAYER_UNITS],
// uEnvColor[LAYER_UNITS], uBumpMatrix[LAYER_UNITS] (m0, m1, m2, m3 of each
// bump unit), uObjectPlane and uEyePlane[4 * unit + coordinate], uLodBias
// (one component per unit), uTexture<u>.
#pragma once

#include <cstddef>

#include "platform/gl/shader_layer.h"
#include "platform/gl/shader_layer_state.h"

namespace shaderlayer {

constexpr std::size_t SHADER_TEXT_ROOM = 16384;

// Writes the vertex or fragment shader for `key` into `out` (terminated);
// returns its length, or 0 when it does not fit into `room`.
std::size_t writeVertexShader(const ProgramKey& key, ShaderDialect dialect, char* out, std::size_t room);
std::size_t writeFragmentShader(const ProgramKey& key, ShaderDialect dialect, char* out, std::size_t room);

// True when unit `u` of the key samples a texture (enabled and not constant).
bool unitSamples(const ProgramKey& key, int u);
// True when unit `u` takes part in the key at all (its coordinates are needed).
bool unitEnabled(const ProgramKey& key, int u);

}  // namespace shaderlayer
