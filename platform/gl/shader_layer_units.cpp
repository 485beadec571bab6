// The shader layer's texture units: the active unit, texture enables and
// bindings, texture environments and combiners, texgen, the
// GL_ATI_envmap_bumpmap parameters, and the other enables the layer keeps.
#define EMBM_GL_NO_MACROS
#include <cstring>

#include "platform/gl/shader_layer_complaints.h"
#include "platform/gl/shader_layer_context.h"
#include "platform/gl/shader_layer_lighting.h"

using namespace texenv;

namespace shaderlayer {

namespace {

// Null when the active unit is one the driver has but the layer keeps no state for:
// layerActiveTexture accepts an index up to driverUnits, which may exceed LAYER_UNITS. Test the
// result, or the index itself, before touching a per-unit array.
UnitState* activeUnitState() { return layer.activeUnit < LAYER_UNITS ? &layer.units[layer.activeUnit] : nullptr; }

// For changes that can alter which program a draw needs. Plain values such as the environment
// colour, the planes and the bump matrix count up a serial instead and leave the key alone.
void stateChanged() { layer.keyDirty = true; }

// --- enables ---------------------------------------------------------------

bool* textureFlag(UnitState& unit, GLenum cap) {
    // A pointer is returned rather than a value so that one lookup serves setCap's writing,
    // layerIsEnabled's reading and isFixedOnlyCap's question whether the capability is a texture
    // target at all.
    switch (cap) {
        case GL_TEXTURE_1D: return &unit.enabled1D;
        case GL_TEXTURE_2D: return &unit.enabled2D;
        case GL_TEXTURE_3D: return &unit.enabled3D;
        case GL_TEXTURE_CUBE_MAP: return &unit.enabledCube;
    }
    return nullptr;
}

// The order S, T, R, Q is the same as in setTexGen, so texgenEnabled[u][i] and texgenMode[u][i]
// speak of the same coordinate. Change both or neither.
int texgenIndex(GLenum cap) {
    switch (cap) {
        case GL_TEXTURE_GEN_S: return 0;
        case GL_TEXTURE_GEN_T: return 1;
        case GL_TEXTURE_GEN_R: return 2;
        case GL_TEXTURE_GEN_Q: return 3;
    }
    return -1;
}

// The layer's own flag for a capability the driver does not have, or null.
bool* keptFlag(GLenum cap) {
    // Texture and texgen capabilities belong to the active unit. On a unit past LAYER_UNITS this
    // block is skipped, the switch below does not know them either, and the result is null;
    // isFixedOnlyCap then keeps them from the driver.
    if (UnitState* unit = activeUnitState()) {
        if (bool* flag = textureFlag(*unit, cap)) return flag;
        int gen = texgenIndex(cap);
        if (gen >= 0) return &layer.texgenEnabled[layer.activeUnit][gen];
    }
    switch (cap) {
        case GL_LIGHTING: return &layer.lighting;
        case GL_NORMALIZE: return &layer.normalize;
        case GL_RESCALE_NORMAL: return &layer.rescaleNormal;
        case GL_COLOR_MATERIAL: return &layer.colorMaterial;
        case GL_ALPHA_TEST: return &layer.alphaTest;
        case GL_FOG: return &layer.fog;
        case GL_COLOR_SUM: return &layer.colorSum;  // the secondary colour is black: the sum changes nothing
    }
    // The light enums are consecutive, so GL_LIGHT0 + 3 lands on lights[3]; GL_LIGHT0 + 8 and
    // above fall through to null.
    if (cap >= GL_LIGHT0 && cap < GL_LIGHT0 + 8) return &layer.lights[cap - GL_LIGHT0];
    return nullptr;
}

bool isFixedOnlyCap(GLenum cap) {
    // Unit 0 is only a sample here: the question is whether textureFlag knows the capability, and
    // the flag behind the pointer is neither read nor written. That makes the answer independent
    // of the active unit.
    return textureFlag(layer.units[0], cap) || texgenIndex(cap) >= 0 || cap == GL_POINT_SMOOTH ||
           cap == GL_LINE_STIPPLE || cap == GL_POLYGON_STIPPLE || cap == GL_COLOR_SUM;
}

// 1-D and 3-D textures, stipples and smooth points are not
// drawn: enabling them is refused as a context without them refuses it, and
// said once, so that nothing is drawn otherwise than the program believes.
// (Lighting and fog are drawn.)
bool refusedCap(GLenum cap) {
    if (cap == GL_TEXTURE_1D || cap == GL_TEXTURE_3D) {
        complainOnce(Complaint::Texture1D3D,
                     "1-D and 3-D textures are not drawn; glEnable refused with GL_INVALID_ENUM, the unit stays as it was");
        return true;
    }
    if (cap == GL_POINT_SMOOTH || cap == GL_LINE_STIPPLE || cap == GL_POLYGON_STIPPLE) {
        complainOnce(Complaint::Stipple,
                     "stipples and smooth points are not drawn; glEnable refused with GL_INVALID_ENUM");
        return true;
    }
    return false;
}

void setCap(GLenum cap, bool on) {
    // Only switching on is refused. A glDisable of the same capability goes on without an error:
    // GL_TEXTURE_3D reaches its kept flag, and GL_LINE_STIPPLE has none and ends at
    // isFixedOnlyCap. The test must come before keptFlag, which would otherwise hand out the 1-D
    // and 3-D flags to be set.
    if (on && refusedCap(cap)) return recordError(GL_INVALID_ENUM);
    if (bool* flag = keptFlag(cap)) {
        // Repeating an enable that already holds leaves the key clean, so redundant calls do not
        // cause the state to be examined again.
        if (*flag != on) {
            *flag = on;
            stateChanged();
            // GL has the material take the current colour as soon as colour material is enabled,
            // not at the next colour call. The flag is already written at this point, and the call
            // is made when it goes off as well as on.
            if (cap == GL_COLOR_MATERIAL) takeColourIntoMaterial();
        }
        return;
    }
    if (isFixedOnlyCap(cap)) return;  // a texture cap of a unit past the layer's: no effect
    if (on)
        glDriver.glEnable(cap);
    else
        glDriver.glDisable(cap);
}

void EMBM_GLAPI layerEnable(GLenum cap) { setCap(cap, true); }
void EMBM_GLAPI layerDisable(GLenum cap) { setCap(cap, false); }

GLboolean EMBM_GLAPI layerIsEnabled(GLenum cap) {
    // The kept flag is the only record of these capabilities, since setCap returns before the
    // driver for them; asking the driver would not give the program's setting.
    if (bool* flag = keptFlag(cap)) return *flag ? GL_TRUE : GL_FALSE;
    if (isFixedOnlyCap(cap)) return GL_FALSE;
    return glDriver.glIsEnabled(cap);
}

// --- units and bindings ------------------------------------------------------

void EMBM_GLAPI layerActiveTexture(GLenum unit) {
    // An enum below GL_TEXTURE0 gives a negative index, so the range test below catches it as well
    // as one that is too high.
    const GLint index = static_cast<GLint>(unit) - GL_TEXTURE0;
    if (index < 0 || index >= layer.driverUnits) {
        recordError(GL_INVALID_ENUM);
        return;
    }
    // The driver's active unit and layer.activeUnit have to move together, because
    // layerBindTexture sends the bind to the driver's unit and records it under the layer's. An
    // index refused above changes neither.
    glDriver.glActiveTexture(unit);
    layer.activeUnit = index;
    layer.matrices.setActiveUnit(index < LAYER_UNITS ? index : 0);
}

void EMBM_GLAPI layerClientActiveTexture(GLenum unit) {
    const GLint index = static_cast<GLint>(unit) - GL_TEXTURE0;
    // The client unit is bounded by LAYER_UNITS and not by the driver's count, and the driver is
    // not told of it: it is state of the layer alone.
    if (index < 0 || index >= LAYER_UNITS) {
        recordError(GL_INVALID_ENUM);
        return;
    }
    layer.clientUnit = index;
}

void EMBM_GLAPI layerBindTexture(GLenum target, GLuint texture) {
    // The driver gets the bind whatever the unit or target; what follows only mirrors the 2-D and
    // cube names for the layer's own units.
    glDriver.glBindTexture(target, texture);
    if (layer.activeUnit >= LAYER_UNITS) return;
    GLuint* bound = target == GL_TEXTURE_2D         ? &layer.bound2D[layer.activeUnit]
                    : target == GL_TEXTURE_CUBE_MAP ? &layer.boundCube[layer.activeUnit]
                                                    : nullptr;
    // Another texture may have another format and so need another program, which is why a changed
    // name dirties the key. Binding the same name again does not.
    if (bound && *bound != texture) {
        *bound = texture;
        stateChanged();
    }
}

void EMBM_GLAPI layerDeleteTextures(GLsizei n, const GLuint* textures) {
    glDriver.glDeleteTextures(n, textures);
    if (!textures) return;
    for (GLsizei i = 0; i < n; ++i) {
        if (textures[i] == 0) continue;  // GL ignores the default texture's name
        forgetTexture(textures[i]);
        for (int u = 0; u < LAYER_UNITS; ++u) {
            // GL puts binding 0 in place of a deleted texture on the units that held it. The
            // mirror has to follow, or a later texture given the same name would compare equal in
            // layerBindTexture and the key would stay clean.
            if (layer.bound2D[u] == textures[i]) layer.bound2D[u] = 0;
            if (layer.boundCube[u] == textures[i]) layer.boundCube[u] = 0;
        }
    }
    stateChanged();
}

// --- texture environment ---------------------------------------------------

// The combine sources the layer takes: the stand-in's and GL_TEXTUREn of
// the units the driver has.
bool layerSourceFromGL(GLenum value, Source& out) {
    // Both limits apply: on a driver with two units GL_TEXTURE2 is not taken here and goes on to
    // sourceFromGL. Adding the index to SRC_TEXTURE0 relies on the texture sources being
    // consecutive in Source.
    const GLint unit = static_cast<GLint>(value) - GL_TEXTURE0;
    if (unit >= 0 && unit < LAYER_UNITS && unit < layer.driverUnits) {
        out = static_cast<Source>(SRC_TEXTURE0 + unit);
        return true;
    }
    return sourceFromGL(value, out);
}

// The one parameter arrives in two forms, as an enum for names and as a float for the scales, so
// the integer and float entry points can share this switch.
void takeTexEnv(GLenum pname, GLenum asEnum, GLfloat asFloat) {
    UnitState* unit = activeUnitState();
    if (!unit) return;
    // A copy taken before the switch lets a single comparison at the end decide whether the key is
    // dirty, so the cases need no change test of their own.
    const UnitState before = *unit;
    bool known = true;
    switch (pname) {
        case GL_TEXTURE_ENV_MODE: known = modeFromGL(asEnum, unit->mode); break;
        case GL_COMBINE_RGB: known = rgbFunctionFromGL(asEnum, unit->rgbFunction); break;
        case GL_COMBINE_ALPHA: known = alphaFunctionFromGL(asEnum, unit->alphaFunction); break;
        case GL_SOURCE0_RGB:
        case GL_SOURCE1_RGB:
        // The three source enums are consecutive, so the difference is the argument's index:
        // GL_SOURCE2_RGB minus GL_SOURCE0_RGB is 2. The alpha sources and the operands are indexed
        // the same way.
        case GL_SOURCE2_RGB: known = layerSourceFromGL(asEnum, unit->rgbSource[pname - GL_SOURCE0_RGB]); break;
        case GL_SOURCE0_ALPHA:
        case GL_SOURCE1_ALPHA:
        case GL_SOURCE2_ALPHA: known = layerSourceFromGL(asEnum, unit->alphaSource[pname - GL_SOURCE0_ALPHA]); break;
        case GL_OPERAND0_RGB:
        case GL_OPERAND1_RGB:
        case GL_OPERAND2_RGB: known = rgbOperandFromGL(asEnum, unit->rgbOperand[pname - GL_OPERAND0_RGB]); break;
        case GL_OPERAND0_ALPHA:
        case GL_OPERAND1_ALPHA:
        case GL_OPERAND2_ALPHA:
            known = alphaOperandFromGL(asEnum, unit->alphaOperand[pname - GL_OPERAND0_ALPHA]);
            break;
        case GL_RGB_SCALE: known = scaleFromGL(asFloat, unit->rgbScale); break;
        case GL_ALPHA_SCALE: known = scaleFromGL(asFloat, unit->alphaScale); break;
        // The target is kept as a unit number, GL_TEXTURE1 as 1, and texEnvValue adds GL_TEXTURE0
        // back. The range is checked before the narrowing to eight bits, and a refused value
        // leaves the old target in place.
        case GL_BUMP_TARGET_ATI: {
            GLint target = static_cast<GLint>(asEnum) - GL_TEXTURE0;
            known = target >= 0 && target < LAYER_UNITS;
            if (known) unit->bumpTarget = static_cast<std::uint8_t>(target);
            break;
        }
        default: known = false; break;
    }
    if (!known) recordError(GL_INVALID_ENUM);
    if (std::memcmp(&before, unit, sizeof before) != 0) stateChanged();
}

// GL_TEXTURE_FILTER_CONTROL's one value: the unit's LOD bias.
void setLodBias(GLenum pname, GLfloat bias) {
    if (pname != GL_TEXTURE_LOD_BIAS) return recordError(GL_INVALID_ENUM);
    if (layer.activeUnit >= LAYER_UNITS) return;
    float& kept = layer.lodBias[layer.activeUnit];
    // The key depends only on whether there is a bias at all. Going from 0 to 0.5 dirties it;
    // going from 0.5 to 1.0 does not, and is announced by the serial below.
    if ((kept != 0.0f) != (bias != 0.0f)) stateChanged();
    kept = bias;
    // The bias shares its serial with the texgen planes: whoever watches texgenSerial has to
    // refresh both.
    ++layer.texgenSerial;
}

void EMBM_GLAPI layerTexEnvi(GLenum target, GLenum pname, GLint param) {
    if (target == GL_TEXTURE_FILTER_CONTROL) return setLodBias(pname, static_cast<GLfloat>(param));
    if (target != GL_TEXTURE_ENV) return recordError(GL_INVALID_ENUM);
    takeTexEnv(pname, static_cast<GLenum>(param), static_cast<GLfloat>(param));
}

void EMBM_GLAPI layerTexEnvf(GLenum target, GLenum pname, GLfloat param) {
    if (target == GL_TEXTURE_FILTER_CONTROL) return setLodBias(pname, param);
    if (target != GL_TEXTURE_ENV) return recordError(GL_INVALID_ENUM);
    // The float goes through GLint first because converting a negative float straight to an
    // unsigned type is undefined in C++. The float itself is passed on too, for the scales.
    takeTexEnv(pname, static_cast<GLenum>(static_cast<GLint>(param)), param);
}

void setEnvColor(const GLfloat* c) {
    if (layer.activeUnit >= LAYER_UNITS) return;
    // GL clamps this colour when it is set: 1.5 is kept as 1 and -0.2 as 0, and a query returns
    // the clamped values.
    for (int i = 0; i < 4; ++i) {
        float v = c[i] < 0.0f ? 0.0f : c[i] > 1.0f ? 1.0f : c[i];
        layer.envColor[layer.activeUnit][i] = v;
    }
    ++layer.envSerial;
}

void EMBM_GLAPI layerTexEnviv(GLenum target, GLenum pname, const GLint* params) {
    // A null pointer fails this test whatever the target and is answered with GL_INVALID_ENUM on
    // the next line, before anything is read through it.
    if (target == GL_TEXTURE_FILTER_CONTROL && params) return setLodBias(pname, static_cast<GLfloat>(params[0]));
    if (target != GL_TEXTURE_ENV || !params) return recordError(GL_INVALID_ENUM);
    if (pname == GL_TEXTURE_ENV_COLOR) {
        GLfloat c[4];
        // Integer colours span the whole GLint range: 2147483647 becomes 1.0 and 1073741824
        // becomes 0.5. Negative ones come out below zero and are clamped to 0 by setEnvColor.
        for (int i = 0; i < 4; ++i) c[i] = static_cast<GLfloat>(params[i]) / 2147483647.0f;
        return setEnvColor(c);
    }
    takeTexEnv(pname, static_cast<GLenum>(params[0]), static_cast<GLfloat>(params[0]));
}

void EMBM_GLAPI layerTexEnvfv(GLenum target, GLenum pname, const GLfloat* params) {
    if (target == GL_TEXTURE_FILTER_CONTROL && params) return setLodBias(pname, params[0]);
    if (target != GL_TEXTURE_ENV || !params) return recordError(GL_INVALID_ENUM);
    if (pname == GL_TEXTURE_ENV_COLOR) return setEnvColor(params);
    takeTexEnv(pname, static_cast<GLenum>(static_cast<GLint>(params[0])), params[0]);
}

// The table is indexed by the enumerator's value, so its order has to match Mode's. A new mode
// needs its entry at the same place; the function and operand tables below carry the same rule.
GLenum modeToGL(Mode m) {
    static const GLenum MODES[] = {GL_MODULATE, GL_REPLACE, GL_DECAL, GL_BLEND, GL_ADD, GL_COMBINE};
    return MODES[m];
}
GLenum functionToGL(Function f) {
    static const GLenum FUNCTIONS[] = {GL_REPLACE,  GL_MODULATE, GL_ADD,      GL_ADD_SIGNED,      GL_INTERPOLATE,
                                       GL_SUBTRACT, GL_DOT3_RGB, GL_DOT3_RGBA, GL_BUMP_ENVMAP_ATI};
    return FUNCTIONS[f];
}
GLenum sourceToGL(Source s) {
    static const GLenum SOURCES[] = {GL_TEXTURE, GL_CONSTANT, GL_PRIMARY_COLOR, GL_PREVIOUS};
    // The table covers only the sources numbered below SRC_TEXTURE0. The rest are computed,
    // SRC_TEXTURE0 + 2 giving GL_TEXTURE2, which undoes layerSourceFromGL.
    return s >= SRC_TEXTURE0 ? static_cast<GLenum>(GL_TEXTURE0 + (s - SRC_TEXTURE0)) : SOURCES[s];
}
GLenum operandToGL(Operand o) {
    static const GLenum OPERANDS[] = {GL_SRC_COLOR, GL_ONE_MINUS_SRC_COLOR, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
    return OPERANDS[o];
}
float scaleToFloat(Scale s) { return s == SCALE_4 ? 4.0f : s == SCALE_2 ? 2.0f : 1.0f; }

// The environment value of the active unit as a float; false for unknown names.
bool texEnvValue(GLenum pname, GLfloat* out) {
    const UnitState* unit = activeUnitState();
    if (!unit) return false;
    // Enums travel as floats so that one function serves both getters. GL's enum values are far
    // below 2^24, so a float holds them exactly and the integer getter can cast them back.
    auto put = [&](GLenum v) { out[0] = static_cast<GLfloat>(v); };
    switch (pname) {
        case GL_TEXTURE_ENV_MODE: put(modeToGL(unit->mode)); return true;
        case GL_COMBINE_RGB: put(functionToGL(unit->rgbFunction)); return true;
        case GL_COMBINE_ALPHA: put(functionToGL(unit->alphaFunction)); return true;
        case GL_SOURCE0_RGB:
        case GL_SOURCE1_RGB:
        case GL_SOURCE2_RGB: put(sourceToGL(unit->rgbSource[pname - GL_SOURCE0_RGB])); return true;
        case GL_SOURCE0_ALPHA:
        case GL_SOURCE1_ALPHA:
        case GL_SOURCE2_ALPHA: put(sourceToGL(unit->alphaSource[pname - GL_SOURCE0_ALPHA])); return true;
        case GL_OPERAND0_RGB:
        case GL_OPERAND1_RGB:
        case GL_OPERAND2_RGB: put(operandToGL(unit->rgbOperand[pname - GL_OPERAND0_RGB])); return true;
        case GL_OPERAND0_ALPHA:
        case GL_OPERAND1_ALPHA:
        case GL_OPERAND2_ALPHA: put(operandToGL(unit->alphaOperand[pname - GL_OPERAND0_ALPHA])); return true;
        case GL_RGB_SCALE: out[0] = scaleToFloat(unit->rgbScale); return true;
        case GL_ALPHA_SCALE: out[0] = scaleToFloat(unit->alphaScale); return true;
        case GL_BUMP_TARGET_ATI: put(GL_TEXTURE0 + unit->bumpTarget); return true;
        // The only case that writes four floats; the others write one. A caller that may pass this
        // name must supply room for four.
        case GL_TEXTURE_ENV_COLOR: std::memcpy(out, layer.envColor[layer.activeUnit], 4 * sizeof(float)); return true;
    }
    return false;
}

bool lodBiasValue(GLenum target, GLenum pname, GLfloat* out) {
    // False here is not yet an error: the getters go on to their GL_TEXTURE_ENV checks, and those
    // report whatever is left over.
    if (target != GL_TEXTURE_FILTER_CONTROL || pname != GL_TEXTURE_LOD_BIAS || layer.activeUnit >= LAYER_UNITS)
        return false;
    out[0] = layer.lodBias[layer.activeUnit];
    return true;
}

void EMBM_GLAPI layerGetTexEnvfv(GLenum target, GLenum pname, GLfloat* params) {
    if (params && lodBiasValue(target, pname, params)) return;
    // The order of the tests matters: texEnvValue writes through params, so it is reached only
    // with the right target and a pointer that is not null.
    if (target != GL_TEXTURE_ENV || !params || !texEnvValue(pname, params)) recordError(GL_INVALID_ENUM);
}

void EMBM_GLAPI layerGetTexEnviv(GLenum target, GLenum pname, GLint* params) {
    GLfloat v[4] = {};
    if (params && lodBiasValue(target, pname, v)) {
        params[0] = static_cast<GLint>(v[0]);
        return;
    }
    if (target != GL_TEXTURE_ENV || !params || !texEnvValue(pname, v)) return recordError(GL_INVALID_ENUM);
    if (pname == GL_TEXTURE_ENV_COLOR) {
        for (int i = 0; i < 4; ++i) params[i] = static_cast<GLint>(v[i] * 2147483647.0f);
    } else {
        params[0] = static_cast<GLint>(v[0]);
    }
}

// --- texgen ------------------------------------------------------------------

void setTexGen(GLenum coord, GLenum pname, GLenum mode) {
    const int c = coord == GL_S ? 0 : coord == GL_T ? 1 : coord == GL_R ? 2 : coord == GL_Q ? 3 : -1;
    if (c < 0 || pname != GL_TEXTURE_GEN_MODE) return recordError(GL_INVALID_ENUM);
    std::uint8_t gen;
    switch (mode) {
        case GL_SPHERE_MAP: gen = GEN_SPHERE_MAP; break;
        case GL_REFLECTION_MAP: gen = GEN_REFLECTION_MAP; break;
        case GL_NORMAL_MAP: gen = GEN_NORMAL_MAP; break;
        case GL_OBJECT_LINEAR: gen = GEN_OBJECT_LINEAR; break;
        case GL_EYE_LINEAR: gen = GEN_EYE_LINEAR; break;
        default: return recordError(GL_INVALID_ENUM);
    }
    // Sphere mapping yields only S and T, reflection and normal mapping only S, T and R.
    // GL_SPHERE_MAP on GL_R has c = 2 and is refused. This stands before the unit test, so a bad
    // combination is an error on any unit.
    if ((gen == GEN_SPHERE_MAP && c > 1) || ((gen == GEN_REFLECTION_MAP || gen == GEN_NORMAL_MAP) && c > 2))
        return recordError(GL_INVALID_ENUM);
    if (layer.activeUnit >= LAYER_UNITS) return;
    if (layer.texgenMode[layer.activeUnit][c] != gen) {
        layer.texgenMode[layer.activeUnit][c] = gen;
        stateChanged();
    }
}

void EMBM_GLAPI layerTexGeni(GLenum coord, GLenum pname, GLint param) {
    setTexGen(coord, pname, static_cast<GLenum>(param));
}
void EMBM_GLAPI layerTexGenf(GLenum coord, GLenum pname, GLfloat param) {
    setTexGen(coord, pname, static_cast<GLenum>(static_cast<GLint>(param)));
}

// A plane: the object plane as given, the eye plane times the inverse of the
// modelview of the moment (GL keeps it in eye space).
void EMBM_GLAPI layerTexGenfv(GLenum coord, GLenum pname, const GLfloat* params) {
    const int c = coord == GL_S ? 0 : coord == GL_T ? 1 : coord == GL_R ? 2 : coord == GL_Q ? 3 : -1;
    if (c < 0 || !params) return recordError(GL_INVALID_ENUM);
    // The mode may come through the vector form as well; it takes the same path as the scalar
    // entries, with the same checks.
    if (pname == GL_TEXTURE_GEN_MODE) return setTexGen(coord, pname, static_cast<GLenum>(static_cast<GLint>(params[0])));
    if (pname != GL_OBJECT_PLANE && pname != GL_EYE_PLANE) return recordError(GL_INVALID_ENUM);
    if (layer.activeUnit >= LAYER_UNITS) return;
    float* plane = pname == GL_OBJECT_PLANE ? layer.objectPlane[layer.activeUnit][c] : layer.eyePlane[layer.activeUnit][c];
    if (pname == GL_OBJECT_PLANE) {
        std::memcpy(plane, params, 4 * sizeof(float));
    } else {
        // The matrix is stored by columns, so plane[j] is the plane's product with column j. With
        // a modelview that moves by -5 in z, the inverse has m[14] = 5 and the plane (0, 0, 1, 0)
        // is kept as (0, 0, 1, 5): the object's origin, at eye z = -5, gives 0. Later modelview
        // changes do not touch the stored plane.
        const Matrix4 inverse = layer.matrices.modelview().inverse();
        for (int j = 0; j < 4; ++j)
            plane[j] = params[0] * inverse.m[4 * j] + params[1] * inverse.m[4 * j + 1] + params[2] * inverse.m[4 * j + 2] +
                       params[3] * inverse.m[4 * j + 3];
    }
    ++layer.texgenSerial;
}

// --- the bump parameters -----------------------------------------------------

void EMBM_GLAPI layerTexBumpParameterfv(GLenum pname, const GLfloat* param) {
    if (pname != GL_BUMP_ROT_MATRIX_ATI) return recordError(GL_INVALID_ENUM);
    if (!param || layer.activeUnit >= LAYER_UNITS) return;
    // Four floats, for the active unit only. The matrix is a value and not part of the key, so
    // bumpSerial tells of the change.
    std::memcpy(layer.bumpMatrix[layer.activeUnit], param, sizeof layer.bumpMatrix[0]);
    ++layer.bumpSerial;
}

void EMBM_GLAPI layerTexBumpParameteriv(GLenum pname, const GLint* param) {
    if (!param) return;
    // The integers are taken as plain numbers, 1 as 1.0, and not scaled over the integer range as
    // the environment colour is.
    const GLfloat m[4] = {static_cast<GLfloat>(param[0]), static_cast<GLfloat>(param[1]),
                          static_cast<GLfloat>(param[2]), static_cast<GLfloat>(param[3])};
    layerTexBumpParameterfv(pname, m);
}

// Units that can hold a bump map: those the layer offers and the driver has.
int bumpUnits() { return layer.driverUnits < LAYER_UNITS ? layer.driverUnits : LAYER_UNITS; }

// The getters differ only in the type they write, so each passes a writer taking an index and a
// float, and the names and counts are decided once.
template <typename Put>
void answerBumpParameter(GLenum pname, Put put) {
    // The matrix query needs some unit's matrix even when the active one is past the layer's; unit
    // 0 answers then.
    const int unit = layer.activeUnit < LAYER_UNITS ? layer.activeUnit : 0;
    switch (pname) {
        case GL_BUMP_ROT_MATRIX_ATI:
            for (int i = 0; i < 4; ++i) put(i, layer.bumpMatrix[unit][i]);
            break;
        case GL_BUMP_ROT_MATRIX_SIZE_ATI: put(0, 4.0f); break;
        case GL_BUMP_NUM_TEX_UNITS_ATI: put(0, static_cast<GLfloat>(bumpUnits())); break;
        // This writes as many entries as GL_BUMP_NUM_TEX_UNITS_ATI reports, so the caller sizes
        // its array by that query first. With two units on the driver the answer is GL_TEXTURE0
        // and GL_TEXTURE1.
        case GL_BUMP_TEX_UNITS_ATI:
            for (int i = 0; i < bumpUnits(); ++i) put(i, static_cast<GLfloat>(GL_TEXTURE0 + i));
            break;
        default: recordError(GL_INVALID_ENUM); break;
    }
}

void EMBM_GLAPI layerGetTexBumpParameterfv(GLenum pname, GLfloat* param) {
    if (param) answerBumpParameter(pname, [param](int i, GLfloat v) { param[i] = v; });
}

void EMBM_GLAPI layerGetTexBumpParameteriv(GLenum pname, GLint* param) {
    if (param)
        answerBumpParameter(pname, [param](int i, GLfloat v) {
            // Rounds to the nearest integer, halves away from zero, because the cast alone cuts
            // toward zero: 0.7 becomes 1.2 and then 1, -0.6 becomes -1.1 and then -1.
            param[i] = static_cast<GLint>(v < 0.0f ? v - 0.5f : v + 0.5f);
        });
}

}  // namespace

// Puts the functions above into the table the program calls through. They reach the driver by
// glDriver and must go on doing so: layerBindTexture calling glTable.glBindTexture would call
// itself without end.
void installUnitEntries() {
    for (int u = 0; u < LAYER_UNITS; ++u)
        for (int c = 0; c < 2; ++c) layer.objectPlane[u][c][c] = layer.eyePlane[u][c][c] = 1.0f;  // s = x, t = y
    glTable.glEnable = &layerEnable;
    glTable.glDisable = &layerDisable;
    glTable.glIsEnabled = &layerIsEnabled;
    // The program sees the ARB names for the multitexture calls, while layerActiveTexture calls
    // the driver's glActiveTexture.
    glTable.glActiveTextureARB = &layerActiveTexture;
    glTable.glClientActiveTextureARB = &layerClientActiveTexture;
    glTable.glBindTexture = &layerBindTexture;
    glTable.glDeleteTextures = &layerDeleteTextures;
    glTable.glTexEnvi = &layerTexEnvi;
    glTable.glTexEnvf = &layerTexEnvf;
    glTable.glTexEnviv = &layerTexEnviv;
    glTable.glTexEnvfv = &layerTexEnvfv;
    glTable.glGetTexEnviv = &layerGetTexEnviv;
    glTable.glGetTexEnvfv = &layerGetTexEnvfv;
    glTable.glTexGeni = &layerTexGeni;
    glTable.glTexGenf = &layerTexGenf;
    glTable.glTexGenfv = &layerTexGenfv;
    glTable.glTexBumpParameterfvATI = &layerTexBumpParameterfv;
    glTable.glTexBumpParameterivATI = &layerTexBumpParameteriv;
    glTable.glGetTexBumpParameterfvATI = &layerGetTexBumpParameterfv;
    glTable.glGetTexBumpParameterivATI = &layerGetTexBumpParameteriv;
}

}  // namespace shaderlayer
