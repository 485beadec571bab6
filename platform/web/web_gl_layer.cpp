#include "platform/web/web_gl_layer.h"

#if __has_include("platform/gl/shader_layer.h")
#include "platform/gl/shader_layer.h"
void installWebGLLayer() { installShaderLayer(ShaderDialect::Essl300); }
#else
// Without the layer the table holds WebGL's own entries only; the capability
// discovery then finds none of the fixed pipeline's extensions and the Scene
// says so.
void installWebGLLayer() {}
#endif
