/*
 * Reduces the state of the texture units to a key that can be compared byte by byte. makeSetupKey
 * first copies the fields that matter for each enabled unit, then marks the units whose
 * coordinates a bump unit moves, and last lets markConstantTexels find texels the result does not
 * depend on. The passes run in this order because the later ones read the functions, sources and
 * targets the first has stored. The FromGL functions translate GL enums into the codes kept in
 * UnitState.
 */
#include "platform/gl/texture_environment.h"

#include <cstring>
#include <initializer_list>

namespace texenv {

namespace {

int argumentCount(std::uint8_t function) {
    switch (function) {
        case FN_REPLACE: return 1;
        case FN_INTERPOLATE: return 3;
        default: return 2;
    }
}

bool isBumpKey(const UnitKey& k) {
    return k.target != TARGET_NONE && k.mode == MODE_COMBINE && k.rgbFunction == FN_BUMP_ENVMAP;
}

// Which channels of one input a combiner reads; noteRead collects them separately for the previous
// colour and the unit's own texel.
struct ChannelReads {
    bool color = false;
    bool alpha = false;
};

// Adds one argument to the reads. The operand decides the channel, so a colour combiner with
// OP_SRC_ALPHA counts as reading alpha. The constant and primary colours are not tracked, since
// they come from no unit.
void noteRead(std::uint8_t source, std::uint8_t operand, ChannelReads& previous, ChannelReads& texture) {
    if (source >= SRC_TEXTURE0) return;  // another unit's texel: that unit samples (below)
    bool alpha = operand == OP_SRC_ALPHA || operand == OP_ONE_MINUS_SRC_ALPHA;
    ChannelReads* reads = source == SRC_PREVIOUS ? &previous : source == SRC_TEXTURE ? &texture : nullptr;
    if (!reads) return;
    if (alpha)
        reads->alpha = true;
    else
        reads->color = true;
}

// Walks the units back from the program's result (colour and alpha both
// count) and finds, per combine unit, which channels of its texel any later
// result depends on. A texel none of whose channels count, or only its alpha
// while the texture has no alpha channel, is the constant (1, 1, 1, 1): its
// unit need not sample. Units in the older modes read all of their texel and
// of the previous colour.
void markConstantTexels(SetupKey& key, int count, const FormatClass* formats, unsigned& formatMask) {
    // These say whether a later unit or the final result still needs the colour or alpha that the
    // unit being visited produces.
    bool colorLive = true, alphaLive = true;
    for (int i = count - 1; i >= 0; --i) {
        UnitKey& k = key.units[i];
        if (k.target == TARGET_NONE || isBumpKey(k)) continue;  // a bump unit passes the colour on
        if (k.mode != MODE_COMBINE) {
            colorLive = alphaLive = true;
            continue;
        }
        ChannelReads previous, texture;
        bool dot3rgba = k.rgbFunction == FN_DOT3_RGBA;
        // DOT3_RGBA writes alpha from the RGB combiner, so its RGB arguments count even when only
        // alpha is needed later.
        if (colorLive || (dot3rgba && alphaLive))
            for (int a = 0; a < argumentCount(k.rgbFunction); ++a)
                noteRead(k.rgbSource[a], k.rgbOperand[a], previous, texture);
        if (alphaLive && !dot3rgba)
            for (int a = 0; a < argumentCount(k.alphaFunction); ++a)
                noteRead(k.alphaSource[a], k.alphaOperand[a], previous, texture);
        if (!texture.color) {
            // The key now depends on this unit's format whichever way the next test goes, so the
            // caller has to supply the class. FORMAT_NO_CHANNELS does not qualify for the
            // constant, as its alpha may differ from 1.
            if (texture.alpha) formatMask |= 1u << i;
            if (!texture.alpha || formats[i] == FORMAT_COLOR) k.constantTexel = 1;
        }
        // What this unit reads of the previous colour is what the unit before must deliver. If
        // unit 1 replaces colour by its constant and takes alpha from the previous unit, unit 0 is
        // visited with colorLive false and alphaLive true, and its RGB arguments no longer count.
        colorLive = previous.color;
        alphaLive = previous.alpha;
    }
    // A texel another unit reads is sampled.
    for (int i = 0; i < count; ++i) {
        // Runs after the walk because a unit can read the texel of a later or an earlier one. It
        // clears the mark without asking whether the reading result is live, which costs at most a
        // needless sample. Unused argument slots are zero, which is SRC_TEXTURE, and so fall
        // through the test.
        const UnitKey& k = key.units[i];
        if (k.target == TARGET_NONE || k.mode != MODE_COMBINE || isBumpKey(k)) continue;
        for (int a = 0; a < 3; ++a)
            for (std::uint8_t source : {k.rgbSource[a], k.alphaSource[a]})
                if (source >= SRC_TEXTURE0 && source - SRC_TEXTURE0 < count) key.units[source - SRC_TEXTURE0].constantTexel = 0;
    }
}

}  // namespace

// With both 2D and cube map enabled the answer is TARGET_CUBE, as in the fixed pipeline.
Target enabledTarget(const UnitState& unit) {
    if (unit.enabledCube) return TARGET_CUBE;
    if (unit.enabled3D) return TARGET_3D;
    if (unit.enabled2D) return TARGET_2D;
    if (unit.enabled1D) return TARGET_1D;
    return TARGET_NONE;
}

bool carriesBumpMap(const UnitState& unit) {
    return enabledTarget(unit) != TARGET_NONE && unit.mode == MODE_COMBINE && unit.rgbFunction == FN_BUMP_ENVMAP;
}

// Comparing raw bytes works because the key consists of std::uint8_t fields alone, without
// padding, and makeSetupKey clears it first. A key filled in any other way must be cleared too.
bool operator==(const SetupKey& a, const SetupKey& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Builds the key in passes over at most MAX_UNITS units; units beyond `count` stay zero and read
// as off. Both `units` and `formats` must hold `count` entries, up to that limit.
SetupKey makeSetupKey(const UnitState* units, int count, const FormatClass* formats, unsigned& formatMask) {
    SetupKey key;
    std::memset(&key, 0, sizeof key);
    formatMask = 0;
    for (int i = 0; i < count && i < MAX_UNITS; ++i) {
        const UnitState& unit = units[i];
        UnitKey& k = key.units[i];
        k.target = enabledTarget(unit);
        if (k.target == TARGET_NONE) continue;
        k.mode = unit.mode;
        if (carriesBumpMap(unit)) {
            // Sources, operands and scales of a bump unit stay zero, so changes to them do not
            // lead to a new program.
            k.rgbFunction = FN_BUMP_ENVMAP;
            k.bumpTarget = unit.bumpTarget;
            continue;
        }
        if (unit.mode != MODE_COMBINE) {
            // The older modes treat a texture without channels as colour, so folding the two
            // classes lets both set-ups share one program.
            k.format = formats[i] == FORMAT_NO_CHANNELS ? FORMAT_COLOR : formats[i];
            formatMask |= 1u << i;
            continue;
        }
        k.rgbFunction = unit.rgbFunction;
        k.alphaFunction = unit.alphaFunction;
        k.rgbScale = unit.rgbScale;
        // A DOT3_RGBA result fills alpha too; the alpha combiner goes unread,
        // but its scale is the alpha's (as Mesa scales it).
        bool alphaUsed = unit.rgbFunction != FN_DOT3_RGBA;
        k.alphaScale = unit.alphaScale;
        // Cleared, and its arguments are not copied below, so that set-ups differing only in the
        // unread alpha combiner compare equal.
        if (!alphaUsed) k.alphaFunction = 0;
        for (int a = 0; a < argumentCount(unit.rgbFunction); ++a) {
            k.rgbSource[a] = unit.rgbSource[a];
            k.rgbOperand[a] = unit.rgbOperand[a];
        }
        if (alphaUsed) {
            for (int a = 0; a < argumentCount(unit.alphaFunction); ++a) {
                k.alphaSource[a] = unit.alphaSource[a];
                k.alphaOperand[a] = unit.alphaOperand[a];
            }
        }
    }
    // A bump unit moves the coordinates of its target when the target is an
    // enabled unit that samples a texture of its own (not another bump unit).
    for (int i = 0; i < count && i < MAX_UNITS; ++i) {
        const UnitKey& k = key.units[i];
        if (k.target == TARGET_NONE || k.rgbFunction != FN_BUMP_ENVMAP || k.mode != MODE_COMBINE) continue;
        // A target outside the followed units is ignored: the bump unit still passes the colour on
        // but moves no coordinates.
        if (k.bumpTarget >= count || k.bumpTarget >= MAX_UNITS) continue;
        UnitKey& target = key.units[k.bumpTarget];
        bool targetIsBump = target.mode == MODE_COMBINE && target.rgbFunction == FN_BUMP_ENVMAP;
        // Two bump units aiming at one target set the same flag; which units contribute is read
        // back from their bumpTarget fields.
        if (target.target != TARGET_NONE && !targetIsBump) target.perturbed = 1;
    }
    markConstantTexels(key, count < MAX_UNITS ? count : MAX_UNITS, formats, formatMask);
    return key;
}

bool hasBumpUnit(const SetupKey& key) {
    for (const UnitKey& k : key.units)
        if (k.target != TARGET_NONE && k.mode == MODE_COMBINE && k.rgbFunction == FN_BUMP_ENVMAP) return true;
    return false;
}

// On false `out` keeps its old value, here and in the other FromGL functions.
bool modeFromGL(GLenum value, Mode& out) {
    switch (value) {
        case GL_MODULATE: out = MODE_MODULATE; return true;
        case GL_REPLACE: out = MODE_REPLACE; return true;
        case GL_DECAL: out = MODE_DECAL; return true;
        case GL_BLEND: out = MODE_BLEND; return true;
        case GL_ADD: out = MODE_ADD; return true;
        case GL_COMBINE_ARB: out = MODE_COMBINE; return true;
    }
    return false;
}

bool alphaFunctionFromGL(GLenum value, Function& out) {
    switch (value) {
        case GL_REPLACE: out = FN_REPLACE; return true;
        case GL_MODULATE: out = FN_MODULATE; return true;
        case GL_ADD: out = FN_ADD; return true;
        case GL_ADD_SIGNED_ARB: out = FN_ADD_SIGNED; return true;
        case GL_INTERPOLATE_ARB: out = FN_INTERPOLATE; return true;
        case GL_SUBTRACT_ARB: out = FN_SUBTRACT; return true;
    }
    return false;
}

// Takes the three functions that exist for RGB only and leaves the rest to the alpha version, so
// GL_DOT3_RGB_ARB is accepted here but refused for alpha.
bool rgbFunctionFromGL(GLenum value, Function& out) {
    switch (value) {
        case GL_DOT3_RGB_ARB: out = FN_DOT3_RGB; return true;
        case GL_DOT3_RGBA_ARB: out = FN_DOT3_RGBA; return true;
        case GL_BUMP_ENVMAP_ATI: out = FN_BUMP_ENVMAP; return true;
    }
    return alphaFunctionFromGL(value, out);
}

// GL_TEXTUREn as a source answers false here; a caller that supports it has to form SRC_TEXTURE0 +
// n itself.
bool sourceFromGL(GLenum value, Source& out) {
    switch (value) {
        case GL_TEXTURE: out = SRC_TEXTURE; return true;
        case GL_CONSTANT_ARB: out = SRC_CONSTANT; return true;
        case GL_PRIMARY_COLOR_ARB: out = SRC_PRIMARY_COLOR; return true;
        case GL_PREVIOUS_ARB: out = SRC_PREVIOUS; return true;
    }
    return false;
}

bool alphaOperandFromGL(GLenum value, Operand& out) {
    switch (value) {
        case GL_SRC_ALPHA: out = OP_SRC_ALPHA; return true;
        case GL_ONE_MINUS_SRC_ALPHA: out = OP_ONE_MINUS_SRC_ALPHA; return true;
    }
    return false;
}

// RGB combiners may also read alpha, so the alpha operands are accepted through the fallback,
// while alpha combiners refuse the colour operands.
bool rgbOperandFromGL(GLenum value, Operand& out) {
    switch (value) {
        case GL_SRC_COLOR: out = OP_SRC_COLOR; return true;
        case GL_ONE_MINUS_SRC_COLOR: out = OP_ONE_MINUS_SRC_COLOR; return true;
    }
    return alphaOperandFromGL(value, out);
}

// Exact comparison is sound, as 1, 2 and 4 are exact in floating point; a value such as 3 answers
// false.
bool scaleFromGL(GLfloat value, Scale& out) {
    if (value == 1.0f) out = SCALE_1;
    else if (value == 2.0f) out = SCALE_2;
    else if (value == 4.0f) out = SCALE_4;
    else return false;
    return true;
}

}  // namespace texenv
