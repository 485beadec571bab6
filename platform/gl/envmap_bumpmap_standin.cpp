#define EMBM_GL_NO_MACROS
#include "platform/gl/envmap_bumpmap_standin.h"

#include <cstring>
#include <string>

#include "platform/gl/gl_api.h"
#include "platform/gl/gl_capabilities.h"
#include "platform/gl/standin_program_cache.h"
#include "platform/gl/standin_program_text.h"
#include "platform/gl/standin_texture_formats.h"
#include "platform/gl/texture_environment.h"

using namespace texenv;

using namespace standin;

namespace {

const char EXTENSION_NAME[] = "GL_ATI_envmap_bumpmap";

struct StandInState {
    bool active = false;
    int unitCount = 0;    // units followed and offered for bump maps
    int driverUnits = 0;  // units glActiveTexture takes
    int activeIndex = 0;
    int activeUnit = 0;  // -1: a unit beyond those followed
    GLenum activeTexture = GL_TEXTURE0_ARB;
    UnitState units[MAX_UNITS];
    // The textures bound on the units below MAX_UNITS (others are asked for).
    GLuint bound2D[MAX_UNITS] = {};
    GLuint boundCube[MAX_UNITS] = {};
    bool formatsDirty = true;          // a binding or an image changed since the last draw
    bool listsChangeTextures = false;  // a list binds or specifies textures
    GLfloat matrix[4] = {1.0f, 0.0f, 0.0f, 1.0f};

    // The combiner set-up of the next draw, rebuilt when the state changed.
    bool setupDirty = true;
    bool matrixDirty = true;
    bool bumpDraw = false;
    SetupKey key{};
    unsigned formatMask = 0;
    FormatClass formats[MAX_UNITS] = {};
    bool programKnown = false;
    GLuint program = 0;

    bool programOn = false;     // GL_FRAGMENT_PROGRAM_ARB enabled in the driver
    bool listOpen = false;      // glNewList ... glEndList
    bool listCompileOnly = false;
    GLenum pendingError = GL_NO_ERROR;
    std::string extensions;
    EnvmapBumpmapStandInStats stats;
};

StandInState state;
ProgramCache programs;
TextureFormatTable textureFormats;


void recordError(GLenum error) {
    if (state.pendingError == GL_NO_ERROR) state.pendingError = error;
}

// Errors the stand-in's own driver calls may leave: a pending error of the
// program is kept for its glGetError, then the driver's flags are cleared.
void keepPendingDriverError() {
    GLenum error = glDriver.glGetError();
    if (error != GL_NO_ERROR) recordError(error);
}
void clearDriverErrors() {
    for (int i = 0; i < 8 && glDriver.glGetError() != GL_NO_ERROR; ++i) {
    }
}

UnitState* currentUnit() {
    return state.activeUnit >= 0 && state.activeUnit < state.unitCount ? &state.units[state.activeUnit] : nullptr;
}

bool tracking() { return !state.listCompileOnly; }

// --- texture environment -------------------------------------------------

// Takes one scalar environment value into the followed state. Returns true
// when the driver must not see the call (values of the ATI extension).
bool takeTexEnv(GLenum pname, GLenum asEnum, GLfloat asFloat) {
    UnitState* unit = currentUnit();
    if (pname == GL_BUMP_TARGET_ATI) {
        GLint target = static_cast<GLint>(asEnum) - GL_TEXTURE0_ARB;
        if (!unit || target < 0 || target >= state.unitCount) {
            recordError(GL_INVALID_ENUM);
        } else if (tracking() && unit->bumpTarget != target) {
            unit->bumpTarget = static_cast<std::uint8_t>(target);
            state.setupDirty = true;
        }
        return true;
    }
    if (pname == GL_COMBINE_RGB_ARB && asEnum == GL_BUMP_ENVMAP_ATI) {
        if (!unit) {
            recordError(GL_INVALID_ENUM);
        } else if (tracking() && unit->rgbFunction != FN_BUMP_ENVMAP) {
            unit->rgbFunction = FN_BUMP_ENVMAP;
            state.setupDirty = true;
        }
        return true;
    }
    if (!unit || !tracking()) return false;

    // Values the stand-in does not reproduce leave its state as it was (the
    // driver rejects most of them anyway).
    const UnitState before = *unit;
    switch (pname) {
        case GL_TEXTURE_ENV_MODE: modeFromGL(asEnum, unit->mode); break;
        case GL_COMBINE_RGB_ARB: rgbFunctionFromGL(asEnum, unit->rgbFunction); break;
        case GL_COMBINE_ALPHA_ARB: alphaFunctionFromGL(asEnum, unit->alphaFunction); break;
        case GL_SOURCE0_RGB_ARB:
        case GL_SOURCE1_RGB_ARB:
        case GL_SOURCE2_RGB_ARB:
            sourceFromGL(asEnum, unit->rgbSource[pname - GL_SOURCE0_RGB_ARB]);
            break;
        case GL_SOURCE0_ALPHA_ARB:
        case GL_SOURCE1_ALPHA_ARB:
        case GL_SOURCE2_ALPHA_ARB:
            sourceFromGL(asEnum, unit->alphaSource[pname - GL_SOURCE0_ALPHA_ARB]);
            break;
        case GL_OPERAND0_RGB_ARB:
        case GL_OPERAND1_RGB_ARB:
        case GL_OPERAND2_RGB_ARB:
            rgbOperandFromGL(asEnum, unit->rgbOperand[pname - GL_OPERAND0_RGB_ARB]);
            break;
        case GL_OPERAND0_ALPHA_ARB:
        case GL_OPERAND1_ALPHA_ARB:
        case GL_OPERAND2_ALPHA_ARB:
            alphaOperandFromGL(asEnum, unit->alphaOperand[pname - GL_OPERAND0_ALPHA_ARB]);
            break;
        case GL_RGB_SCALE_ARB: scaleFromGL(asFloat, unit->rgbScale); break;
        case GL_ALPHA_SCALE: scaleFromGL(asFloat, unit->alphaScale); break;
        default: break;
    }
    if (std::memcmp(&before, unit, sizeof before) != 0) state.setupDirty = true;
    return false;
}

bool isScalarEnvName(GLenum pname) { return pname != GL_TEXTURE_ENV_COLOR; }

void EMBM_GLAPI standInTexEnvi(GLenum target, GLenum pname, GLint param) {
    if (target == GL_TEXTURE_ENV &&
        takeTexEnv(pname, static_cast<GLenum>(param), static_cast<GLfloat>(param)))
        return;
    glDriver.glTexEnvi(target, pname, param);
}

void EMBM_GLAPI standInTexEnvf(GLenum target, GLenum pname, GLfloat param) {
    if (target == GL_TEXTURE_ENV && takeTexEnv(pname, static_cast<GLenum>(static_cast<GLint>(param)), param))
        return;
    glDriver.glTexEnvf(target, pname, param);
}

void EMBM_GLAPI standInTexEnviv(GLenum target, GLenum pname, const GLint* params) {
    if (target == GL_TEXTURE_ENV && params && isScalarEnvName(pname) &&
        takeTexEnv(pname, static_cast<GLenum>(params[0]), static_cast<GLfloat>(params[0])))
        return;
    glDriver.glTexEnviv(target, pname, params);
}

void EMBM_GLAPI standInTexEnvfv(GLenum target, GLenum pname, const GLfloat* params) {
    if (target == GL_TEXTURE_ENV && params && isScalarEnvName(pname) &&
        takeTexEnv(pname, static_cast<GLenum>(static_cast<GLint>(params[0])), params[0]))
        return;
    glDriver.glTexEnvfv(target, pname, params);
}

// The stand-in's own answer to an environment query, when it has one.
bool answerTexEnv(GLenum target, GLenum pname, GLint& value) {
    if (target != GL_TEXTURE_ENV) return false;
    const UnitState* unit = currentUnit();
    if (pname == GL_BUMP_TARGET_ATI) {
        if (!unit) {
            recordError(GL_INVALID_ENUM);
            value = 0;
            return true;
        }
        value = static_cast<GLint>(GL_TEXTURE0_ARB + unit->bumpTarget);
        return true;
    }
    if (pname == GL_COMBINE_RGB_ARB && unit && unit->rgbFunction == FN_BUMP_ENVMAP) {
        value = GL_BUMP_ENVMAP_ATI;
        return true;
    }
    return false;
}

void EMBM_GLAPI standInGetTexEnviv(GLenum target, GLenum pname, GLint* params) {
    GLint value = 0;
    if (params && answerTexEnv(target, pname, value)) {
        params[0] = value;
        return;
    }
    glDriver.glGetTexEnviv(target, pname, params);
}

void EMBM_GLAPI standInGetTexEnvfv(GLenum target, GLenum pname, GLfloat* params) {
    GLint value = 0;
    if (params && answerTexEnv(target, pname, value)) {
        params[0] = static_cast<GLfloat>(value);
        return;
    }
    glDriver.glGetTexEnvfv(target, pname, params);
}

// --- units and enables ---------------------------------------------------

void setActiveUnit(GLint index) {
    if (index < 0 || index >= state.driverUnits) return;  // the driver rejects it
    state.activeTexture = static_cast<GLenum>(GL_TEXTURE0_ARB + index);
    state.activeIndex = index;
    state.activeUnit = index < state.unitCount ? index : -1;
}

void EMBM_GLAPI standInActiveTexture(GLenum unit) {
    glDriver.glActiveTextureARB(unit);
    if (tracking()) setActiveUnit(static_cast<GLint>(unit) - GL_TEXTURE0_ARB);
}

bool* targetFlag(UnitState& unit, GLenum cap) {
    switch (cap) {
        case GL_TEXTURE_1D: return &unit.enabled1D;
        case GL_TEXTURE_2D: return &unit.enabled2D;
        case GL_TEXTURE_3D: return &unit.enabled3D;
        case GL_TEXTURE_CUBE_MAP_ARB: return &unit.enabledCube;
    }
    return nullptr;
}

void setEnabled(GLenum cap, bool on) {
    UnitState* unit = currentUnit();
    if (!unit || !tracking()) return;
    bool* flag = targetFlag(*unit, cap);
    if (flag && *flag != on) {
        *flag = on;
        state.setupDirty = true;
    }
}

void EMBM_GLAPI standInEnable(GLenum cap) {
    glDriver.glEnable(cap);
    setEnabled(cap, true);
}

void EMBM_GLAPI standInDisable(GLenum cap) {
    glDriver.glDisable(cap);
    setEnabled(cap, false);
}

// --- the bump parameters ------------------------------------------------

void setMatrix(const GLfloat m[4]) {
    std::memcpy(state.matrix, m, sizeof state.matrix);
    state.matrixDirty = true;
}

void EMBM_GLAPI standInTexBumpParameterfv(GLenum pname, const GLfloat* param) {
    if (pname != GL_BUMP_ROT_MATRIX_ATI) {
        recordError(GL_INVALID_ENUM);
        return;
    }
    if (param) setMatrix(param);
}

void EMBM_GLAPI standInTexBumpParameteriv(GLenum pname, const GLint* param) {
    if (pname != GL_BUMP_ROT_MATRIX_ATI) {
        recordError(GL_INVALID_ENUM);
        return;
    }
    if (!param) return;
    const GLfloat m[4] = {static_cast<GLfloat>(param[0]), static_cast<GLfloat>(param[1]),
                          static_cast<GLfloat>(param[2]), static_cast<GLfloat>(param[3])};
    setMatrix(m);
}

// Writes the answer to a bump query through `put(index, value)`.
template <typename Put>
void answerBumpParameter(GLenum pname, Put put) {
    switch (pname) {
        case GL_BUMP_ROT_MATRIX_ATI:
            for (int i = 0; i < 4; ++i) put(i, state.matrix[i]);
            break;
        case GL_BUMP_ROT_MATRIX_SIZE_ATI: put(0, 4.0f); break;
        case GL_BUMP_NUM_TEX_UNITS_ATI: put(0, static_cast<GLfloat>(state.unitCount)); break;
        case GL_BUMP_TEX_UNITS_ATI:
            for (int i = 0; i < state.unitCount; ++i) put(i, static_cast<GLfloat>(GL_TEXTURE0_ARB + i));
            break;
        default: recordError(GL_INVALID_ENUM); break;
    }
}

void EMBM_GLAPI standInGetTexBumpParameterfv(GLenum pname, GLfloat* param) {
    if (!param) return;
    answerBumpParameter(pname, [param](int i, GLfloat v) { param[i] = v; });
}

void EMBM_GLAPI standInGetTexBumpParameteriv(GLenum pname, GLint* param) {
    if (!param) return;
    // The matrix is rounded to the nearest integer, as GL answers float state
    // through an integer query.
    answerBumpParameter(pname, [param](int i, GLfloat v) {
        param[i] = static_cast<GLint>(v < 0.0f ? v - 0.5f : v + 0.5f);
    });
}

// --- strings and errors --------------------------------------------------

const GLubyte* EMBM_GLAPI standInGetString(GLenum name) {
    if (name == GL_EXTENSIONS) return reinterpret_cast<const GLubyte*>(state.extensions.c_str());
    return glDriver.glGetString(name);
}

GLenum EMBM_GLAPI standInGetError() {
    if (state.pendingError != GL_NO_ERROR) {
        GLenum error = state.pendingError;
        state.pendingError = GL_NO_ERROR;
        return error;
    }
    return glDriver.glGetError();
}

// --- texture objects -----------------------------------------------------
// The format class of every texture is learned where its level 0 is
// specified and looked up by the bound name at a draw; a texture whose
// image came another way is asked for once.

int trackedUnits() { return state.driverUnits < MAX_UNITS ? state.driverUnits : MAX_UNITS; }

// Reads the bindings of the tracked units from the driver.
void readBindings() {
    for (int u = 0; u < trackedUnits(); ++u) {
        GLint name2D = 0, nameCube = 0;
        glDriver.glActiveTextureARB(GL_TEXTURE0_ARB + u);
        glDriver.glGetIntegerv(GL_TEXTURE_BINDING_2D, &name2D);
        glDriver.glGetIntegerv(GL_TEXTURE_BINDING_CUBE_MAP_ARB, &nameCube);
        state.bound2D[u] = static_cast<GLuint>(name2D);
        state.boundCube[u] = static_cast<GLuint>(nameCube);
    }
    glDriver.glActiveTextureARB(state.activeTexture);
    state.formatsDirty = true;
}

// The name bound to the 2D or cube-map target of the active unit.
GLuint boundName(bool cube) {
    if (state.activeIndex < trackedUnits())
        return cube ? state.boundCube[state.activeIndex] : state.bound2D[state.activeIndex];
    GLint name = 0;
    glDriver.glGetIntegerv(cube ? GL_TEXTURE_BINDING_CUBE_MAP_ARB : GL_TEXTURE_BINDING_2D, &name);
    return static_cast<GLuint>(name);
}

void EMBM_GLAPI standInBindTexture(GLenum target, GLuint texture) {
    glDriver.glBindTexture(target, texture);
    if (state.listOpen) state.listsChangeTextures = true;
    if (!tracking() || state.activeIndex >= trackedUnits()) return;
    GLuint* bound = target == GL_TEXTURE_2D            ? &state.bound2D[state.activeIndex]
                    : target == GL_TEXTURE_CUBE_MAP_ARB ? &state.boundCube[state.activeIndex]
                                                        : nullptr;
    if (bound && *bound != texture) {
        *bound = texture;
        state.formatsDirty = true;
    }
}

// Level 0 of the bound texture of `target` was given an image; `known`
// tells whether the class is `format` or left to the driver's answer.
void imageSpecified(GLenum target, GLint level, bool known, FormatClass format) {
    if (state.listOpen) state.listsChangeTextures = true;
    if (!tracking() || level != 0) return;
    bool cube = target == GL_TEXTURE_CUBE_MAP_POSITIVE_X_ARB;
    if (target != GL_TEXTURE_2D && !cube) return;  // other faces, proxies: the class stays
    GLuint name = boundName(cube);
    if (known)
        textureFormats.learn(name, cube, format);
    else
        textureFormats.forget(name, cube);
    state.formatsDirty = true;
}

void imageSpecified(GLenum target, GLint level, GLint internalFormat) {
    FormatClass format = FORMAT_COLOR;
    bool known = formatClassOfInternalFormat(internalFormat, format);
    imageSpecified(target, level, known, format);
}

void EMBM_GLAPI standInTexImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei w, GLsizei h,
                                  GLint border, GLenum format, GLenum type, const GLvoid* pixels) {
    glDriver.glTexImage2D(target, level, internalFormat, w, h, border, format, type, pixels);
    imageSpecified(target, level, internalFormat);
}

void EMBM_GLAPI standInCopyTexImage2D(GLenum target, GLint level, GLenum internalFormat, GLint x, GLint y,
                                      GLsizei w, GLsizei h, GLint border) {
    glDriver.glCopyTexImage2D(target, level, internalFormat, x, y, w, h, border);
    imageSpecified(target, level, static_cast<GLint>(internalFormat));
}

GLint EMBM_GLAPI standInBuild2DMipmaps(GLenum target, GLint internalFormat, GLsizei w, GLsizei h, GLenum format,
                                      GLenum type, const void* data) {
    GLint result = glDriver.gluBuild2DMipmaps(target, internalFormat, w, h, format, type, data);
    if (result == 0)
        imageSpecified(target, 0, internalFormat);
    else
        imageSpecified(target, 0, false, FORMAT_COLOR);  // what it left is for the driver to say
    return result;
}

// Not compiled into display lists: deletes at once. A deleted bound texture
// leaves the default texture bound in its place.
void EMBM_GLAPI standInDeleteTextures(GLsizei n, const GLuint* textures) {
    glDriver.glDeleteTextures(n, textures);
    if (!textures) return;
    for (GLsizei i = 0; i < n; ++i) {
        const GLuint name = textures[i];
        if (name == 0) continue;
        textureFormats.forget(name, false);
        for (int u = 0; u < trackedUnits(); ++u) {
            if (state.bound2D[u] == name) state.bound2D[u] = 0;
            if (state.boundCube[u] == name) state.boundCube[u] = 0;
        }
    }
    state.formatsDirty = true;
}

// The bindings and images a called list changed are not known: every
// binding is read again and every class asked for again.
void afterListsChangedTextures() {
    keepPendingDriverError();
    textureFormats.forgetAll();
    readBindings();
    clearDriverErrors();
}

// --- draws ---------------------------------------------------------------

GLenum textureTarget(std::uint8_t target) {
    switch (target) {
        case TARGET_1D: return GL_TEXTURE_1D;
        case TARGET_3D: return GL_TEXTURE_3D;
        case TARGET_CUBE: return GL_TEXTURE_CUBE_MAP_ARB;
        default: return GL_TEXTURE_2D;
    }
}

// The class of the texture unit `u` samples. Asks the driver for a texture
// not seen before, for one named past the table (at the first draw after
// every change of bindings or images), and for 1D and 3D textures, whose
// bindings and images the stand-in does not follow (at every draw, which
// `unfollowed` then says). `asked` is set when it switched the unit.
FormatClass unitFormat(int u, std::uint8_t target, bool& asked, bool& unfollowed) {
    const bool cube = target == TARGET_CUBE;
    const bool followed = target == TARGET_2D || cube;
    const GLuint name = cube ? state.boundCube[u] : state.bound2D[u];
    FormatClass format;
    if (followed && textureFormats.find(name, cube, format)) return format;
    glDriver.glActiveTextureARB(GL_TEXTURE0_ARB + u);
    asked = true;
    format = formatOfBoundTexture(textureTarget(target));
    if (followed)
        textureFormats.learn(name, cube, format);
    else
        unfollowed = true;
    return format;
}

// The units in the older modes, and the combine units whose texel counts only
// by its alpha, read their texture's format. True when a class changed.
bool refreshFormats() {
    bool changed = false, asked = false, unfollowed = false;
    for (int u = 0; u < state.unitCount; ++u) {
        if (!(state.formatMask & (1u << u))) continue;
        FormatClass format = unitFormat(u, state.key.units[u].target, asked, unfollowed);
        if (format != state.formats[u]) {
            state.formats[u] = format;
            changed = true;
        }
    }
    if (asked) glDriver.glActiveTextureARB(state.activeTexture);
    state.formatsDirty = unfollowed;
    return changed;
}

void uploadMatrix() {
    const GLfloat* m = state.matrix;
    const GLfloat row0[4] = {m[0], m[2], 0.0f, 0.0f};
    const GLfloat row1[4] = {m[1], m[3], 0.0f, 0.0f};
    glDriver.glProgramEnvParameter4fvARB(GL_FRAGMENT_PROGRAM_ARB, BUMP_MATRIX_ROW0, row0);
    glDriver.glProgramEnvParameter4fvARB(GL_FRAGMENT_PROGRAM_ARB, BUMP_MATRIX_ROW1, row1);
    state.matrixDirty = false;
}

// The program of the current set-up when an enabled unit carries a bump map,
// bound and with its parameters up to date; 0 for a fixed-function draw.
GLuint bumpProgram() {
    if (state.setupDirty) {
        state.key = makeSetupKey(state.units, state.unitCount, state.formats, state.formatMask);
        state.bumpDraw = hasBumpUnit(state.key);
        state.setupDirty = false;
        state.programKnown = false;
        state.formatsDirty = true;
    }
    if (!state.bumpDraw) return 0;
    if (state.formatMask && state.formatsDirty && refreshFormats()) {
        state.key = makeSetupKey(state.units, state.unitCount, state.formats, state.formatMask);
        state.programKnown = false;
    }
    if (!state.programKnown) {
        if (!programs.find(state.key, state.program)) {
            keepPendingDriverError();
            state.program = programs.add(state.key);
            clearDriverErrors();
            ++state.stats.programsBuilt;
            if (!state.program) ++state.stats.programsRejected;
        }
        state.programKnown = true;
    }
    if (!state.program) return 0;
    if (state.matrixDirty) uploadMatrix();
    programs.bind(state.program);
    return state.program;
}

void setProgramEnabled(bool on) {
    if (on == state.programOn) return;
    if (on)
        glDriver.glEnable(GL_FRAGMENT_PROGRAM_ARB);
    else
        glDriver.glDisable(GL_FRAGMENT_PROGRAM_ARB);
    state.programOn = on;
}

// Before every draw. The program stays enabled from one bump draw to the next
// (switching it costs the driver a new validation per draw, which a sphere of
// 40 strips would pay 40 times) and is disabled before the next draw without
// a bump unit, so every such draw is the fixed pipeline's. Draws recorded
// into a display list are left alone: the list is drawn by glCallLists.
void prepareDraw() {
    if (state.listOpen) return;
    bool bump = bumpProgram() != 0;
    setProgramEnabled(bump);
    if (bump) ++state.stats.bumpDraws;
}

void EMBM_GLAPI standInBegin(GLenum mode) {
    prepareDraw();
    glDriver.glBegin(mode);
}

void EMBM_GLAPI standInCallLists(GLsizei n, GLenum type, const GLvoid* lists) {
    prepareDraw();
    glDriver.glCallLists(n, type, lists);
    if (state.listsChangeTextures && tracking()) afterListsChangedTextures();
}

void EMBM_GLAPI standInDrawArrays(GLenum mode, GLint first, GLsizei count) {
    prepareDraw();
    glDriver.glDrawArrays(mode, first, count);
}

void EMBM_GLAPI standInNewList(GLuint list, GLenum mode) {
    setProgramEnabled(false);  // before the list opens, so it is not recorded
    glDriver.glNewList(list, mode);
    state.listOpen = true;
    state.listCompileOnly = mode == GL_COMPILE;
}

void EMBM_GLAPI standInEndList() {
    glDriver.glEndList();
    state.listOpen = false;
    state.listCompileOnly = false;
}

// --- installation --------------------------------------------------------

bool driverHasEntries() {
    const GLTable& d = glDriver;
    return d.glActiveTextureARB && d.glGenProgramsARB && d.glDeleteProgramsARB && d.glBindProgramARB &&
           d.glProgramStringARB && d.glProgramEnvParameter4fvARB && d.glGetIntegerv && d.glGetError &&
           d.glEnable && d.glDisable && d.glIsEnabled && d.glBegin && d.glEnd && d.glCallLists && d.glNewList &&
           d.glEndList && d.glTexEnvi && d.glTexEnvf && d.glTexEnviv && d.glTexEnvfv && d.glGetTexEnviv &&
           d.glGetTexEnvfv && d.glGetTexLevelParameteriv && d.glDrawArrays && d.glBindTexture && d.glTexImage2D &&
           d.glCopyTexImage2D && d.glDeleteTextures && d.gluBuild2DMipmaps;
}

int followedUnits() {
    GLint fixedUnits = 0, coordinates = 0, images = 0, combinedImages = 0;
    glDriver.glGetIntegerv(GL_MAX_TEXTURE_UNITS_ARB, &fixedUnits);
    glDriver.glGetIntegerv(GL_MAX_TEXTURE_COORDS_ARB, &coordinates);
    glDriver.glGetIntegerv(GL_MAX_TEXTURE_IMAGE_UNITS_ARB, &images);
    glDriver.glGetIntegerv(GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS, &combinedImages);
    // glActiveTexture takes every unit that has coordinates or an image.
    state.driverUnits = fixedUnits;
    if (coordinates > state.driverUnits) state.driverUnits = coordinates;
    if (combinedImages > state.driverUnits) state.driverUnits = combinedImages;
    int units = fixedUnits;
    if (coordinates < units) units = coordinates;
    if (images < units) units = images;
    if (units > MAX_UNITS) units = MAX_UNITS;
    return units > 0 ? units : 0;
}

// Starts the followed state from what the driver holds now.
void readDriverState() {
    GLint active = GL_TEXTURE0_ARB;
    glDriver.glGetIntegerv(GL_ACTIVE_TEXTURE_ARB, &active);
    for (int u = 0; u < state.unitCount; ++u) {
        UnitState& unit = state.units[u];
        unit = UnitState{};
        glDriver.glActiveTextureARB(GL_TEXTURE0_ARB + u);
        unit.enabled1D = glDriver.glIsEnabled(GL_TEXTURE_1D);
        unit.enabled2D = glDriver.glIsEnabled(GL_TEXTURE_2D);
        unit.enabled3D = glDriver.glIsEnabled(GL_TEXTURE_3D);
        unit.enabledCube = glDriver.glIsEnabled(GL_TEXTURE_CUBE_MAP_ARB);
        auto readEnum = [](GLenum pname) {
            GLint value = 0;
            glDriver.glGetTexEnviv(GL_TEXTURE_ENV, pname, &value);
            return static_cast<GLenum>(value);
        };
        auto readFloat = [](GLenum pname) {
            GLfloat value = 1.0f;
            glDriver.glGetTexEnvfv(GL_TEXTURE_ENV, pname, &value);
            return value;
        };
        modeFromGL(readEnum(GL_TEXTURE_ENV_MODE), unit.mode);
        rgbFunctionFromGL(readEnum(GL_COMBINE_RGB_ARB), unit.rgbFunction);
        alphaFunctionFromGL(readEnum(GL_COMBINE_ALPHA_ARB), unit.alphaFunction);
        for (int a = 0; a < 3; ++a) {
            sourceFromGL(readEnum(GL_SOURCE0_RGB_ARB + a), unit.rgbSource[a]);
            sourceFromGL(readEnum(GL_SOURCE0_ALPHA_ARB + a), unit.alphaSource[a]);
            rgbOperandFromGL(readEnum(GL_OPERAND0_RGB_ARB + a), unit.rgbOperand[a]);
            alphaOperandFromGL(readEnum(GL_OPERAND0_ALPHA_ARB + a), unit.alphaOperand[a]);
        }
        scaleFromGL(readFloat(GL_RGB_SCALE_ARB), unit.rgbScale);
        scaleFromGL(readFloat(GL_ALPHA_SCALE), unit.alphaScale);
    }
    glDriver.glActiveTextureARB(static_cast<GLenum>(active));
    setActiveUnit(active - GL_TEXTURE0_ARB);
    readBindings();
}

void putInFrontOfTable() {
    glTable.glGetString = &standInGetString;
    glTable.glGetError = &standInGetError;
    glTable.glTexBumpParameterfvATI = &standInTexBumpParameterfv;
    glTable.glTexBumpParameterivATI = &standInTexBumpParameteriv;
    glTable.glGetTexBumpParameterfvATI = &standInGetTexBumpParameterfv;
    glTable.glGetTexBumpParameterivATI = &standInGetTexBumpParameteriv;
    glTable.glActiveTextureARB = &standInActiveTexture;
    glTable.glEnable = &standInEnable;
    glTable.glDisable = &standInDisable;
    glTable.glTexEnvi = &standInTexEnvi;
    glTable.glTexEnvf = &standInTexEnvf;
    glTable.glTexEnviv = &standInTexEnviv;
    glTable.glTexEnvfv = &standInTexEnvfv;
    glTable.glGetTexEnviv = &standInGetTexEnviv;
    glTable.glGetTexEnvfv = &standInGetTexEnvfv;
    glTable.glBindTexture = &standInBindTexture;
    glTable.glTexImage2D = &standInTexImage2D;
    glTable.glCopyTexImage2D = &standInCopyTexImage2D;
    glTable.gluBuild2DMipmaps = &standInBuild2DMipmaps;
    glTable.glDeleteTextures = &standInDeleteTextures;
    glTable.glBegin = &standInBegin;
    glTable.glCallLists = &standInCallLists;
    glTable.glDrawArrays = &standInDrawArrays;
    glTable.glNewList = &standInNewList;
    glTable.glEndList = &standInEndList;
}

}  // namespace

void releaseEnvmapBumpmapStandIn() {
    state = StandInState{};
    programs.forget();
    textureFormats.forgetAll();
}

void installEnvmapBumpmapStandIn() {
    releaseEnvmapBumpmapStandIn();
    if (!glDriver.glGetString) return;
    const char* extensions = reinterpret_cast<const char*>(glDriver.glGetString(GL_EXTENSIONS));
    if (!extensions || hasExtension(extensions, EXTENSION_NAME)) return;
    if (!hasExtension(extensions, "GL_ARB_fragment_program") || !hasExtension(extensions, "GL_ARB_multitexture")) return;
    if (!driverHasEntries()) return;

    keepPendingDriverError();
    state.unitCount = followedUnits();
    if (state.unitCount == 0) return;
    readDriverState();
    clearDriverErrors();

    state.extensions = extensions;
    if (!state.extensions.empty() && state.extensions.back() != ' ') state.extensions += ' ';
    state.extensions += EXTENSION_NAME;
    putInFrontOfTable();
    state.active = true;
}

bool envmapBumpmapStandInActive() { return state.active; }

const EnvmapBumpmapStandInStats& envmapBumpmapStandInStats() { return state.stats; }

const char* envmapBumpmapStandInLastProgramError() { return programs.lastError(); }
