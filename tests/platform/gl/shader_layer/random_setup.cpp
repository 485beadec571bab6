/*
 * Draws every choice of a set-up from one splitmix64 stream, so the order and number of draws are
 * part of the result: a draw added, dropped or moved changes what an old seed gives. makeSetup
 * fills units at random, turns some into bump pairs, forces the kind's required features onto what
 * is there, and then repairs combiner sources that name unusable units. Vertices come after that,
 * because their coordinate ranges depend on which units ended up as cube maps. makeTwin copies a
 * finished set-up and redraws values while leaving its structure alone. setupSeed supplies the
 * seeds, and describe turns a set-up into text.
 */
#include "tests/platform/gl/shader_layer/random_setup.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <utility>

namespace randomstates {

namespace {

// splitmix64: the same sequence on every platform and standard library.
class Random {
public:
    explicit Random(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // n must be positive, since zero would divide by zero. The bias of the modulo is negligible
    // for the small ranges used here.
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }
    // Keeps the top 24 bits, as many as a float's significand holds, so the division by 2^24 is
    // exact and the result stays below 1. chance(1.0f) is therefore always true and chance(0.0f)
    // always false.
    float unit() { return static_cast<float>(next() >> 40) / static_cast<float>(1u << 24); }
    float between(float a, float b) { return a + (b - a) * unit(); }
    bool chance(float p) { return unit() < p; }
    // Taking the array by reference lets N be deduced. An entry listed twice is twice as likely,
    // which is how MODES and SCALES weight their choices.
    template <typename T, std::size_t N>
    T pick(const T (&values)[N]) {
        return values[below(static_cast<int>(N))];
    }

private:
    std::uint64_t state_;
};

// The row number is the format part of textureIndex(), so reordering rows changes which texture a
// seed picks. The table must keep FORMATS rows.
const TextureFormat TEXTURE_FORMATS[FORMATS] = {
    {"RGB", GL_RGB8, GL_RGB, 3, true},
    {"RGBA", GL_RGBA8, GL_RGBA, 4, true},
    {"LUMINANCE", GL_LUMINANCE8, GL_LUMINANCE, 1, false},
    {"ALPHA", GL_ALPHA8, GL_ALPHA, 1, false},
    {"LUMINANCE_ALPHA", GL_LUMINANCE8_ALPHA8, GL_LUMINANCE_ALPHA, 2, false},
    {"INTENSITY", GL_INTENSITY8, GL_LUMINANCE, 1, false},
    {"RGB unsized", 3, GL_RGB, 3, true},
    {"RGBA from BGRA", GL_RGBA8, GL_BGRA_EXT, 4, true},
};

// GL_COMBINE fills three of the eight places, so a unit gets a combiner with probability 3/8.
const GLenum MODES[] = {GL_MODULATE, GL_REPLACE, GL_DECAL, GL_BLEND, GL_ADD, GL_COMBINE, GL_COMBINE, GL_COMBINE};
// GL_BUMP_ENVMAP_ATI is left out on purpose: it needs a target unit and a matrix, which makeBump
// sets together with it.
const GLenum RGB_FUNCTIONS[] = {GL_REPLACE,  GL_MODULATE, GL_ADD,      GL_ADD_SIGNED,
                                GL_INTERPOLATE, GL_SUBTRACT, GL_DOT3_RGB, GL_DOT3_RGBA};
const GLenum ALPHA_FUNCTIONS[] = {GL_REPLACE, GL_MODULATE, GL_ADD, GL_ADD_SIGNED, GL_INTERPOLATE, GL_SUBTRACT};
const GLenum SOURCES[] = {GL_TEXTURE, GL_CONSTANT, GL_PRIMARY_COLOR, GL_PREVIOUS};
const GLenum RGB_OPERANDS[] = {GL_SRC_COLOR, GL_ONE_MINUS_SRC_COLOR, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
const GLenum ALPHA_OPERANDS[] = {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
// Scale 1 half the time: products of scaled units often clamp to black or white.
const float SCALES[] = {1.0f, 1.0f, 2.0f, 4.0f};

// Holds for the functions in the two tables above. GL_BUMP_ENVMAP_ATI would fall into the 2 case,
// so appendFunction handles it before calling.
int argumentCount(GLenum function) {
    return function == GL_REPLACE ? 1 : function == GL_INTERPOLATE ? 3 : 2;
}

bool isCrossbar(GLenum source) { return source >= GL_TEXTURE0 && source < GL_TEXTURE0 + UNITS; }

// Fills all three arguments whatever the function reads and whatever the unit's mode is. A
// GL_TEXTUREn drawn here may name a unit that is off or becomes a bump unit later;
// keepCrossbarDefined replaces those once the units are final.
void randomCombiner(Random& r, UnitSetup& u, const Kind& kind) {
    u.rgbFunction = r.pick(RGB_FUNCTIONS);
    u.alphaFunction = r.pick(ALPHA_FUNCTIONS);
    for (int a = 0; a < 3; ++a) {
        u.rgbSource[a] = r.pick(SOURCES);
        u.alphaSource[a] = r.pick(SOURCES);
        // The feature test comes first, so a kind without the feature takes no number from the
        // stream here. The same seed therefore gives different set-ups under different kinds.
        if ((kind.allowed & TEXTURE_UNIT_SOURCES) && r.chance(0.15f))
            u.rgbSource[a] = GL_TEXTURE0 + static_cast<GLenum>(r.below(UNITS));
        if ((kind.allowed & TEXTURE_UNIT_SOURCES) && r.chance(0.15f))
            u.alphaSource[a] = GL_TEXTURE0 + static_cast<GLenum>(r.below(UNITS));
        u.rgbOperand[a] = r.pick(RGB_OPERANDS);
        u.alphaOperand[a] = r.pick(ALPHA_OPERANDS);
    }
}

// Leaves texgen untouched when the first chance fails, so it relies on the unit still having its
// default of 0.
void randomTexgen(Random& r, UnitSetup& u, const Kind& kind) {
    if (!r.chance(0.35f)) return;
    GLenum modes[5] = {GL_SPHERE_MAP, GL_REFLECTION_MAP, GL_NORMAL_MAP, GL_EYE_LINEAR, GL_OBJECT_LINEAR};
    // The two linear modes stand last in the array, so limiting the range to 3 excludes them.
    const int choices = (kind.allowed & LINEAR_TEXGEN) ? 5 : 3;
    u.texgen = modes[r.below(choices)];
    // S and T together four times in five, otherwise 1 + 0 or 1 + 1: S alone or T alone.
    u.texgenMask = r.chance(0.8f) ? 3u : 1u + static_cast<unsigned>(r.below(2));
    // The default planes of R (and Q) are zero: a cube map keeps its given r.
    if (u.cube && (u.texgen == GL_REFLECTION_MAP || u.texgen == GL_NORMAL_MAP) && u.texgenMask == 3u) u.texgenMask = 7u;
}

// Expects a unit still at its defaults; makeSetup calls it only on units that are not enabled yet.
// cube has to be drawn before the mode and the texgen, which both depend on it.
void randomUnit(Random& r, UnitSetup& u, const Kind& kind) {
    u.enabled = true;
    u.cube = r.chance(0.2f);
    const int format = r.below(FORMATS);
    const bool incomplete = (kind.allowed & INCOMPLETE_TEXTURES) && r.chance(0.15f);
    // r.below(INCOMPLETE) gives variant 0 or 1, the complete ones. Format 4 with variant 1 is
    // index 4 * 3 + 1 = 13, and 13 / 3 and 13 % 3 give the two parts back. A cube unit gets an
    // index too, but it counts only if the unit is made 2-D later.
    u.texture = textureIndex(format, incomplete ? INCOMPLETE : r.below(INCOMPLETE));
    // Redraws DECAL for formats without colour, where GL leaves it undefined. Cube maps are exempt
    // because the format of the 2-D index does not apply to them.
    do {
        u.mode = r.pick(MODES);
    } while (u.mode == GL_DECAL && !u.cube && !textureFormat(format).hasColor);
    randomCombiner(r, u, kind);
    u.rgbScale = r.pick(SCALES);
    u.alphaScale = r.pick(SCALES);
    // GL_DOT3_RGBA writes alpha as well, so a scale of its own for alpha is a separate feature.
    // The scales are made equal even if the mode is not GL_COMBINE, because a later step may
    // switch the mode.
    if (u.rgbFunction == GL_DOT3_RGBA && !(kind.allowed & DOT3_RGBA_OWN_ALPHA_SCALE)) u.alphaScale = u.rgbScale;
    for (float& c : u.envColor) c = r.unit();
    randomTexgen(r, u, kind);
    u.textureMatrix = r.chance(0.3f);
    if (u.textureMatrix) {
        u.matrixAngle = r.between(-90.0f, 90.0f);
        u.matrixScale[0] = r.between(0.5f, 2.0f);
        u.matrixScale[1] = r.between(0.5f, 2.0f);
        u.matrixShift[0] = r.between(-0.5f, 0.5f);
        u.matrixShift[1] = r.between(-0.5f, 0.5f);
    }
}

// A unit that draws plainly: 2-D, no texgen, no texture matrix.
void makePlain2D(UnitSetup& u) {
    u.cube = false;
    u.texgen = 0;
    u.texgenMask = 0;
    u.textureMatrix = false;
    // Clearing cube brings the 2-D format into force, so a DECAL that was fine on the cube map can
    // now meet a format such as LUMINANCE.
    if (u.mode == GL_DECAL && !textureFormat(u.texture / VARIANTS).hasColor) u.mode = GL_MODULATE;
}

// The variant is ignored for cube maps, which do not use the 2-D index.
bool incompleteTexture(const UnitSetup& u) { return !u.cube && u.texture % VARIANTS == INCOMPLETE; }

// Makes unit `bump` move the coordinates of unit `target`. The two must differ and both must
// already be enabled, since neither is switched on here.
void makeBump(Random& r, Setup& s, int bump, int target) {
    UnitSetup& b = s.unit[bump];
    const bool textureMatrix = b.textureMatrix;  // the bump map's coordinates may have one
    makePlain2D(b);
    b.textureMatrix = textureMatrix;
    // An incomplete texture would act as if the unit's texturing were off. The format is kept and
    // variant 0 taken: index 14 is format 4, variant 2, and becomes 12.
    if (incompleteTexture(b)) b.texture = textureIndex(b.texture / VARIANTS, 0);
    // The combiner functions count only in this mode, so the bump function would have no effect
    // under the mode drawn before.
    b.mode = GL_COMBINE;
    b.rgbFunction = GL_BUMP_ENVMAP_ATI;
    b.bumpTarget = target;
    for (float& m : b.bumpMatrix) m = r.between(-0.6f, 0.6f);
    // The read's level of detail follows the moved coordinates' slopes,
    // which the bump map's texels make steep: one level keeps it out.
    UnitSetup& t = s.unit[target];
    makePlain2D(t);
    t.texture = textureIndex(t.texture / VARIANTS, 0);
}

// Every GL_TEXTUREn source names an enabled unit that is not a bump unit and
// whose texture is complete: GL leaves the others undefined.
void keepCrossbarDefined(Setup& s) {
    // Has to run after every step that can switch a unit on, make it a bump unit or give it an
    // incomplete texture. The replacement GL_TEXTURE reads the unit's own texture, and a unit that
    // names itself with GL_TEXTUREn is kept if its texture is complete.
    for (UnitSetup& u : s.unit)
        for (GLenum* source : {u.rgbSource, u.alphaSource})
            for (int a = 0; a < 3; ++a) {
                if (!isCrossbar(source[a])) continue;
                const UnitSetup& named = s.unit[source[a] - GL_TEXTURE0];
                if (!named.enabled || named.bumpTarget >= 0 || incompleteTexture(named)) source[a] = GL_TEXTURE;
            }
}

// Picks evenly among the candidates and returns -1 if there are none. The require functions index
// with the result unchecked: unit 0 is enabled in every set-up, and each bump unit has an enabled
// target that is not a bump unit, so a candidate exists when bump units are excluded.
int enabledUnit(Random& r, const Setup& s, bool allowBump) {
    int candidates[UNITS], n = 0;
    for (int u = 0; u < UNITS; ++u)
        if (s.unit[u].enabled && (allowBump || s.unit[u].bumpTarget < 0)) candidates[n++] = u;
    return n ? candidates[r.below(n)] : -1;
}

void requireIncompleteTexture(Random& r, Setup& s) {
    for (int tries = 0; tries < 8; ++tries) {
        UnitSetup& u = s.unit[enabledUnit(r, s, false)];
        bool target = false;
        // &u - s.unit is the unit's index. A bump target is passed over because makeBump gave it a
        // complete one-level texture that the bump read depends on.
        for (const UnitSetup& other : s.unit) target = target || (other.bumpTarget == &u - s.unit);
        if (target) continue;
        // The incomplete variant exists only among the 2-D textures, so a cube unit is turned into
        // a 2-D one. That can expose a DECAL on a colourless format, hence the mode check below.
        u.cube = false;
        u.texture = textureIndex(u.texture / VARIANTS, INCOMPLETE);
        if (u.mode == GL_DECAL && !textureFormat(u.texture / VARIANTS).hasColor) u.mode = GL_MODULATE;
        return;
    }
}

void requireOwnAlphaScale(Random& r, Setup& s) {
    UnitSetup& u = s.unit[enabledUnit(r, s, false)];
    u.mode = GL_COMBINE;
    u.rgbFunction = GL_DOT3_RGBA;
    // Ends because SCALES holds three different values. With rgbScale 1 half of the picks are
    // rejected, with 2 or 4 a quarter.
    do {
        u.alphaScale = r.pick(SCALES);
    } while (u.alphaScale == u.rgbScale);
}

// Runs after requireOwnAlphaScale, so it can meet a GL_DOT3_RGBA unit and has to leave its
// function and scales alone.
void requireTextureUnitSource(Random& r, Setup& s) {
    const int at = enabledUnit(r, s, false);
    UnitSetup& u = s.unit[at];
    u.mode = GL_COMBINE;
    if (u.rgbFunction == GL_BUMP_ENVMAP_ATI) u.rgbFunction = GL_MODULATE;
    int named = enabledUnit(r, s, false);
    // One redraw only, so a unit may still name itself: with two candidates this happens in 1/2 *
    // 1/2 = 1/4 of the cases.
    if (named == at) named = enabledUnit(r, s, false);  // another unit where there is one, mostly
    // GL_DOT3_RGBA takes alpha from the dot product, so a source placed in the alpha function
    // would not be read.
    const bool alpha = u.rgbFunction == GL_DOT3_RGBA ? false : r.chance(0.4f);
    // The source goes into an argument the function does read. GL_REPLACE has one, so it can only
    // be argument 0; GL_INTERPOLATE can take it in any of the three.
    const int count = argumentCount(alpha ? u.alphaFunction : u.rgbFunction);
    (alpha ? u.alphaSource : u.rgbSource)[r.below(count)] = GL_TEXTURE0 + static_cast<GLenum>(named);
}

void requireLinearTexgen(Random& r, Setup& s) {
    int at = -1;
    for (int tries = 0; tries < 8 && at < 0; ++tries) {
        const int u = enabledUnit(r, s, false);
        bool target = false;
        // A bump target keeps its given coordinates, as makeBump switched its texgen off, so
        // another unit is tried.
        for (const UnitSetup& other : s.unit) target = target || (other.bumpTarget == u);
        if (!target) at = u;
    }
    if (at < 0) return;  // only the bump pair is enabled; makeSetup gives a third unit
    UnitSetup& u = s.unit[at];
    u.texgen = r.chance(0.5f) ? GL_EYE_LINEAR : GL_OBJECT_LINEAR;
    // Also overwrites a mask of 7 left by a reflection or normal map. R drops out, so a cube unit
    // gets its r from the vertex again.
    u.texgenMask = r.chance(0.7f) ? 3u : 1u + static_cast<unsigned>(r.below(2));
}

// The fourth vertex of the quad (a parallelogram) gets v0 + v2 - v1 of
// every attribute, so that the attributes are one affine function over it.
void makeAffine(float& a0, float& a1, float& a2, float& a3, bool clamped) {
    // With a0 = 0.9, a1 = 0.1 and a2 = 0.8 the fourth value would be 1.6. Clamping it alone would
    // break the affine relation, so a1 and a3 both become the midpoint 0.85: a0 + a2 - a1 is still
    // a3, and a midpoint of two values in range is in range.
    a3 = a0 + a2 - a1;
    if (clamped && (a3 < 0.0f || a3 > 1.0f)) {
        a1 = 0.5f * (a0 + a2);
        a3 = a1;
    }
}

void randomVertices(Random& r, Setup& s) {
    for (Vertex& v : s.vertex) {
        for (float& c : v.color) c = r.unit();
        // z is at least 0.4, so the length cannot come near zero and the division below is well
        // defined.
        float n[3] = {r.between(-0.7f, 0.7f), r.between(-0.7f, 0.7f), r.between(0.4f, 1.0f)};
        const float l = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        for (int i = 0; i < 3; ++i) v.normal[i] = n[i] / l;
        // Coordinates are drawn for disabled units too, so the number of draws does not depend on
        // which units are on. Cube directions are centred on zero, while 2-D coordinates go half a
        // texture beyond each edge to exercise the wrap mode.
        for (int u = 0; u < UNITS; ++u)
            for (int c = 0; c < 3; ++c)
                v.texcoord[u][c] = s.unit[u].cube ? r.between(-1.0f, 1.0f) : r.between(-0.5f, 1.5f);
    }
    // The first four vertices are the quad. Their values are adjusted after the normals are scaled
    // to unit length, so the fourth normal is generally not of unit length; normalising it would
    // break the affine relation.
    Vertex* q = s.vertex;
    for (int c = 0; c < 4; ++c) makeAffine(q[0].color[c], q[1].color[c], q[2].color[c], q[3].color[c], true);
    for (int c = 0; c < 3; ++c) makeAffine(q[0].normal[c], q[1].normal[c], q[2].normal[c], q[3].normal[c], false);
    for (int u = 0; u < UNITS; ++u)
        for (int c = 0; c < 3; ++c)
            makeAffine(q[0].texcoord[u][c], q[1].texcoord[u][c], q[2].texcoord[u][c], q[3].texcoord[u][c], false);
}

}  // namespace

const TextureFormat& textureFormat(int index) { return TEXTURE_FORMATS[index]; }

bool Setup::hasBumpUnit() const {
    for (const UnitSetup& u : unit)
        if (u.enabled && u.bumpTarget >= 0) return true;
    return false;
}

// Mixes the kind's name into the base in FNV-1a fashion, so kinds sharing a base get their own
// seeds, and renaming a kind changes them. The cast makes bytes above 127 hash alike whether char
// is signed or not. The last splitmix64 step maps different inputs to different outputs, so
// different indices of one kind do not collide.
std::uint64_t setupSeed(std::uint64_t base, const char* kindName, int index) {
    std::uint64_t h = base ^ 0xCBF29CE484222325ull;
    for (const char* c = kindName; *c; ++c) h = (h ^ static_cast<unsigned char>(*c)) * 0x100000001B3ull;
    Random r(h + static_cast<std::uint64_t>(index));
    return r.next();
}

Setup makeSetup(std::uint64_t seed, const Kind& kind) {
    Random r(seed);
    Setup s;
    s.seed = seed;
    // Only the address is kept, and describe reads the name through it, so the kind must outlive
    // the set-up and its twins.
    s.kind = &kind;
    const bool bump = (kind.required & BUMP_READ) || ((kind.allowed & BUMP_READ) && r.chance(0.25f));
    const bool twoBumps =
        (kind.required & TWO_BUMP_UNITS) || (bump && (kind.allowed & TWO_BUMP_UNITS) && r.chance(0.3f));
    // Two bump pairs need all four units, one pair needs 2 to 4, and without bump units 1 to 4
    // will do.
    const int count = twoBumps ? UNITS : bump ? 2 + r.below(UNITS - 1) : 1 + r.below(UNITS);
    // Unit 0 is always on; each later one is skipped with probability 0.15, which leaves gaps
    // between enabled units.
    for (int u = 0; u < count; ++u)
        if (u == 0 || r.chance(0.85f)) randomUnit(r, s.unit[u], kind);
    if (twoBumps) {
        // Two pairs over the four units, in an order of chance.
        int order[UNITS] = {0, 1, 2, 3};
        // A Fisher-Yates shuffle, so the pairs are disjoint and no unit is both a bump unit and a
        // target. `order` lists four units by hand and must grow if UNITS does.
        for (int i = UNITS - 1; i > 0; --i) std::swap(order[i], order[r.below(i + 1)]);
        for (int n : order)
            if (!s.unit[n].enabled) randomUnit(r, s.unit[n], kind);
        makeBump(r, s, order[0], order[1]);
        makeBump(r, s, order[2], order[3]);
    } else if (bump) {
        // Two enabled units at least: the bump unit and the one it moves.
        int b = r.below(count), t = r.below(count - 1);
        // t was drawn from one value fewer, and stepping over b keeps the two distinct with even
        // odds. With count 3 and b 1, a draw of 0 stays 0 and a draw of 1 becomes 2.
        if (t >= b) ++t;
        if (!s.unit[b].enabled) randomUnit(r, s.unit[b], kind);
        if (!s.unit[t].enabled) randomUnit(r, s.unit[t], kind);
        makeBump(r, s, b, t);
        // With a count of 2 the pair takes units 0 and 1, and neither can have linear texgen. The
        // loop therefore enables unit 2 for requireLinearTexgen to find.
        if ((kind.required & LINEAR_TEXGEN) && count == 2) {
            for (int u = 0; u < UNITS; ++u)
                if (u != b && u != t) {
                    randomUnit(r, s.unit[u], kind);
                    break;
                }
        }
    }
    if (kind.required & DOT3_RGBA_OWN_ALPHA_SCALE) requireOwnAlphaScale(r, s);
    if (kind.required & TEXTURE_UNIT_SOURCES) requireTextureUnitSource(r, s);
    if (kind.required & LINEAR_TEXGEN) requireLinearTexgen(r, s);
    if (kind.required & INCOMPLETE_TEXTURES) requireIncompleteTexture(r, s);
    // Comes after the required features, since requireIncompleteTexture may just have changed a
    // unit that some source names.
    keepCrossbarDefined(s);
    s.flat = (kind.required & FLAT_SHADING) || ((kind.allowed & FLAT_SHADING) && r.chance(0.3f));
    // The bump reference samples the moved unit at window positions.
    s.screen = bump || r.chance(0.3f);
    s.turn[0] = r.between(-50.0f, 50.0f);
    for (int i = 1; i < 4; ++i) s.turn[i] = r.between(-1.0f, 1.0f);
    s.turn[3] += 1.5f;  // an axis well away from zero
    randomVertices(r, s);
    // Looks at the final texgen modes, after the bump and linear steps have replaced some of them.
    // One enabled unit with a non-linear mode is enough.
    for (const UnitSetup& u : s.unit)
        if (u.enabled && u.texgen && u.texgen != GL_EYE_LINEAR && u.texgen != GL_OBJECT_LINEAR) s.quadAsFan = true;
    return s;
}

// Modes, functions, sources, operands, scales and textures stay as copied, and so do matrixScale,
// the rotation axis and the shading and primitive choices. s.seed keeps the original value, so the
// seed describe prints replays both draws.
Setup makeTwin(const Setup& setup) {
    Setup s = setup;
    s.twin = true;
    // A changed seed starts another sequence; with the same one the redraws would follow the
    // set-up's own stream.
    Random r(setup.seed ^ 0x5DEECE66Dull);
    for (UnitSetup& u : s.unit) {
        for (float& c : u.envColor) c = r.unit();
        if (u.textureMatrix) {
            u.matrixAngle = r.between(-90.0f, 90.0f);
            u.matrixShift[0] = r.between(-0.5f, 0.5f);
            u.matrixShift[1] = r.between(-0.5f, 0.5f);
        }
        if (u.bumpTarget >= 0)
            for (float& m : u.bumpMatrix) m = r.between(-0.6f, 0.6f);
    }
    s.turn[0] = r.between(-50.0f, 50.0f);
    // The cube flags are unchanged, so each unit's coordinates keep their range.
    randomVertices(r, s);
    return s;
}

// Returns string literals, so the result needs no freeing, and "?" for values not listed. The
// texture names stop at TEXTURE3, matching UNITS.
const char* glName(GLenum value) {
    switch (value) {
        case GL_MODULATE: return "MODULATE";
        case GL_REPLACE: return "REPLACE";
        case GL_DECAL: return "DECAL";
        case GL_BLEND: return "BLEND";
        case GL_ADD: return "ADD";
        case GL_COMBINE: return "COMBINE";
        case GL_ADD_SIGNED: return "ADD_SIGNED";
        case GL_INTERPOLATE: return "INTERPOLATE";
        case GL_SUBTRACT: return "SUBTRACT";
        case GL_DOT3_RGB: return "DOT3_RGB";
        case GL_DOT3_RGBA: return "DOT3_RGBA";
        case GL_BUMP_ENVMAP_ATI: return "BUMP_ENVMAP_ATI";
        case GL_TEXTURE: return "TEXTURE";
        case GL_CONSTANT: return "CONSTANT";
        case GL_PRIMARY_COLOR: return "PRIMARY_COLOR";
        case GL_PREVIOUS: return "PREVIOUS";
        case GL_TEXTURE0: return "TEXTURE0";
        case GL_TEXTURE1: return "TEXTURE1";
        case GL_TEXTURE2: return "TEXTURE2";
        case GL_TEXTURE3: return "TEXTURE3";
        case GL_SRC_COLOR: return "SRC_COLOR";
        case GL_ONE_MINUS_SRC_COLOR: return "ONE_MINUS_SRC_COLOR";
        case GL_SRC_ALPHA: return "SRC_ALPHA";
        case GL_ONE_MINUS_SRC_ALPHA: return "ONE_MINUS_SRC_ALPHA";
        case GL_SPHERE_MAP: return "SPHERE_MAP";
        case GL_REFLECTION_MAP: return "REFLECTION_MAP";
        case GL_NORMAL_MAP: return "NORMAL_MAP";
        case GL_EYE_LINEAR: return "EYE_LINEAR";
        case GL_OBJECT_LINEAR: return "OBJECT_LINEAR";
    }
    return "?";
}

namespace {

// Declared separately because GCC does not accept the attribute on a function definition. It lets
// the compiler check arguments 3 onwards against the format.
void appendf(std::string& out, const char* format, ...) __attribute__((format(printf, 2, 3)));
void appendf(std::string& out, const char* format, ...) {
    // vsnprintf cuts a piece at 255 characters instead of overrunning, so long lines are built
    // from several calls.
    char line[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    out += line;
}

// Writes text such as " rgb MODULATE(TEXTURE.SRC_COLOR, PREVIOUS.SRC_ALPHA) x2", with only the
// arguments the function reads inside the brackets.
void appendFunction(std::string& out, const char* what, GLenum function, const GLenum* sources, const GLenum* operands,
                    float scale) {
    appendf(out, " %s %s(", what, glName(function));
    const int count = function == GL_BUMP_ENVMAP_ATI ? 0 : argumentCount(function);
    for (int a = 0; a < count; ++a) appendf(out, "%s%s.%s", a ? ", " : "", glName(sources[a]), glName(operands[a]));
    appendf(out, ") x%g", static_cast<double>(scale));
    // Arguments the function does not read still pass through glTexEnv.
    for (int a = count; a < 3 && function != GL_BUMP_ENVMAP_ATI; ++a)
        if (isCrossbar(sources[a])) appendf(out, " (unread source %d: %s)", a, glName(sources[a]));
}

}  // namespace

// Needs s.kind to be set, as its name is printed without a null check.
std::string describe(const Setup& s) {
    std::string out;
    appendf(out, "set-up 0x%016llx%s (%s): %s shading, %s, %s\n", static_cast<unsigned long long>(s.seed),
            s.twin ? ", its twin" : "", s.kind->name, s.flat ? "flat" : "smooth",
            s.screen ? "window coordinates" : "perspective",
            s.quadAsFan ? "fan, strip, triangle" : "quad, strip, triangle");
    for (int n = 0; n < UNITS; ++n) {
        const UnitSetup& u = s.unit[n];
        if (!u.enabled) {
            appendf(out, "  unit %d: off\n", n);
            continue;
        }
        const TextureFormat& f = textureFormat(u.texture / VARIANTS);
        appendf(out, "  unit %d: %s", n, u.cube ? "cube map RGB" : "2D ");
        static const char* const VARIANT_NAMES[VARIANTS] = {"", " mipmapped", " incomplete (level 0, mipmap filter)"};
        if (!u.cube) appendf(out, "%s%s", f.name, VARIANT_NAMES[u.texture % VARIANTS]);
        appendf(out, ", %s", glName(u.mode));
        if (u.mode == GL_COMBINE) {
            appendFunction(out, "rgb", u.rgbFunction, u.rgbSource, u.rgbOperand, u.rgbScale);
            // A bump unit shows its target and matrix in place of the alpha function.
            if (u.bumpTarget >= 0) {
                appendf(out, " target TEXTURE%d matrix (%.3f %.3f %.3f %.3f)", u.bumpTarget,
                        static_cast<double>(u.bumpMatrix[0]), static_cast<double>(u.bumpMatrix[1]),
                        static_cast<double>(u.bumpMatrix[2]), static_cast<double>(u.bumpMatrix[3]));
            } else {
                appendf(out, ",");
                appendFunction(out, "alpha", u.alphaFunction, u.alphaSource, u.alphaOperand, u.alphaScale);
            }
        } else {
            // Combiner state is set under the other modes too, so the scales and any GL_TEXTUREn
            // sources are listed although the mode does not read them.
            appendf(out, " (scales %g/%g set", static_cast<double>(u.rgbScale), static_cast<double>(u.alphaScale));
            for (const GLenum* sources : {u.rgbSource, u.alphaSource})
                for (int a = 0; a < 3; ++a)
                    if (isCrossbar(sources[a]))
                        appendf(out, ", %s source %d %s", sources == u.rgbSource ? "rgb" : "alpha", a,
                                glName(sources[a]));
            appendf(out, ")");
        }
        appendf(out, ", colour (%.2f %.2f %.2f %.2f)", static_cast<double>(u.envColor[0]),
                static_cast<double>(u.envColor[1]), static_cast<double>(u.envColor[2]),
                static_cast<double>(u.envColor[3]));
        // The mask is spelled out as letters: 3 prints ST and 7 prints STR.
        if (u.texgen)
            appendf(out, ", texgen %s%s%s %s", u.texgenMask & 1 ? "S" : "", u.texgenMask & 2 ? "T" : "",
                    u.texgenMask & 4 ? "R" : "", glName(u.texgen));
        if (u.textureMatrix) appendf(out, ", texture matrix");
        out += "\n";
    }
    return out;
}

}  // namespace randomstates
