/*
 * Holds the one glCaps, which discoverGLCapabilities fills from the current context.
 */
#include "scene/gl_capabilities.h"

GLCapabilities glCaps;
