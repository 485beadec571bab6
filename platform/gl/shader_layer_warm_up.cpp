#define EMBM_GL_NO_MACROS
#include "platform/gl/shader_layer_warm_up.h"

#include "platform/gl/shader_layer_context.h"

namespace shaderlayer {

namespace {

int rejectedBefore = 0;
GLenum errorBefore = GL_NO_ERROR;

}  // namespace

}  // namespace shaderlayer

using namespace shaderlayer;

bool beginShaderLayerWarmUp() {
    if (!layer.installed) return false;
    if (layer.warmingUp) return true;
    flushBatch();
    layer.warmingUp = true;
    rejectedBefore = layer.stats.programsRejected;
    errorBefore = layer.pendingError;
    return true;
}

int endShaderLayerWarmUp() {
    if (!layer.warmingUp) return 0;
    layer.warmingUp = false;
    // The pass's draws are not the program's: a refused state's error is
    // said at its real draws, and the line below names the states.
    layer.pendingError = errorBefore;
    const int rejected = layer.stats.programsRejected - rejectedBefore;
    if (rejected > 0) reportUnbuiltPrograms();
    return rejected;
}
