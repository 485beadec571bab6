// Lighting: the light, material and light-model calls, the key and
// uniforms of the state, and the vertex shader's lighting.
#define EMBM_GL_NO_MACROS
#include "platform/gl/shader_layer_lighting.h"

#include <cmath>
#include <cstring>

#include "platform/gl/shader_layer_context.h"

namespace shaderlayer {

namespace {

// uLight[6 i + k]: ambient, diffuse, specular, eye position, spot direction
// (eye space) with the cosine of the cut-off, attenuation (constant, linear,
// quadratic) with the spot exponent.
constexpr int LIGHT_VECTORS = 6;
// uMaterial: five vectors a side (ambient, diffuse, specular, emission,
// shininess), front then back, and the light model's ambient.
constexpr int MATERIAL_VECTORS = 11;

// The vectors are stored in the layout of the uniform arrays, so sendLightingUniforms() can pass
// them to GL without repacking.
struct Lighting {
    float light[LAYER_LIGHTS * LIGHT_VECTORS][4];
    // In degrees, beside the cosine in the light's fifth vector: lightingKey() needs an exact test
    // for 180, which means no spot.
    float spotCutoff[LAYER_LIGHTS];
    float material[MATERIAL_VECTORS][4];
    bool localViewer, twoSide, separateSpecular;
    // Bumped by changed(); a program holding the same number already has these uniforms.
    std::uint32_t serial;
};
Lighting lit;

void set4(float* out, float a, float b, float c, float d) {
    out[0] = a;
    out[1] = b;
    out[2] = c;
    out[3] = d;
}

void initialState() {
    std::memset(&lit, 0, sizeof lit);
    for (int i = 0; i < LAYER_LIGHTS; ++i) {
        float(*l)[4] = &lit.light[LIGHT_VECTORS * i];
        set4(l[0], 0, 0, 0, 1);
        const float on = i == 0 ? 1.0f : 0.0f;  // GL_LIGHT0 is white, the others black
        set4(l[1], on, on, on, 1);
        set4(l[2], on, on, on, 1);
        // With w = 0 this is a direction, towards +z in eye space.
        set4(l[3], 0, 0, 1, 0);
        set4(l[4], 0, 0, -1, -1);  // a cut-off of 180: no spot
        // Constant attenuation 1 and the rest 0 give a factor of 1 at every distance; the last 0
        // is the spot exponent.
        set4(l[5], 1, 0, 0, 0);
        lit.spotCutoff[i] = 180.0f;
    }
    for (int side = 0; side < 2; ++side) {
        float(*m)[4] = &lit.material[5 * side];
        set4(m[0], 0.2f, 0.2f, 0.2f, 1);
        set4(m[1], 0.8f, 0.8f, 0.8f, 1);
        set4(m[2], 0, 0, 0, 1);
        set4(m[3], 0, 0, 0, 1);
        set4(m[4], 0, 0, 0, 0);
    }
    set4(lit.material[10], 0.2f, 0.2f, 0.2f, 1);
    lit.serial = 1;
}

// Every setter ends here once a value is stored. Pass true when the value can alter the key and so
// the generated shader text, false when a new uniform is enough; a wrong false would leave draws
// on a program written for the old state.
void changed(bool keyChanged) {
    ++lit.serial;
    if (keyChanged) layer.keyDirty = true;
}

// A point times the modelview, a direction times its upper 3 x 3.
void toEye(const float* in, float* out, bool point) {
    // The matrix is column-major, with the translation in m[12] to m[14]. It is read at the time
    // of the call, so later modelview changes do not move a light already set.
    const float* m = layer.matrices.modelview().m;
    for (int r = 0; r < 4; ++r) {
        out[r] = m[r] * in[0] + m[4 + r] * in[1] + m[8 + r] * in[2] + (point ? m[12 + r] * in[3] : 0.0f);
    }
}

void EMBM_GLAPI layerLightfv(GLenum light, GLenum pname, const GLfloat* params) {
    // GL_LIGHT2 gives i = 2, whose vectors start at row 12. Values below GL_LIGHT0 turn negative
    // and are refused.
    const int i = static_cast<int>(light) - GL_LIGHT0;
    if (i < 0 || i >= LAYER_LIGHTS) return recordError(GL_INVALID_ENUM);
    if (!params) return;
    float(*l)[4] = &lit.light[LIGHT_VECTORS * i];
    switch (pname) {
        case GL_AMBIENT: std::memcpy(l[0], params, 4 * sizeof(float)); return changed(false);
        case GL_DIFFUSE: std::memcpy(l[1], params, 4 * sizeof(float)); return changed(false);
        case GL_SPECULAR: std::memcpy(l[2], params, 4 * sizeof(float)); return changed(false);
        // The key depends on w, which tells a positional light from a directional one, so a move
        // may need another program.
        case GL_POSITION: toEye(params, l[3], true); return changed(true);
        case GL_SPOT_DIRECTION: {
            const float d[4] = {params[0], params[1], params[2], 0};
            float eye[4];
            toEye(d, eye, false);
            // Only three components are copied, since the fourth holds the cosine of the cut-off.
            l[4][0] = eye[0];
            l[4][1] = eye[1];
            l[4][2] = eye[2];
            return changed(false);
        }
        case GL_SPOT_EXPONENT:
            if (params[0] < 0 || params[0] > 128) return recordError(GL_INVALID_VALUE);
            l[5][3] = params[0];
            return changed(false);
        case GL_SPOT_CUTOFF:
            // 0 to 90 degrees, or exactly 180; values between are errors.
            if ((params[0] < 0 || params[0] > 90) && params[0] != 180) return recordError(GL_INVALID_VALUE);
            lit.spotCutoff[i] = params[0];
            // 60 degrees stores 0.5. The 180 case is written as -1 directly, without cosine
            // rounding.
            l[4][3] = params[0] == 180 ? -1.0f : std::cos(params[0] * 3.14159265358979f / 180.0f);
            return changed(true);
        case GL_CONSTANT_ATTENUATION:
        case GL_LINEAR_ATTENUATION:
        case GL_QUADRATIC_ATTENUATION:
            if (params[0] < 0) return recordError(GL_INVALID_VALUE);
            // The three enums are consecutive, so the difference is 0, 1 or 2: the x, y or z that
            // the shader multiplies by 1, dist and dist squared.
            l[5][pname - GL_CONSTANT_ATTENUATION] = params[0];
            return changed(false);
    }
    recordError(GL_INVALID_ENUM);
}

void EMBM_GLAPI layerMaterialfv(GLenum face, GLenum pname, const GLfloat* params) {
    if (face != GL_FRONT && face != GL_BACK && face != GL_FRONT_AND_BACK) return recordError(GL_INVALID_ENUM);
    if (!params) return;
    // `first` is the row within a side and `count` the number of rows written from the same four
    // values.
    int first = -1, count = 1;
    switch (pname) {
        case GL_AMBIENT: first = 0; break;
        case GL_DIFFUSE: first = 1; break;
        case GL_AMBIENT_AND_DIFFUSE: first = 0; count = 2; break;
        case GL_SPECULAR: first = 2; break;
        case GL_EMISSION: first = 3; break;
        case GL_SHININESS:
            if (params[0] < 0 || params[0] > 128) return recordError(GL_INVALID_VALUE);
            first = 4;
            break;
        default: return recordError(GL_INVALID_ENUM);
    }
    for (int side = 0; side < 2; ++side) {
        if ((side == 0 && face == GL_BACK) || (side == 1 && face == GL_FRONT)) continue;
        for (int k = 0; k < count; ++k) {
            // GL_SPECULAR for the back lands in row 5 + 2 = 7.
            float* m = lit.material[5 * side + first + k];
            // Shininess is a single number; copying four would read past the caller's value.
            if (pname == GL_SHININESS)
                m[0] = params[0];
            else
                std::memcpy(m, params, 4 * sizeof(float));
        }
    }
    changed(false);
}

void EMBM_GLAPI layerLightModelfv(GLenum pname, const GLfloat* params) {
    if (!params) return;
    switch (pname) {
        case GL_LIGHT_MODEL_AMBIENT: std::memcpy(lit.material[10], params, 4 * sizeof(float)); return changed(false);
        case GL_LIGHT_MODEL_LOCAL_VIEWER: lit.localViewer = params[0] != 0; return changed(true);
        case GL_LIGHT_MODEL_TWO_SIDE: lit.twoSide = params[0] != 0; return changed(true);
        case GL_LIGHT_MODEL_COLOR_CONTROL: {
            // The enum arrives as a float, which holds integers of this size exactly.
            const GLenum v = static_cast<GLenum>(params[0]);
            if (v != GL_SINGLE_COLOR && v != GL_SEPARATE_SPECULAR_COLOR) return recordError(GL_INVALID_ENUM);
            lit.separateSpecular = v == GL_SEPARATE_SPECULAR_COLOR;
            return changed(true);
        }
    }
    recordError(GL_INVALID_ENUM);
}

}  // namespace

void takeColourIntoMaterial() {
    for (int side = 0; side < 2; ++side) {
        // While colour material is on, the shader takes ambient and diffuse from the vertex colour
        // and rows 0, 1, 5 and 6 go unread, so they are brought up to date here.
        std::memcpy(lit.material[5 * side], layer.color, 4 * sizeof(float));
        std::memcpy(lit.material[5 * side + 1], layer.color, 4 * sizeof(float));
    }
    changed(false);
}

// Expects a zeroed key. With lights 0 and 2 on and only light 2 positional, `lights` becomes 5 and
// `positionalLights` 4.
void lightingKey(ProgramKey& key) {
    if (!layer.lighting) return;
    key.lit = 1;
    for (int i = 0; i < LAYER_LIGHTS; ++i) {
        if (!layer.lights[i]) continue;
        const std::uint8_t bit = static_cast<std::uint8_t>(1u << i);
        key.lights |= bit;
        if (lit.light[LIGHT_VECTORS * i + 3][3] != 0.0f) key.positionalLights |= bit;
        if (lit.spotCutoff[i] != 180.0f) key.spotLights |= bit;
    }
    key.colorMaterial = layer.colorMaterial ? 1 : 0;
    key.twoSide = lit.twoSide ? 1 : 0;
    key.localViewer = lit.localViewer ? 1 : 0;
    key.separateSpecular = lit.separateSpecular ? 1 : 0;
}

void sendLightingUniforms(Program& p) {
    // The serial is kept per program, so one that sat idle through several changes catches up with
    // a single send.
    if (p.lightSerial == lit.serial) return;
    if (p.lights >= 0) glDriver.glUniform4fv(p.lights, LAYER_LIGHTS * LIGHT_VECTORS, &lit.light[0][0]);
    if (p.material >= 0) glDriver.glUniform4fv(p.material, MATERIAL_VECTORS, &lit.material[0][0]);
    p.lightSerial = lit.serial;
}

void writeLightingText(ProgramTextWriter& w, const ProgramKey& key) {
    if (!key.lit) return;
    w.line("    vec3 ln = uNormalMatrix * aNormal;");
    // Rescaling divides by the length of one column, enough when the matrix scales evenly, as all
    // columns then have the same length. Normalizing handles uneven scales too.
    if (key.normalize)
        w.line("    ln = normalize(ln);");
    else if (key.rescaleNormal)
        w.line("    ln /= length(uNormalMatrix[2]);");
    w.line("    vec4 cm = clamp(aColor, 0.0, 1.0);");
    // The viewer sits at the origin of eye space, so the way to it is the negated position.
    if (key.localViewer) w.line("    vec3 toViewer = normalize(-eye.xyz);");
    // Each side, and each light within it, gets its own braces in the shader, so names such as
    // `n`, `sum` and `vp` can be declared again.
    for (int side = 0; side < (key.twoSide ? 2 : 1); ++side) {
        const int m = 5 * side;
        w.line("    {");
        w.line("        vec3 n = %sln;", side ? "-" : "");
        if (key.colorMaterial)
            w.line("        vec4 ambient = cm, diffuse = cm;");
        else
            w.line("        vec4 ambient = uMaterial[%d], diffuse = uMaterial[%d];", m, m + 1);
        // Light-independent part: emission plus ambient times the light model's ambient. Specular
        // is summed apart so that it can go out separately.
        w.line("        vec3 sum = uMaterial[%d].rgb + ambient.rgb * uMaterial[10].rgb, specular = vec3(0.0);", m + 3);
        for (int i = 0; i < LAYER_LIGHTS; ++i) {
            if (!(key.lights & (1u << i))) continue;
            const int l = LIGHT_VECTORS * i;
            w.line("        {");
            if (key.positionalLights & (1u << i)) {
                // Both points are divided by w before subtracting. With attenuation (0, 0, 1) and
                // a distance of 2, f becomes 0.25.
                w.line("            vec3 d = uLight[%d].xyz / uLight[%d].w - eye.xyz / eye.w;", l + 3, l + 3);
                w.line("            float dist = length(d);");
                w.line("            vec3 vp = d / dist;");
                w.line("            float f = 1.0 / (uLight[%d].x + uLight[%d].y * dist + uLight[%d].z * dist * dist);",
                       l + 5, l + 5, l + 5);
            } else {
                w.line("            vec3 vp = normalize(uLight[%d].xyz);", l + 3);
                w.line("            float f = 1.0;");
            }
            if (key.spotLights & (1u << i)) {
                w.line("            float sd = dot(-vp, normalize(uLight[%d].xyz));", l + 4);
                // Outside the cone the light gives nothing, ambient included. With a cut-off of 60
                // degrees, exponent 2 and sd = 0.8, the test 0.8 >= 0.5 passes and f is scaled by
                // 0.64. Exponent 0 is handled apart because GLSL leaves pow(0, 0) undefined.
                w.line("            f *= sd >= uLight[%d].w ? (uLight[%d].w == 0.0 ? 1.0 : pow(max(sd, 0.0), uLight[%d].w)) : 0.0;",
                       l + 4, l + 5, l + 5);
            }
            w.line("            float nl = dot(n, vp);");
            // Ambient is added even when the surface faces away; only the diffuse term depends on
            // nl.
            w.line("            sum += f * (ambient.rgb * uLight[%d].rgb + max(nl, 0.0) * diffuse.rgb * uLight[%d].rgb);", l,
                   l + 1);
            // A surface turned away from the light gets no highlight, even where the half vector
            // would give one.
            w.line("            if (nl > 0.0) {");
            // Without a local viewer the eye is taken as infinitely far along +z, the same
            // direction for every vertex.
            w.line("                vec3 h = normalize(vp + %s);", key.localViewer ? "toViewer" : "vec3(0.0, 0.0, 1.0)");
            w.line("                float nh = max(dot(n, h), 0.0);");
            w.line("                float s = uMaterial[%d].x == 0.0 ? 1.0 : pow(nh, uMaterial[%d].x);", m + 4, m + 4);
            w.line("                specular += f * s * uMaterial[%d].rgb * uLight[%d].rgb;", m + 2, l + 2);
            w.line("            }");
            w.line("        }");
        }
        const char* colour = side ? "vBackColor" : "vColor";
        // Separate specular has its own output and its own clamp. Otherwise it joins the sum
        // before the clamp, so a bright sum can swallow it. Alpha is the diffuse alpha in both
        // cases.
        if (key.separateSpecular) {
            w.line("        %s = clamp(vec4(sum, diffuse.a), 0.0, 1.0);", colour);
            w.line("        %s = clamp(specular, 0.0, 1.0);", side ? "vBackSpecular" : "vSpecular");
        } else {
            w.line("        %s = clamp(vec4(sum + specular, diffuse.a), 0.0, 1.0);", colour);
        }
        w.line("    }");
    }
}

void installLightingEntries() {
    // The defaults must be in place before the entries can be called, since those overwrite single
    // values.
    initialState();
    glTable.glLightfv = &layerLightfv;
    glTable.glMaterialfv = &layerMaterialfv;
    glTable.glLightModelfv = &layerLightModelfv;
}

}  // namespace shaderlayer
