#define EMBM_GL_NO_MACROS
#include "platform/gl/envmap_bumpmap_standin.h"

#include "platform/gl/gl_api.h"

// Placeholder until the stand-in lands: the driver's table is left as it is.
void installEnvmapBumpmapStandIn() {}
bool envmapBumpmapStandInActive() { return false; }
