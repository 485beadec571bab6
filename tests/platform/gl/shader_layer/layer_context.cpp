/*
 * Opens the offscreen context, then for a core or ES kind checks that the shader layer is
 * installed; the first failure leaves its reason in error_ and ok_ false.
 */
#include "tests/platform/gl/shader_layer/layer_context.h"

#include "platform/gl/shader_layer.h"

KindContext::KindContext(ContextKind kind, int width, int height) : gl_(width, height, kind) {
    if (!gl_.ok()) {
        error_ = gl_.error();
        return;
    }
    if (kind != ContextKind::Compatibility && !shaderLayerInstalled()) {
        error_ = std::string("the shader layer did not install: ") + shaderLayerLastProgramError();
        return;
    }
    ok_ = true;
}

KindContext::~KindContext() { releaseShaderLayer(); }
