#define EMBM_GL_NO_MACROS
#include "platform/gl/shader_layer_warm_up.h"

#include "platform/gl/shader_layer_context.h"

namespace shaderlayer {

namespace {

int rejectedBefore = 0;

}  // namespace

}  // namespace shaderlayer

using namespace shaderlayer;

bool beginShaderLayerWarmUp() {
    if (!layer.installed) return false;
    if (layer.warmingUp) return true;
    flushBatch();
    layer.warmingUp = true;
    rejectedBefore = layer.stats.programsRejected;
    return true;
}

int endShaderLayerWarmUp() {
    if (!layer.warmingUp) return 0;
    layer.warmingUp = false;
    return layer.stats.programsRejected - rejectedBefore;
}
