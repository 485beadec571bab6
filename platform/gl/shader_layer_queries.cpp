// The shader layer's answers to the program's queries (the extension
// string, limits, matrices, current values, errors) and the fixed state it
// keeps without drawing differently (hints, polygon mode on ES).
#define EMBM_GL_NO_MACROS
#include <cstdio>
#include <cstring>

#include "platform/gl/gl_capabilities.h"
#include "platform/gl/shader_layer_context.h"

namespace shaderlayer {

namespace {

// Asks for the names one at a time, since core contexts no longer offer the single extension
// string. Whole names are compared, so a name that is merely the start of a longer one doesn't
// match.
bool driverHasExtension(const char* name) {
    GLint count = 0;
    glDriver.glGetIntegerv(GL_NUM_EXTENSIONS, &count);
    for (GLint i = 0; i < count; ++i) {
        const char* e = reinterpret_cast<const char*>(glDriver.glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
        if (e && std::strcmp(e, name) == 0) return true;
    }
    return false;
}

// Only the extension string is replaced; other names go to the driver. The pointer leads into the
// layer's own buffer, which buildExtensionString() fills, so that has to run first.
const GLubyte* EMBM_GLAPI layerGetString(GLenum name) {
    if (name == GL_EXTENSIONS) return reinterpret_cast<const GLubyte*>(layer.extensions);
    return glDriver.glGetString(name);
}

GLenum EMBM_GLAPI layerGetError() {
    // The layer's own error is returned and cleared before the driver is asked. A caller that
    // loops until GL_NO_ERROR therefore gets both, one per call.
    if (layer.pendingError != GL_NO_ERROR) {
        const GLenum e = layer.pendingError;
        layer.pendingError = GL_NO_ERROR;
        return e;
    }
    return glDriver.glGetError();
}

// Integer state the layer answers itself; false leaves it to the driver.
bool layerInteger(GLenum pname, GLint* out) {
    // One value is written except for GL_POLYGON_MODE, which writes front and back, so out needs
    // room for two.
    switch (pname) {
        case GL_MAX_TEXTURE_UNITS:
        case GL_MAX_TEXTURE_COORDS: out[0] = layer.driverUnits; return true;
        case GL_MATRIX_MODE: out[0] = static_cast<GLint>(layer.matrices.glMode()); return true;
        case GL_MODELVIEW_STACK_DEPTH: out[0] = layer.matrices.depth(GL_MODELVIEW); return true;
        case GL_PROJECTION_STACK_DEPTH: out[0] = layer.matrices.depth(GL_PROJECTION); return true;
        case GL_TEXTURE_STACK_DEPTH: out[0] = layer.matrices.depth(GL_TEXTURE); return true;
        // These limits are constants, not read from the matrix stacks, so changing a stack's size
        // means changing them here too.
        case GL_MAX_MODELVIEW_STACK_DEPTH: out[0] = 32; return true;
        case GL_MAX_PROJECTION_STACK_DEPTH: out[0] = 32; return true;
        case GL_MAX_TEXTURE_STACK_DEPTH: out[0] = 10; return true;
        // The unit is kept as an index and reported as GL's enumerant: index 1 gives GL_TEXTURE1.
        case GL_CLIENT_ACTIVE_TEXTURE: out[0] = GL_TEXTURE0 + layer.clientUnit; return true;
        case GL_SHADE_MODEL: out[0] = static_cast<GLint>(layer.shadeModel); return true;
        case GL_POLYGON_MODE:
            out[0] = static_cast<GLint>(layer.polygonMode[0]);
            out[1] = static_cast<GLint>(layer.polygonMode[1]);
            return true;
    }
    return false;
}

// Float state the layer answers itself (up to 16 values).
bool layerFloats(GLenum pname, GLfloat* out) {
    switch (pname) {
        case GL_MODELVIEW_MATRIX: std::memcpy(out, layer.matrices.modelview().m, 16 * sizeof(float)); return true;
        case GL_PROJECTION_MATRIX: std::memcpy(out, layer.matrices.projection().m, 16 * sizeof(float)); return true;
        case GL_TEXTURE_MATRIX: {
            // The active unit can lie beyond the units the layer keeps matrices for; unit 0
            // answers then, which keeps the index in range.
            const int u = layer.activeUnit < LAYER_UNITS ? layer.activeUnit : 0;
            std::memcpy(out, layer.matrices.texture(u).m, 16 * sizeof(float));
            return true;
        }
        case GL_CURRENT_COLOR: std::memcpy(out, layer.color, 4 * sizeof(float)); return true;
        case GL_CURRENT_NORMAL: std::memcpy(out, layer.normal, 3 * sizeof(float)); return true;
        case GL_CURRENT_TEXTURE_COORDS: {
            const int u = layer.activeUnit < LAYER_UNITS ? layer.activeUnit : 0;
            std::memcpy(out, layer.texcoord[u], 4 * sizeof(float));
            return true;
        }
    }
    return false;
}

// Must agree with what layerFloats writes, because layerGetIntegerv copies this many values out of
// its buffer. The current colour and texture coordinates fall under the default of four.
int floatCount(GLenum pname) {
    switch (pname) {
        case GL_MODELVIEW_MATRIX:
        case GL_PROJECTION_MATRIX:
        case GL_TEXTURE_MATRIX: return 16;
        case GL_CURRENT_NORMAL: return 3;
        default: return 4;
    }
}

void EMBM_GLAPI layerGetIntegerv(GLenum pname, GLint* params) {
    if (!params) return;
    if (layerInteger(pname, params)) return;
    // Room for a whole matrix, the largest answer layerFloats gives. It goes through a local
    // buffer because the caller's array holds integers.
    GLfloat f[16];
    if (layerFloats(pname, f)) {
        for (int i = 0; i < floatCount(pname); ++i) params[i] = static_cast<GLint>(f[i]);
        return;
    }
    glDriver.glGetIntegerv(pname, params);
}

void EMBM_GLAPI layerGetFloatv(GLenum pname, GLfloat* params) {
    if (!params) return;
    if (layerFloats(pname, params)) return;
    // Integer state is fetched into a local pair and converted. The second value is copied only
    // for the polygon mode, since for other names the caller may have room for just one.
    GLint i[2];
    if (layerInteger(pname, i)) {
        params[0] = static_cast<GLfloat>(i[0]);
        if (pname == GL_POLYGON_MODE) params[1] = static_cast<GLfloat>(i[1]);
        return;
    }
    glDriver.glGetFloatv(pname, params);
}

void EMBM_GLAPI layerGetBooleanv(GLenum pname, GLboolean* params) {
    if (!params) return;
    GLint i[2];
    if (layerInteger(pname, i)) {
        // A nonzero value counts as true, so a stack depth of 1 reads as GL_TRUE.
        params[0] = i[0] ? GL_TRUE : GL_FALSE;
        return;
    }
    glDriver.glGetBooleanv(pname, params);
}

// --- fixed state kept -----------------------------------------------------------

void EMBM_GLAPI layerShadeModel(GLenum mode) {
    // As in GL, a bad mode records an error and leaves the state as it was.
    if (mode != GL_FLAT && mode != GL_SMOOTH) return recordError(GL_INVALID_ENUM);
    // Compared before the assignment, so setting the same mode again doesn't mark the key as
    // changed.
    if (layer.shadeModel != mode) layer.keyDirty = true;
    layer.shadeModel = mode;
}

void EMBM_GLAPI layerPolygonMode(GLenum face, GLenum mode) {
    if (mode != GL_FILL && mode != GL_LINE && mode != GL_POINT) return recordError(GL_INVALID_ENUM);
    // Remembered even when the driver isn't told, so that GL_POLYGON_MODE queries still return
    // what was set.
    if (face == GL_FRONT || face == GL_FRONT_AND_BACK) layer.polygonMode[0] = mode;
    if (face == GL_BACK || face == GL_FRONT_AND_BACK) layer.polygonMode[1] = mode;
    // A core context draws lines and points itself; ES has no polygon mode.
    if (!layer.es && face == GL_FRONT_AND_BACK) glDriver.glPolygonMode(face, mode);
}

// Hints change no picture the layer draws (and most are gone from core and ES).
void EMBM_GLAPI layerHint(GLenum, GLenum) {}

// ES has only the float form of this call, so the depth is narrowed there; desktop GL takes the
// double unchanged.
void EMBM_GLAPI layerClearDepth(GLclampd depth) {
    if (layer.es)
        glDriver.glClearDepthf(static_cast<GLfloat>(depth));
    else
        glDriver.glClearDepth(depth);
}

// Adds a name at the end, with a space in front unless the string is empty: "GL_A" followed by
// "GL_B" gives "GL_A GL_B". snprintf stays within the remaining room and keeps the terminator,
// cutting off a name that doesn't fit.
void append(const char* name) {
    const std::size_t used = std::strlen(layer.extensions);
    std::snprintf(layer.extensions + used, sizeof layer.extensions - used, "%s%s", used ? " " : "", name);
}

}  // namespace

void buildExtensionString() {
    // append() measures the existing string, so it has to start empty; this also lets the list be
    // built again without doubling.
    layer.extensions[0] = '\0';
    // What the layer itself carries, by the names the program looks for.
    static const char* const NAMES[] = {
        "GL_ARB_multitexture",     "GL_ARB_texture_cube_map",     "GL_EXT_texture_cube_map",
        "GL_ARB_texture_env_add",  "GL_ARB_texture_env_combine",  "GL_ARB_texture_env_dot3",
        "GL_ATI_envmap_bumpmap",   "GL_EXT_bgra",                 "GL_EXT_texture_edge_clamp",
        "GL_SGIS_texture_edge_clamp", "GL_SGIS_generate_mipmap",  "GL_ARB_framebuffer_object",
    };
    for (const char* name : NAMES) append(name);
    // Filtering depends on the driver, so it is listed only if the driver has it. Either name is
    // accepted but the EXT one is reported, as both use the same enumerants. The query needs a
    // current context.
    if (driverHasExtension("GL_EXT_texture_filter_anisotropic") || driverHasExtension("GL_ARB_texture_filter_anisotropic"))
        append("GL_EXT_texture_filter_anisotropic");
}

// Puts the layer's functions into the table the program calls through. They reach the driver
// through glDriver rather than glTable, so an entry that forwards a call doesn't end up calling
// itself.
void installQueryEntries() {
    glTable.glGetString = &layerGetString;
    glTable.glGetError = &layerGetError;
    glTable.glGetIntegerv = &layerGetIntegerv;
    glTable.glGetFloatv = &layerGetFloatv;
    glTable.glGetBooleanv = &layerGetBooleanv;
    glTable.glShadeModel = &layerShadeModel;
    glTable.glPolygonMode = &layerPolygonMode;
    glTable.glHint = &layerHint;
    glTable.glClearDepth = &layerClearDepth;
    // Framebuffer objects and glGenerateMipmap are the context's own (the
    // loader's discovery reads only the version of desktop GL).
    glCaps.framebufferObject = true;
}

}  // namespace shaderlayer
