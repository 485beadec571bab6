/*
 * Generates the GLSL for one key as plain text, line by line, leaving out what the key doesn't
 * need. The vertex text passes on colours, fog distance and the texture coordinates of sampling
 * units; the fragment text fetches texels first and then runs the units in order, handing the
 * running colour on in prev. Both stages decide from the same key which varyings exist, so a
 * condition changed in one has to be changed in the other or the program won't link. Text that
 * outgrows the buffer shows up only in the returned length.
 */
#include "platform/gl/shader_layer_program_text.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "platform/gl/program_text_writer.h"
#include "platform/gl/shader_layer_lighting.h"

using namespace texenv;

namespace shaderlayer {

bool operator==(const ProgramKey& a, const ProgramKey& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

namespace {

using TextWriter = ProgramTextWriter;

// The #version line has to be the first of the shader. ES gives fragment shaders no default float
// precision and defaults these samplers to lowp, hence the highp lines; desktop GLSL needs none of
// them.
void writeHeader(TextWriter& w, ShaderDialect dialect) {
    if (dialect == ShaderDialect::Essl300) {
        w.line("#version 300 es");
        w.line("precision highp float;");
        w.line("precision highp sampler2D;");
        w.line("precision highp samplerCube;");
    } else {
        w.line("#version 330 core");
    }
}

// A bump unit adds no colour of its own: its texel only shifts the coordinates of the unit named
// by bumpTarget.
bool isBumpUnit(const UnitKey& k) {
    return k.target != TARGET_NONE && k.mode == MODE_COMBINE && k.rgbFunction == FN_BUMP_ENVMAP;
}

bool isCube(const UnitKey& k) { return k.target == TARGET_CUBE; }

// The colours from the vertex stage: the primary colour, and with lighting
// the back face's and the separate specular parts.
void writeColourVaryings(TextWriter& w, const ProgramKey& key, const char* direction) {
    // Used by both stages, so the flat qualifier and the set of colours match between them. A flat
    // key gives "flat out vec4 vColor;" in the vertex text and "flat in vec4 vColor;" in the
    // fragment text.
    const char* flat = key.flat ? "flat " : "";
    w.line("%s%s vec4 vColor;", flat, direction);
    if (!key.lit) return;
    if (key.twoSide) w.line("%s%s vec4 vBackColor;", flat, direction);
    if (key.separateSpecular) w.line("%s%s vec3 vSpecular;", flat, direction);
    if (key.twoSide && key.separateSpecular) w.line("%s%s vec3 vBackSpecular;", flat, direction);
}

}  // namespace

// Targets other than 2D and cube count as off, so such a unit gets neither a varying nor a
// sampler.
bool unitEnabled(const ProgramKey& key, int u) {
    const std::uint8_t t = key.combiners.units[u].target;
    return t == TARGET_2D || t == TARGET_CUBE;
}

// A unit with a constant texel still takes part in the environments, but needs no coordinates and
// no sampler.
bool unitSamples(const ProgramKey& key, int u) {
    return unitEnabled(key, u) && !key.combiners.units[u].constantTexel;
}

std::size_t writeVertexShader(const ProgramKey& key, ShaderDialect dialect, char* out, std::size_t room) {
    TextWriter w(out, room);
    writeHeader(w, dialect);
    w.line("uniform mat4 uModelview;");
    w.line("uniform mat4 uModelviewProjection;");
    w.line("uniform mat3 uNormalMatrix;");
    w.line("uniform mat4 uTexMatrix[%d];", LAYER_UNITS);
    // Planes are stored flat, four to a unit: coordinate c of unit u is at 4 * u + c, so the third
    // coordinate of unit 1 uses plane 6.
    w.line("uniform vec4 uObjectPlane[%d];", 4 * LAYER_UNITS);
    w.line("uniform vec4 uEyePlane[%d];", 4 * LAYER_UNITS);
    if (key.lit) {
        w.line("uniform vec4 uLight[%d];", 6 * LAYER_LIGHTS);
        w.line("uniform vec4 uMaterial[11];");
    }
    w.line("in vec4 aPosition;");
    w.line("in vec4 aColor;");
    w.line("in vec3 aNormal;");
    // Set when a coordinate needs the normal or the reflection vector. The modes that read n, r or
    // sphere must have values below GEN_OBJECT_LINEAR, or main() would use variables it hasn't
    // declared.
    bool anyGen = false;
    for (int u = 0; u < LAYER_UNITS; ++u) {
        if (!unitSamples(key, u)) continue;
        w.line("in vec4 aTexCoord%d;", u);
        w.line("out vec4 vTexCoord%d;", u);
        for (int c = 0; c < 4; ++c)
            anyGen = anyGen || (key.texgen[u][c] != GEN_OFF && key.texgen[u][c] < GEN_OBJECT_LINEAR);
    }
    writeColourVaryings(w, key, "out");
    if (key.fog) w.line("out float vFogDistance;");
    w.line("void main() {");
    w.line("    vec4 eye = uModelview * aPosition;");
    w.line("    gl_Position = uModelviewProjection * aPosition;");
    // A vertex on or next to the eye's own plane (w 0: the skybox's walls
    // reach the camera after a reset) is outside the near plane and clipped
    // away, but SwiftShader (WebGL without a GPU) loses the interpolation
    // across the rest of its triangle, painting it in one texel's colour.
    // Kept a thousandth away from the plane, on its side, the vertex is
    // clipped the same and the rest of the triangle comes out right.
    w.line("    if (abs(gl_Position.w) < 1.0e-3) gl_Position.w = gl_Position.w < 0.0 ? -1.0e-3 : 1.0e-3;");
    // Clamped before interpolation: 2.0 at one vertex and 0.0 at another give 0.5 halfway between
    // them, not 1.0.
    w.line("    vColor = clamp(aColor, 0.0, 1.0);");
    writeLightingText(w, key);
    // The fog's distance as Mesa takes it by default: the eye's depth.
    if (key.fog) w.line("    vFogDistance = abs(eye.z);");
    if (anyGen) {
        w.line("    vec3 n = uNormalMatrix * aNormal;");
        // Normalizing wins when both flags are set. Rescaling divides by one column's length,
        // which is enough for an even scale: a modelview that doubles sizes has an
        // inverse-transpose normal matrix with columns of length 0.5, and dividing by 0.5 restores
        // a unit normal.
        if (key.normalize)
            w.line("    n = normalize(n);");
        else if (key.rescaleNormal)
            w.line("    n /= length(uNormalMatrix[2]);");
        w.line("    vec3 r = reflect(normalize(eye.xyz), n);");
        // A reflection straight along +z, r = (0, 0, 1), gives m = 2 * sqrt(4) = 4 and lands on
        // the centre of the map, (0.5, 0.5).
        w.line("    float m = 2.0 * sqrt(r.x * r.x + r.y * r.y + (r.z + 1.0) * (r.z + 1.0));");
        w.line("    vec2 sphere = r.xy / m + 0.5;");
    }
    for (int u = 0; u < LAYER_UNITS; ++u) {
        if (!unitSamples(key, u)) continue;
        // Starts from the supplied coordinate, so components with generation off keep their own
        // value.
        w.line("    vec4 tc%d = aTexCoord%d;", u, u);
        static const char* const COMPONENT[4] = {"x", "y", "z", "w"};
        for (int c = 0; c < 4; ++c) {
            switch (key.texgen[u][c]) {
                case GEN_OBJECT_LINEAR:
                    w.line("    tc%d.%s = dot(aPosition, uObjectPlane[%d]);", u, COMPONENT[c], 4 * u + c);
                    break;
                case GEN_EYE_LINEAR: w.line("    tc%d.%s = dot(eye, uEyePlane[%d]);", u, COMPONENT[c], 4 * u + c); break;
                case GEN_SPHERE_MAP:
                    // Sphere mapping defines only the first two coordinates, and sphere is a vec2,
                    // so the others keep the supplied value.
                    if (c < 2) w.line("    tc%d.%s = sphere.%s;", u, COMPONENT[c], COMPONENT[c]);
                    break;
                // r and n are vec3 and have no w, so the key may hold this mode and the normal map
                // only for the first three coordinates.
                case GEN_REFLECTION_MAP: w.line("    tc%d.%s = r.%s;", u, COMPONENT[c], COMPONENT[c]); break;
                case GEN_NORMAL_MAP: w.line("    tc%d.%s = n.%s;", u, COMPONENT[c], COMPONENT[c]); break;
                default: break;
            }
        }
        // The texture matrix comes after generation, so it transforms generated coordinates as
        // well as supplied ones.
        w.line("    vTexCoord%d = uTexMatrix[%d] * tc%d;", u, u, u);
    }
    w.line("}");
    return w.finish();
}

namespace {

// Writes one lookup, with the unit's LOD bias when its bit in lodBiased is set, and rearranges the
// channels. The braces keep s local, so further units can declare it again.
void writeFetch(TextWriter& w, const ProgramKey& key, int u, const char* coordinate) {
    const char* value = "";
    char sampled[96];
    if (key.lodBiased & (1u << u))
        std::snprintf(sampled, sizeof sampled, "texture(uTexture%d, %s, uLodBias[%d])", u, coordinate, u);
    else
        std::snprintf(sampled, sizeof sampled, "texture(uTexture%d, %s)", u, coordinate);
    // The one- and two-channel layouts keep their data in red and green and are spread here to
    // what the environments expect. A luminance-alpha texel with r 0.8 and g 0.5 becomes (0.8,
    // 0.8, 0.8, 0.5).
    switch (key.layout[u]) {
        case LAYOUT_ALPHA_R: value = "vec4(0.0, 0.0, 0.0, s.r)"; break;
        case LAYOUT_LUMINANCE_R: value = "vec4(s.rrr, 1.0)"; break;
        case LAYOUT_LUMINANCE_ALPHA_RG: value = "vec4(s.rrr, s.g)"; break;
        case LAYOUT_INTENSITY_R: value = "s.rrrr"; break;
        default: value = "s"; break;
    }
    w.line("    { vec4 s = %s; texel%d = %s; }", sampled, u, value);
}

void writeSampling(TextWriter& w, const ProgramKey& key, int u) {
    const UnitKey& k = key.combiners.units[u];
    // White, so that modulating with this texel leaves the colour as it was.
    if (k.constantTexel) {
        w.line("    texel%d = vec4(1.0);", u);
        return;
    }
    if (!k.perturbed) {
        char coordinate[64];
        // A cube lookup depends only on direction, so dividing by a positive w would change
        // nothing. A 2D lookup is projective and divides per fragment: (2, 4, 0, 2) samples at (1,
        // 2).
        if (isCube(k))
            std::snprintf(coordinate, sizeof coordinate, "vTexCoord%d.xyz", u);
        else
            std::snprintf(coordinate, sizeof coordinate, "vTexCoord%d.xy / vTexCoord%d.w", u, u);
        writeFetch(w, key, u, coordinate);
        return;
    }
    // offset is shared by the whole of main(), so it is reset before this unit's bump
    // contributions are summed.
    w.line("    offset = vec2(0.0);");
    for (int b = 0; b < LAYER_UNITS; ++b) {
        const UnitKey& bump = key.combiners.units[b];
        if (!isBumpUnit(bump) || bump.bumpTarget != u) continue;
        // The 2x2 matrix is packed into one vec4. A bump texel with x 0.5 and y -0.25 and a matrix
        // (0.1, 0, 0, 0.2) move the coordinate by (0.05, -0.05).
        w.line("    offset += vec2(texel%d.x * uBumpMatrix[%d].x + texel%d.y * uBumpMatrix[%d].y, "
               "texel%d.x * uBumpMatrix[%d].z + texel%d.y * uBumpMatrix[%d].w);",
               b, b, b, b, b, b, b, b);
    }
    // The division comes first, so the offset is added in final texture space and isn't scaled by
    // 1/w.
    w.line("    coord = vTexCoord%d / vTexCoord%d.w;", u, u);
    w.line("    coord.xy += offset;");
    writeFetch(w, key, u, isCube(k) ? "coord.xyz" : "coord.xy");
}

// Must cover the arguments writeFunction reads for the same function; one left out would keep a
// stale value from an earlier unit.
int argumentCount(std::uint8_t function) {
    return function == FN_REPLACE ? 1 : function == FN_INTERPOLATE ? 3 : 2;
}

void sourceName(std::uint8_t source, int u, char* out, std::size_t room) {
    switch (source) {
        case SRC_TEXTURE: std::snprintf(out, room, "texel%d", u); break;
        case SRC_CONSTANT: std::snprintf(out, room, "uEnvColor[%d]", u); break;
        case SRC_PRIMARY_COLOR: std::snprintf(out, room, "primary"); break;
        case SRC_PREVIOUS: std::snprintf(out, room, "prev"); break;
        // A numbered source names another unit's texel, SRC_TEXTURE0 + 2 giving texel2. It may be
        // a later unit, because texels are fetched before any environment runs.
        default: std::snprintf(out, room, "texel%d", source - SRC_TEXTURE0); break;
    }
}

// Arguments into arg0..2 (.rgb or .a as `mask` says).
void writeArguments(TextWriter& w, int u, const std::uint8_t* sources, const std::uint8_t* operands, int count,
                    bool alpha) {
    // Colour and alpha arguments share arg0..2 but write separate channels, so the alpha pass
    // doesn't disturb the colour arguments.
    const char* mask = alpha ? "a" : "rgb";
    for (int a = 0; a < count; ++a) {
        char source[32];
        sourceName(sources[a], u, source, sizeof source);
        // For the colour half, an alpha operand is spread over three channels: one minus the alpha
        // of the previous result becomes "arg0.rgb = 1.0 - prev.aaa;". The alpha half reads .a
        // whichever operand is set.
        const char* channel = operands[a] == OP_SRC_COLOR || operands[a] == OP_ONE_MINUS_SRC_COLOR
                                  ? (alpha ? "a" : "rgb")
                                  : (alpha ? "a" : "aaa");
        bool invert = operands[a] == OP_ONE_MINUS_SRC_COLOR || operands[a] == OP_ONE_MINUS_SRC_ALPHA;
        if (invert)
            w.line("    arg%d.%s = 1.0 - %s.%s;", a, mask, source, channel);
        else
            w.line("    arg%d.%s = %s.%s;", a, mask, source, channel);
    }
}

// The mask selects the half being written: rgb, a, or rgba when a dot product fills both.
void writeFunction(TextWriter& w, std::uint8_t function, const char* mask) {
    switch (function) {
        case FN_REPLACE: w.line("    combined.%s = arg0.%s;", mask, mask); break;
        case FN_MODULATE: w.line("    combined.%s = arg0.%s * arg1.%s;", mask, mask, mask); break;
        case FN_ADD: w.line("    combined.%s = arg0.%s + arg1.%s;", mask, mask, mask); break;
        case FN_ADD_SIGNED: w.line("    combined.%s = arg0.%s + arg1.%s - 0.5;", mask, mask, mask); break;
        case FN_INTERPOLATE:
            // mix() weights its second argument by the third, so arg1 comes first: arg0 = 1, arg1
            // = 0 and arg2 = 0.25 give 0.25, that is arg0 * arg2 + arg1 * (1 - arg2).
            w.line("    combined.%s = mix(arg1.%s, arg0.%s, arg2.%s);", mask, mask, mask, mask);
            break;
        case FN_SUBTRACT: w.line("    combined.%s = arg0.%s - arg1.%s;", mask, mask, mask); break;
        case FN_DOT3_RGB:
        case FN_DOT3_RGBA:
            // Inputs hold signed vectors with 0.5 as zero. (0.5, 0.5, 1.0) dotted with itself
            // gives 4 * 0.25 = 1. The vec4 spreads the scalar so that either mask can pick from
            // it.
            w.line("    combined.%s = vec4(4.0 * dot(arg0.rgb - 0.5, arg1.rgb - 0.5)).%s;", mask, mask);
            break;
    }
}

float scaleValue(std::uint8_t scale) { return scale == SCALE_4 ? 4.0f : scale == SCALE_2 ? 2.0f : 1.0f; }

void writeCombine(TextWriter& w, const UnitKey& k, int u) {
    // The RGBA dot product also supplies alpha, so the alpha function and its arguments are left
    // out.
    const bool dot3rgba = k.rgbFunction == FN_DOT3_RGBA;
    writeArguments(w, u, k.rgbSource, k.rgbOperand, argumentCount(k.rgbFunction), false);
    if (!dot3rgba) writeArguments(w, u, k.alphaSource, k.alphaOperand, argumentCount(k.alphaFunction), true);
    writeFunction(w, k.rgbFunction, dot3rgba ? "rgba" : "rgb");
    if (!dot3rgba) writeFunction(w, k.alphaFunction, "a");
    // The scale applies before the clamp: 0.6 with a scale of 2 becomes 1.2 and is stored as 1.0.
    const float rgb = scaleValue(k.rgbScale);
    const float alpha = scaleValue(k.alphaScale);
    if (rgb == 1.0f && alpha == 1.0f)
        w.line("    prev = clamp(combined, 0.0, 1.0);");
    else
        w.line("    prev = clamp(combined * vec4(%.1f, %.1f, %.1f, %.1f), 0.0, 1.0);", rgb, rgb, rgb, alpha);
}

// The older environment modes, by what the texture holds.
void writeLegacy(TextWriter& w, const UnitKey& k, std::uint8_t layout, int u) {
    // Intensity counts as having both colour and alpha; only the alpha-only format lacks colour,
    // and only the colour format lacks alpha.
    const bool hasColor = k.format != FORMAT_ALPHA;
    const bool hasAlpha = k.format != FORMAT_COLOR;
    const bool intensity = k.format == FORMAT_INTENSITY;
    auto keepColor = [&] { w.line("    combined.rgb = prev.rgb;"); };
    // With the luminance layout the texel's alpha is 1.0, so this product keeps the previous
    // alpha.
    auto modulateAlpha = [&] { w.line("    combined.a = prev.a * texel%d.a;", u); };
    switch (k.mode) {
        case MODE_REPLACE:
            if (hasColor) w.line("    combined.rgb = texel%d.rgb;", u);
            else keepColor();
            if (hasAlpha) w.line("    combined.a = texel%d.a;", u);
            else w.line("    combined.a = prev.a;");
            break;
        case MODE_MODULATE:
            if (hasColor) w.line("    combined.rgb = prev.rgb * texel%d.rgb;", u);
            else keepColor();
            modulateAlpha();
            break;
        case MODE_DECAL:
            // Undefined for the formats without colour channels of their own;
            // fixed pipelines pass the previous colour on, as here.
            if (layout != LAYOUT_RGBA) {
                w.line("    combined = prev;");
                break;
            }
            w.line("    combined.rgb = mix(prev.rgb, texel%d.rgb, texel%d.a);", u, u);
            w.line("    combined.a = prev.a;");
            break;
        case MODE_BLEND:
            // The texel is the weight, channel by channel: previous 0.8, environment 0.2 and texel
            // 0.5 give 0.5.
            if (hasColor) w.line("    combined.rgb = mix(prev.rgb, uEnvColor[%d].rgb, texel%d.rgb);", u, u);
            else keepColor();
            if (intensity) w.line("    combined.a = mix(prev.a, uEnvColor[%d].a, texel%d.a);", u, u);
            else modulateAlpha();
            break;
        default:  // MODE_ADD
            if (hasColor) w.line("    combined.rgb = prev.rgb + texel%d.rgb;", u);
            else keepColor();
            // Only intensity adds in alpha; the other formats multiply there even though their
            // colours are added.
            if (intensity) w.line("    combined.a = prev.a + texel%d.a;", u);
            else modulateAlpha();
            break;
    }
    w.line("    prev = clamp(combined, 0.0, 1.0);");
}

}  // namespace

// The text of main() runs in three steps: declare a texel for each unit, fetch them, then apply
// the environments. Keeping the fetches ahead of the environments is what lets one unit read
// another's texel.
std::size_t writeFragmentShader(const ProgramKey& key, ShaderDialect dialect, char* out, std::size_t room) {
    TextWriter w(out, room);
    writeHeader(w, dialect);
    w.line("uniform vec4 uEnvColor[%d];", LAYER_UNITS);
    w.line("uniform vec4 uBumpMatrix[%d];", LAYER_UNITS);
    w.line("uniform vec4 uLodBias;");
    writeColourVaryings(w, key, "in");
    if (key.fog) w.line("in float vFogDistance;");
    for (int u = 0; u < LAYER_UNITS; ++u) {
        if (!unitSamples(key, u)) continue;
        w.line("in vec4 vTexCoord%d;", u);
        w.line("uniform %s uTexture%d;", isCube(key.combiners.units[u]) ? "samplerCube" : "sampler2D", u);
    }
    w.line("out vec4 fragColor;");
    w.line("void main() {");
    // vBackColor is declared only when the key is both lit and two-sided, so the test here has to
    // be the same.
    if (key.lit && key.twoSide)
        w.line("    vec4 primary = gl_FrontFacing ? vColor : vBackColor;");
    else
        w.line("    vec4 primary = vColor;");
    // With no unit enabled, the primary colour passes straight through to the output.
    w.line("    vec4 prev = primary;");
    w.line("    vec4 combined = vec4(0.0), arg0 = vec4(0.0), arg1 = vec4(0.0), arg2 = vec4(0.0), coord;");
    w.line("    vec2 offset;");
    // A unit's texel another unit reads where the unit is off: undefined in
    // GL; black here.
    for (int u = 0; u < LAYER_UNITS; ++u)
        w.line(unitEnabled(key, u) ? "    vec4 texel%d;" : "    vec4 texel%d = vec4(0.0, 0.0, 0.0, 1.0);", u);
    // Bump units first: their texels move the coordinates of other units.
    for (int u = 0; u < LAYER_UNITS; ++u)
        if (unitEnabled(key, u) && isBumpUnit(key.combiners.units[u])) writeSampling(w, key, u);
    // Runs as a second pass because a unit's offset may come from a bump unit with a higher
    // number.
    for (int u = 0; u < LAYER_UNITS; ++u)
        if (unitEnabled(key, u) && !isBumpUnit(key.combiners.units[u])) writeSampling(w, key, u);
    for (int u = 0; u < LAYER_UNITS; ++u) {
        const UnitKey& k = key.combiners.units[u];
        // Off units and bump units leave prev untouched, so the next unit sees the colour from
        // before them.
        if (!unitEnabled(key, u) || isBumpUnit(k)) continue;
        if (k.mode == MODE_COMBINE)
            writeCombine(w, k, u);
        else
            writeLegacy(w, k, key.layout[u], u);
    }
    if (key.lit && key.separateSpecular) {
        // The specular part is added after texturing.
        w.line("    vec3 specular = %s;", key.twoSide ? "gl_FrontFacing ? vSpecular : vBackSpecular" : "vSpecular");
        w.line("    prev.rgb = clamp(prev.rgb + specular, 0.0, 1.0);");
    }
    // GL's initial fog: GL_EXP, density 1, colour (0, 0, 0, 0).
    if (key.fog) w.line("    prev.rgb *= clamp(exp(-vFogDistance), 0.0, 1.0);");
    w.line("    fragColor = prev;");
    w.line("}");
    return w.finish();
}

}  // namespace shaderlayer
