/*
 * Turns a set-up key into ARB fragment program text, line by line through a ProgramTextWriter. The
 * program samples first and combines afterwards: writeSampling fills the texelN registers, then
 * writeCombine or writeLegacy runs per enabled unit that is not a bump unit. The units are chained
 * through prevColor, which holds the saturated result of the unit before, while combined and arg0
 * to arg2 are scratch registers rewritten by later units. The text depends on the key alone;
 * matrix and constant colours are read from GL state when the program runs.
 */
#include "platform/gl/standin_program_text.h"

#include <cstdarg>
#include <cstdio>

#include "platform/gl/program_text_writer.h"

using namespace texenv;

namespace standin {

namespace {

using TextWriter = ProgramTextWriter;

const char* targetName(std::uint8_t target) {
    switch (target) {
        case TARGET_1D: return "1D";
        case TARGET_3D: return "3D";
        case TARGET_CUBE: return "CUBE";
        default: return "2D";
    }
}

bool isBumpUnit(const UnitKey& k) {
    return k.target != TARGET_NONE && k.mode == MODE_COMBINE && k.rgbFunction == FN_BUMP_ENVMAP;
}

float scaleValue(std::uint8_t scale) { return scale == SCALE_4 ? 4.0f : scale == SCALE_2 ? 2.0f : 1.0f; }

// The register a combiner source names, for unit `u`.
void sourceName(std::uint8_t source, int u, char* out, std::size_t room) {
    switch (source) {
        case SRC_TEXTURE: std::snprintf(out, room, "texel%d", u); break;
        case SRC_CONSTANT: std::snprintf(out, room, "envColor%d", u); break;
        case SRC_PRIMARY_COLOR: std::snprintf(out, room, "fragment.color"); break;
        default: std::snprintf(out, room, "prevColor"); break;
    }
}

// Emits the code that fills texelN of unit `u` in one of three ways: a constant, a plain lookup,
// or a lookup at coordinates moved by bump units. The last reads the texels of those bump units,
// so they must have been sampled earlier in the program.
void writeSampling(TextWriter& w, const SetupKey& key, int u) {
    const UnitKey& k = key.units[u];
    const char* target = targetName(k.target);
    if (k.constantTexel) {
        w.line("MOV texel%d, constOne;", u);
        return;
    }
    if (!k.perturbed) {
        // The fixed pipeline divides by q; cube maps use the direction as given.
        const char* op = k.target == TARGET_CUBE ? "TEX" : "TXP";
        w.line("%s texel%d, fragment.texcoord[%d], texture[%d], %s;", op, u, u, u, target);
        return;
    }
    // Several bump units may aim at one target, and their offsets add up. The first writes
    // bumpOffset with MUL, which also discards what an earlier target left there; the later ones
    // accumulate with MAD.
    bool first = true;
    for (int b = 0; b < MAX_UNITS; ++b) {
        const UnitKey& bump = key.units[b];
        if (!isBumpUnit(bump) || bump.bumpTarget != u) continue;
        if (first)
            w.line("MUL bumpOffset, texel%d.x, bumpRow0;", b);
        else
            w.line("MAD bumpOffset, texel%d.x, bumpRow0, bumpOffset;", b);
        w.line("MAD bumpOffset, texel%d.y, bumpRow1, bumpOffset;", b);
        first = false;
    }
    // The division by q is done by hand because the offset applies to the divided coordinates,
    // where TXP would divide it too. With texcoord (2, 1, 0, 2) and offset (0.1, 0), coord becomes
    // (1, 0.5) and then (1.1, 0.5).
    w.line("RCP coord.w, fragment.texcoord[%d].w;", u);
    w.line("MUL coord, fragment.texcoord[%d], coord.w;", u);
    w.line("ADD coord.xy, coord, bumpOffset;");
    w.line("TEX texel%d, coord, texture[%d], %s;", u, u, target);
}

int argumentCount(std::uint8_t function) {
    return function == FN_REPLACE ? 1 : function == FN_INTERPOLATE ? 3 : 2;
}

// Loads arg0 and up with the operands of one combiner. `mask` confines the writes to .xyz or .w,
// so the colour and alpha arguments share the same registers without disturbing each other. The
// alpha operands replicate .w of the source over the masked channels.
void writeArguments(TextWriter& w, int u, const std::uint8_t* sources, const std::uint8_t* operands, int count,
                    const char* mask) {
    for (int a = 0; a < count; ++a) {
        char source[32];
        sourceName(sources[a], u, source, sizeof source);
        switch (operands[a]) {
            case OP_SRC_COLOR: w.line("MOV arg%d%s, %s;", a, mask, source); break;
            case OP_ONE_MINUS_SRC_COLOR: w.line("SUB arg%d%s, constOne, %s;", a, mask, source); break;
            case OP_SRC_ALPHA: w.line("MOV arg%d%s, %s.w;", a, mask, source); break;
            default: w.line("SUB arg%d%s, constOne, %s.w;", a, mask, source); break;
        }
    }
}

void writeFunction(TextWriter& w, std::uint8_t function, const char* mask) {
    switch (function) {
        case FN_REPLACE: w.line("MOV combined%s, arg0;", mask); break;
        case FN_MODULATE: w.line("MUL combined%s, arg0, arg1;", mask); break;
        case FN_ADD: w.line("ADD combined%s, arg0, arg1;", mask); break;
        // The sum is not clamped before the half is taken off: 0.75 + 0.5 - 0.5 stays 0.75, where
        // a saturated sum would give 0.5.
        case FN_ADD_SIGNED:
            w.line("ADD combined%s, arg0, arg1;", mask);
            w.line("SUB combined%s, combined, constHalf;", mask);
            break;
        // LRP weights by its first operand, hence arg2 in front: arg0 * arg2 + arg1 * (1 - arg2).
        // With arg0 = 1, arg1 = 0 and arg2 = 0.25 the result is 0.25.
        case FN_INTERPOLATE: w.line("LRP combined%s, arg2, arg0, arg1;", mask); break;
        case FN_SUBTRACT: w.line("SUB combined%s, arg0, arg1;", mask); break;
        case FN_DOT3_RGB:
        case FN_DOT3_RGBA:
            // Limited to .xyz because arg0.w and arg1.w may already hold the alpha combiner's
            // arguments. Two inputs of (1, 0.5, 0.5) become (0.5, 0, 0), their dot product is
            // 0.25, and times four that gives 1.
            w.line("SUB arg0.xyz, arg0, constHalf;");
            w.line("SUB arg1.xyz, arg1, constHalf;");
            w.line("DP3 combined%s, arg0, arg1;", mask);
            w.line("MUL combined%s, combined, constFour;", mask);
            break;
    }
}

void writeCombine(TextWriter& w, const UnitKey& k, int u) {
    bool dot3rgba = k.rgbFunction == FN_DOT3_RGBA;
    // Both sets of arguments are loaded before either function runs. For DOT3_RGBA the empty mask
    // spreads the dot product over all four channels, so the alpha combiner is left out.
    writeArguments(w, u, k.rgbSource, k.rgbOperand, argumentCount(k.rgbFunction), ".xyz");
    if (!dot3rgba) writeArguments(w, u, k.alphaSource, k.alphaOperand, argumentCount(k.alphaFunction), ".w");
    writeFunction(w, k.rgbFunction, dot3rgba ? "" : ".xyz");
    if (!dot3rgba) writeFunction(w, k.alphaFunction, ".w");
    float rgb = scaleValue(k.rgbScale);
    float alpha = scaleValue(k.alphaScale);
    if (rgb == 1.0f && alpha == 1.0f) {
        w.line("MOV_SAT prevColor, combined;");
    } else {
        // The unit number keeps the name unique, as a program may not declare a name twice.
        // Scaling comes before the clamp: 0.75 at scale 2 is 1.5 and saturates to 1.
        w.line("PARAM scale%d = {%.1f, %.1f, %.1f, %.1f};", u, rgb, rgb, rgb, alpha);
        w.line("MUL_SAT prevColor, combined, scale%d;", u);
    }
}

// The older environment modes, by what the texture holds.
void writeLegacy(TextWriter& w, const UnitKey& k, int u) {
    // An alpha-only texture samples its colour as 0, so the modes below must pass the previous
    // colour on instead of using the texel's, or MODULATE would turn black.
    bool hasColor = k.format != FORMAT_ALPHA;
    bool hasAlpha = k.format != FORMAT_COLOR;
    bool intensity = k.format == FORMAT_INTENSITY;
    // Colour and alpha: the previous value passes where the texture has no such channel.
    auto keepColor = [&] { w.line("MOV combined.xyz, prevColor;"); };
    // Needs no test for an alpha channel: a texture without one samples alpha 1, and the product
    // is the previous alpha. REPLACE does need the test, since there the 1 would overwrite it.
    auto modulateAlpha = [&] { w.line("MUL combined.w, prevColor, texel%d;", u); };
    switch (k.mode) {
        case MODE_REPLACE:
            if (hasColor) w.line("MOV combined.xyz, texel%d;", u);
            else keepColor();
            if (hasAlpha) w.line("MOV combined.w, texel%d;", u);
            else w.line("MOV combined.w, prevColor;");
            break;
        case MODE_MODULATE:
            if (hasColor) w.line("MUL combined.xyz, prevColor, texel%d;", u);
            else keepColor();
            modulateAlpha();
            break;
        case MODE_DECAL:
            // The texel's own alpha is the weight: at 0 the previous colour stays, at 1 the texel
            // covers it.
            w.line("LRP combined.xyz, texel%d.w, texel%d, prevColor;", u, u);
            w.line("MOV combined.w, prevColor;");
            break;
        case MODE_BLEND:
            if (hasColor) w.line("LRP combined.xyz, texel%d, envColor%d, prevColor;", u, u);
            else keepColor();
            if (intensity) w.line("LRP combined.w, texel%d.w, envColor%d, prevColor;", u, u);
            else modulateAlpha();
            break;
        default:  // MODE_ADD
            if (hasColor) w.line("ADD combined.xyz, prevColor, texel%d;", u);
            else keepColor();
            if (intensity) w.line("ADD combined.w, prevColor, texel%d;", u);
            else modulateAlpha();
            break;
    }
    w.line("MOV_SAT prevColor, combined;");
}

}  // namespace

std::size_t writeProgramText(const SetupKey& key, char* out, std::size_t room) {
    TextWriter w(out, room);
    w.line("!!ARBfp1.0");
    w.line("PARAM constOne = {1.0, 1.0, 1.0, 1.0};");
    w.line("PARAM constHalf = {0.5, 0.5, 0.5, 0.5};");
    w.line("PARAM constFour = {4.0, 4.0, 4.0, 4.0};");
    w.line("PARAM bumpRow0 = program.env[%d];", BUMP_MATRIX_ROW0);
    w.line("PARAM bumpRow1 = program.env[%d];", BUMP_MATRIX_ROW1);
    w.line("TEMP prevColor, combined, arg0, arg1, arg2, bumpOffset, coord;");
    // Registers are declared for enabled units only, which keeps the program's use of temporaries
    // down.
    for (int u = 0; u < MAX_UNITS; ++u) {
        if (key.units[u].target == TARGET_NONE) continue;
        w.line("TEMP texel%d;", u);
        w.line("PARAM envColor%d = state.texenv[%d].color;", u, u);
    }
    // Bump units first: their texels move the coordinates of other units.
    for (int u = 0; u < MAX_UNITS; ++u)
        if (isBumpUnit(key.units[u])) writeSampling(w, key, u);
    for (int u = 0; u < MAX_UNITS; ++u)
        if (key.units[u].target != TARGET_NONE && !isBumpUnit(key.units[u])) writeSampling(w, key, u);

    // With no unit enabled this passes straight to the result, so the program outputs the primary
    // colour.
    w.line("MOV prevColor, fragment.color;");
    for (int u = 0; u < MAX_UNITS; ++u) {
        const UnitKey& k = key.units[u];
        if (k.target == TARGET_NONE || isBumpUnit(k)) continue;
        if (k.mode == MODE_COMBINE)
            writeCombine(w, k, u);
        else
            writeLegacy(w, k, u);
    }
    w.line("MOV result.color, prevColor;");
    w.line("END");
    return w.finish();
}

}  // namespace standin
