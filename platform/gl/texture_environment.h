// The texture-environment state of one texture unit in small codes, and the key
// that names a combiner set-up: everything a fragment program that reproduces
// the enabled units depends on. The GL_ATI_envmap_bumpmap stand-in and the
// layer on shaders both keep their units in it and write their programs from
// its keys.
#pragma once

#include <cstdint>

#include "platform/gl/gl_api.h"

namespace texenv {

// Units a key describes (the stand-in follows fewer where the driver has
// fewer, the layer on shaders offers four).
constexpr int MAX_UNITS = 8;

// The texture target a unit samples: the highest enabled one, in the fixed
// pipeline's order of precedence.
enum Target : std::uint8_t { TARGET_NONE, TARGET_1D, TARGET_2D, TARGET_3D, TARGET_CUBE };

enum Mode : std::uint8_t { MODE_MODULATE, MODE_REPLACE, MODE_DECAL, MODE_BLEND, MODE_ADD, MODE_COMBINE };

// Combine functions; FN_BUMP_ENVMAP only as the RGB function.
enum Function : std::uint8_t {
    FN_REPLACE,
    FN_MODULATE,
    FN_ADD,
    FN_ADD_SIGNED,
    FN_INTERPOLATE,
    FN_SUBTRACT,
    FN_DOT3_RGB,
    FN_DOT3_RGBA,
    FN_BUMP_ENVMAP
};

// SRC_TEXTURE0 + n: the texel of unit n (GL_TEXTUREn as a combine source;
// the layer on shaders takes it, the stand-in does not).
enum Source : std::uint8_t { SRC_TEXTURE, SRC_CONSTANT, SRC_PRIMARY_COLOR, SRC_PREVIOUS, SRC_TEXTURE0 };

enum Operand : std::uint8_t { OP_SRC_COLOR, OP_ONE_MINUS_SRC_COLOR, OP_SRC_ALPHA, OP_ONE_MINUS_SRC_ALPHA };

// What the texture of a unit holds, as far as the older environment modes
// (REPLACE, MODULATE, DECAL, BLEND, ADD) care: they treat a texture without
// colour, without alpha, or of intensity differently.
// FORMAT_NO_CHANNELS: none of red, luminance, intensity or alpha (a depth
// texture, say); the older modes take it as colour, but its alpha is not
// known to be 1.
enum FormatClass : std::uint8_t { FORMAT_COLOR_ALPHA, FORMAT_COLOR, FORMAT_ALPHA, FORMAT_INTENSITY, FORMAT_NO_CHANNELS };

// Scale codes: 1, 2 and 4.
enum Scale : std::uint8_t { SCALE_1, SCALE_2, SCALE_4 };

struct UnitState {
    bool enabled1D = false, enabled2D = false, enabled3D = false, enabledCube = false;
    Mode mode = MODE_MODULATE;
    Function rgbFunction = FN_MODULATE;
    Function alphaFunction = FN_MODULATE;
    Source rgbSource[3] = {SRC_TEXTURE, SRC_PREVIOUS, SRC_CONSTANT};
    Source alphaSource[3] = {SRC_TEXTURE, SRC_PREVIOUS, SRC_CONSTANT};
    Operand rgbOperand[3] = {OP_SRC_COLOR, OP_SRC_COLOR, OP_SRC_ALPHA};
    Operand alphaOperand[3] = {OP_SRC_ALPHA, OP_SRC_ALPHA, OP_SRC_ALPHA};
    Scale rgbScale = SCALE_1;
    Scale alphaScale = SCALE_1;
    std::uint8_t bumpTarget = 0;  // unit index
};

Target enabledTarget(const UnitState& unit);
// True when the unit, enabled, holds a bump map.
bool carriesBumpMap(const UnitState& unit);

// One unit of a combiner set-up. All fields of a unit that does not take part
// are zero, and so are the fields its mode does not read, so that set-ups
// that draw alike compare equal.
struct UnitKey {
    std::uint8_t target;     // Target; TARGET_NONE: unit off
    std::uint8_t mode;       // Mode
    std::uint8_t format;     // FormatClass, older modes only
    std::uint8_t rgbFunction;
    std::uint8_t alphaFunction;
    std::uint8_t rgbScale;
    std::uint8_t alphaScale;
    std::uint8_t bumpTarget;  // bump units: the unit whose coordinates move
    std::uint8_t perturbed;   // 1: this unit samples at moved coordinates
    // 1: the program reads no colour of this unit's texel, and no alpha either
    // or the texture has no alpha channel (samples alpha 1), so the texel is
    // the constant (1, 1, 1, 1) and the unit samples nothing.
    std::uint8_t constantTexel;
    std::uint8_t rgbSource[3];
    std::uint8_t rgbOperand[3];
    std::uint8_t alphaSource[3];
    std::uint8_t alphaOperand[3];
};

struct SetupKey {
    UnitKey units[MAX_UNITS];
};

bool operator==(const SetupKey& a, const SetupKey& b);

// The key of the enabled units of `units[0 .. count-1]`, with the format
// classes of the units in older modes, and of the combine units whose texel
// only matters by its alpha, taken from `formats`. Sets `formatMask` to the
// units whose format class the key depends on.
SetupKey makeSetupKey(const UnitState* units, int count, const FormatClass* formats, unsigned& formatMask);

// True when some unit of the key is a bump unit.
bool hasBumpUnit(const SetupKey& key);

// GL enum to code; false for values the programs do not reproduce.
bool modeFromGL(GLenum value, Mode& out);
bool rgbFunctionFromGL(GLenum value, Function& out);
bool alphaFunctionFromGL(GLenum value, Function& out);
bool sourceFromGL(GLenum value, Source& out);
bool rgbOperandFromGL(GLenum value, Operand& out);
bool alphaOperandFromGL(GLenum value, Operand& out);
bool scaleFromGL(GLfloat value, Scale& out);

}  // namespace texenv
