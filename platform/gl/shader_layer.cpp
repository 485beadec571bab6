// Installing and releasing the shader layer (see shader_layer.h).
#define EMBM_GL_NO_MACROS
#include "platform/gl/shader_layer.h"

#include <cstring>
#include <new>

#include "platform/gl/shader_layer_complaints.h"
#include "platform/gl/shader_layer_context.h"
#include "platform/gl/shader_layer_lighting.h"

namespace shaderlayer {

LayerContext layer;

void recordError(GLenum error) {
    if (layer.pendingError == GL_NO_ERROR) layer.pendingError = error;
}

namespace {

GLTable tableBefore;     // the table the layer was put in front of
GLTable tableWithLayer;  // and the table with the layer in it

// Forgets the layer's state and GL objects: deleted while `contextLive`
// (the context is current and still the layer's), else left to go with their
// context. The table is given back only while it still holds the layer:
// after a new load it holds the new context's entries, which stay.
void forget(bool contextLive) {
    const bool tableHoldsLayer = layer.installed && std::memcmp(&glTable, &tableWithLayer, sizeof glTable) == 0;
    const bool lost = !(contextLive && tableHoldsLayer);
    if (!lost) {
        flushBatch();
        glDriver.glUseProgram(0);
    }
    layer.programs.clear(lost);
    releaseStreamObjects(lost);
    releaseTextureObjects(lost);
    if (tableHoldsLayer) glTable = tableBefore;
    layer.installed = false;
}

bool driverHasEntries() {
    const GLTable& d = glDriver;
    return d.glCreateShader && d.glShaderSource && d.glCompileShader && d.glGetShaderiv && d.glGetShaderInfoLog &&
           d.glDeleteShader && d.glCreateProgram && d.glAttachShader && d.glBindAttribLocation && d.glLinkProgram &&
           d.glGetProgramiv && d.glGetProgramInfoLog && d.glDeleteProgram && d.glUseProgram &&
           d.glGetUniformLocation && d.glUniform1i && d.glUniform4fv && d.glUniformMatrix4fv &&
           d.glUniformMatrix3fv && d.glGenVertexArrays && d.glBindVertexArray && d.glDeleteVertexArrays &&
           d.glGenBuffers && d.glBindBuffer && d.glBufferData && d.glBufferSubData && d.glDeleteBuffers &&
           d.glVertexAttribPointer && d.glEnableVertexAttribArray && d.glGetStringi && d.glActiveTexture &&
           d.glGenerateMipmap && d.glGetIntegerv && d.glGetError && d.glDrawArrays && d.glTexImage2D &&
           d.glEnable && d.glDisable && d.glIsEnabled && d.glBindTexture && d.glPixelStorei && d.glReadPixels &&
           (d.glClearDepth || d.glClearDepthf);
}

void clearDriverErrors() {
    for (int i = 0; i < 16 && glDriver.glGetError() != GL_NO_ERROR; ++i) {
    }
}

}  // namespace

}  // namespace shaderlayer

using namespace shaderlayer;

bool installShaderLayer(ShaderDialect dialect) {
    // Installed again without a new load: the same context, still current.
    forget(true);
    resetComplaints();
    if (!driverHasEntries()) return false;
    clearDriverErrors();
    layer.~LayerContext();
    new (&layer) LayerContext();
    layer.dialect = dialect;
    layer.es = dialect == ShaderDialect::Essl300;
    GLint images = 0;
    glDriver.glGetIntegerv(GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS, &images);
    layer.driverUnits = images < LAYER_UNITS ? images : LAYER_UNITS;
    GLint active = GL_TEXTURE0;
    glDriver.glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    layer.activeUnit = active - GL_TEXTURE0;
    if (layer.activeUnit < 0 || layer.activeUnit >= layer.driverUnits) layer.activeUnit = 0;
    glDriver.glActiveTexture(GL_TEXTURE0 + layer.activeUnit);
    layer.matrices.setActiveUnit(layer.activeUnit);

    if (!createStreamObjects()) {
        releaseStreamObjects(false);
        clearDriverErrors();
        return false;
    }
    // The plainest program must build, or the context cannot carry the layer.
    if (!prepareDraw()) {
        layer.programs.clear(false);
        releaseStreamObjects(false);
        clearDriverErrors();
        return false;
    }
    buildExtensionString();
    clearDriverErrors();

    tableBefore = glTable;
    installUnitEntries();
    installImmediateEntries();
    installTextureEntries();
    installQueryEntries();
    installListEntries();
    installLightingEntries();
    installFlushingEntries();
    layer.installed = true;
    clearDriverErrors();
    tableWithLayer = glTable;
    return true;
}

void releaseShaderLayer() { forget(false); }

bool shaderLayerInstalled() { return layer.installed; }

const ShaderLayerStats& shaderLayerStats() { return layer.stats; }

const char* shaderLayerLastProgramError() { return layer.programs.lastError(); }
