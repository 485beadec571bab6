// Random texture-unit set-ups for comparing the shader layer with Mesa's
// fixed pipeline: up to four units, each with a texture of some format, an
// environment mode or a combiner, texgen and a texture matrix, plus the
// vertices of the primitives drawn with them. A set-up is a pure function of
// its seed and its kind, so one seed replays it.
#pragma once

#include <cstdint>
#include <string>

#include "platform/gl/gl_api.h"

namespace randomstates {

constexpr int UNITS = 4;
constexpr int VERTICES = 11;  // a quad, a strip of two triangles, a triangle

// The textures every context is given, by index (random_draw.h makes them).
struct TextureFormat {
    const char* name;
    GLint internalFormat;
    GLenum format;
    int channels;
    bool hasColor;  // DECAL is defined only for these
};
constexpr int FORMATS = 8;
const TextureFormat& textureFormat(int index);
// Three textures of each format: variant 0 16x16, repeating, one level;
// variant 1 32x32, clamped, a full mip chain sampled trilinearly; variant 2
// level 0 alone under a mipmap filter, so incomplete: a unit that has it
// draws as if its texturing were off.
constexpr int VARIANTS = 3;
constexpr int INCOMPLETE = 2;
inline int textureIndex(int format, int variant) { return format * VARIANTS + variant; }

// Features a kind of set-up may use beyond the plain ones.
enum Feature : unsigned {
    DOT3_RGBA_OWN_ALPHA_SCALE = 1u << 0,  // GL_DOT3_RGBA with ALPHA_SCALE unlike RGB_SCALE
    TEXTURE_UNIT_SOURCES = 1u << 1,       // GL_TEXTUREn as a combiner source
    LINEAR_TEXGEN = 1u << 2,              // GL_EYE_LINEAR and GL_OBJECT_LINEAR
    FLAT_SHADING = 1u << 3,
    BUMP_READ = 1u << 4,  // a GL_BUMP_ENVMAP_ATI unit moving another unit's coordinates
    INCOMPLETE_TEXTURES = 1u << 5,
    TWO_BUMP_UNITS = 1u << 6,  // two bump units, each with its own matrix and target
};

struct Kind {
    const char* name;   // a gtest parameter name
    unsigned allowed;   // features the set-ups may use
    unsigned required;  // features every set-up uses
};

struct UnitSetup {
    bool enabled = false;
    bool cube = false;  // GL_TEXTURE_CUBE_MAP, else GL_TEXTURE_2D
    int texture = 0;    // textureIndex(); cube maps have their own
    GLenum mode = GL_MODULATE;
    GLenum rgbFunction = GL_MODULATE, alphaFunction = GL_MODULATE;
    GLenum rgbSource[3] = {GL_TEXTURE, GL_PREVIOUS, GL_CONSTANT};
    GLenum alphaSource[3] = {GL_TEXTURE, GL_PREVIOUS, GL_CONSTANT};
    GLenum rgbOperand[3] = {GL_SRC_COLOR, GL_SRC_COLOR, GL_SRC_ALPHA};
    GLenum alphaOperand[3] = {GL_SRC_ALPHA, GL_SRC_ALPHA, GL_SRC_ALPHA};
    float rgbScale = 1.0f, alphaScale = 1.0f;  // set whatever the mode: only COMBINE reads them
    float envColor[4] = {0, 0, 0, 0};
    GLenum texgen = 0;    // 0: off, else the mode of the coordinates in texgenMask
    unsigned texgenMask = 0;  // 1: S, 2: T, 4: R
    bool textureMatrix = false;
    float matrixAngle = 0, matrixScale[2] = {1, 1}, matrixShift[2] = {0, 0};
    int bumpTarget = -1;  // >= 0: this unit is a bump unit moving that unit's coordinates
    float bumpMatrix[4] = {1, 0, 0, 1};
};

struct Vertex {
    float color[4];
    float normal[3];
    float texcoord[UNITS][3];
};

struct Setup {
    std::uint64_t seed = 0;
    bool twin = false;  // makeTwin's
    const Kind* kind = nullptr;
    UnitSetup unit[UNITS];
    bool flat = false;
    bool screen = false;     // drawn in window coordinates, else in perspective
    // The quad as a fan of two triangles of its own: texgen that is not
    // linear in the vertex gives coordinates no plane holds, and GL leaves
    // the split of a quad to the implementation.
    bool quadAsFan = false;
    float turn[4] = {0, 0, 0, 1};  // the modelview's rotation: degrees, axis
    Vertex vertex[VERTICES];

    bool hasBumpUnit() const;
};

// The set-up of a kind for a seed.
Setup makeSetup(std::uint64_t seed, const Kind& kind);
// The same units with other values for everything a program does not
// depend on (vertices, colours, matrices, the bump matrix), drawn right
// after the set-up: a value kept from the draw before shows there.
Setup makeTwin(const Setup& setup);
// One line per enabled unit, for a person reading a failure.
std::string describe(const Setup& setup);
const char* glName(GLenum value);

// The seed of the index-th set-up of a run with `base`.
std::uint64_t setupSeed(std::uint64_t base, const char* kindName, int index);

}  // namespace randomstates
