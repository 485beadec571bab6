/*
 * Runs the shared shader layer for WebGL.
 */
#include "platform/web/web_gl_layer.h"

#include "platform/gl/shader_layer.h"

void installWebGLLayer() { installShaderLayer(ShaderDialect::Essl300); }

void releaseWebGLLayer() {
    // The layer may not have been installed.
    if (shaderLayerInstalled()) releaseShaderLayer();
}
