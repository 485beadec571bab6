// Lighting as GL 1.x defines it, per vertex: up to eight lights (directional
// or positional, spots, attenuation), front and back materials, the light
// model (ambient, local viewer, two sides, separate specular) and
// GL_COLOR_MATERIAL with its default, ambient and diffuse from the colour.
// The state lives here; the vertex shader's lighting is written from the key.
#pragma once

#include <cstdint>

#include "platform/gl/gl_api.h"
#include "platform/gl/program_text_writer.h"
#include "platform/gl/shader_layer_state.h"

namespace shaderlayer {

constexpr int LAYER_LIGHTS = 8;

struct Program;

// The key's lighting fields of the current state (all 0 with lighting off).
void lightingKey(ProgramKey& key);
// Sends the light and material uniforms when they changed since `p` had them.
void sendLightingUniforms(Program& p);
// Lighting of the vertex into vColor (and vBackColor, vSpecular as the key
// asks), from `eye` and the eye-space normal `n`.
void writeLightingText(ProgramTextWriter& w, const ProgramKey& key);
// GL_COLOR_MATERIAL switched: the material takes the current colour, as it
// tracked it while on (GL's default: ambient and diffuse of both faces).
void takeColourIntoMaterial();
// The fixed state at install: GL's initial lights and materials; the entries.
void installLightingEntries();

}  // namespace shaderlayer
