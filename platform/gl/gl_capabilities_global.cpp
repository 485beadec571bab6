/*
 * The one capability record of the program, starting with its header defaults.
 */
#include "platform/gl/gl_capabilities.h"

GLCapabilities glCaps;
