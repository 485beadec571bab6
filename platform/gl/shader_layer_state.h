// The GL 1.x state the shader layer keeps on behalf of the program, and the
// key that names one program: the combiner set-up of the enabled units (the
// GL_ATI_envmap_bumpmap stand-in's key, so the bump read follows the same
// rules), how each unit's stored texture gives GL 1.x's texel, texgen, the
// shade model and the normal's treatment.
#pragma once

#include <cstdint>

#include "platform/gl/shader_layer_matrices.h"
#include "platform/gl/texture_environment.h"

namespace shaderlayer {

// How the channels of a stored texture give the texel GL 1.x samples: the
// formats a core or ES context lacks are stored in red (and green).
enum Layout : std::uint8_t { LAYOUT_RGBA, LAYOUT_ALPHA_R, LAYOUT_LUMINANCE_R, LAYOUT_LUMINANCE_ALPHA_RG, LAYOUT_INTENSITY_R };

enum TexGen : std::uint8_t { GEN_OFF, GEN_SPHERE_MAP, GEN_REFLECTION_MAP, GEN_NORMAL_MAP, GEN_OBJECT_LINEAR, GEN_EYE_LINEAR };

struct ProgramKey {
    texenv::SetupKey combiners;
    std::uint8_t layout[LAYER_UNITS];
    std::uint8_t texgen[LAYER_UNITS][4];  // s, t, r, q; only units that sample
    std::uint8_t flat;                    // GL_FLAT: the colour of the provoking vertex
    std::uint8_t normalize;               // GL_NORMALIZE
    std::uint8_t rescaleNormal;           // GL_RESCALE_NORMAL (without GL_NORMALIZE)
    std::uint8_t lodBiased;               // units with a GL_TEXTURE_LOD_BIAS, a bit each
    // Lighting: the enabled lights, those of them positional and spots, a
    // bit each; and the model's switches (all 0 with lighting off).
    std::uint8_t lit, lights, positionalLights, spotLights;
    std::uint8_t colorMaterial, twoSide, localViewer, separateSpecular;
    std::uint8_t fog;  // GL_FOG with GL's initial parameters (no call sets others)
};

bool operator==(const ProgramKey& a, const ProgramKey& b);

// Vertex attribute locations.
enum Attribute : unsigned { ATTR_POSITION = 0, ATTR_COLOR = 1, ATTR_NORMAL = 2, ATTR_TEXCOORD0 = 3 };

// One vertex as the layer streams it.
struct Vertex {
    float position[4];
    float color[4];
    float normal[3];
    float texcoord[LAYER_UNITS][4];
};

}  // namespace shaderlayer
