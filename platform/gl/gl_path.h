// Which way the program's GL 1.x calls reach the driver, and the one switch
// that forces it: the environment variable EMBM_GL.
//
//   (unset)   the context decides: a compatibility context draws with its own
//             fixed pipeline (with the GL_ATI_envmap_bumpmap stand-in where
//             the driver lacks that extension); one without
//             GL_ARB_fragment_program but with GLSL draws on the shader layer,
//             which carries the bump read; core-profile and ES contexts have
//             only the shader layer.
//   fixed     the fixed pipeline wherever the context has one.
//   shaders   the shader layer on whatever context the driver gives.
//   core, es  the window system asks for a core 3.3 or an ES 3.0 context,
//             and the shader layer draws.
//
// The back-ends read the request to know which context to ask for; the
// loader reads it with the facts of the context it got.
#pragma once

#include "platform/gl/gl_context_kind.h"

enum class GLRequest { Default, Fixed, Shaders, Core, Es };

// Pure: the request a value of EMBM_GL names; null and "" are Default. False
// (and Default) for any other text.
bool parseGLRequest(const char* value, GLRequest& request);

// The request of the environment. An unknown value is reported once on
// standard error and taken as Default.
GLRequest glRequestFromEnvironment();

enum class GLPath {
    Fixed,        // the driver's fixed pipeline, as it is
    ShaderLayer,  // the layer on shaders in front of the table
};

// Pure: where the program's calls go on a context with these facts.
GLPath chooseGLPath(const GLContextFacts& facts, GLRequest request);

// What the loader chose for the current context, and whether it is in place
// (false: the layer was chosen but the context could not carry it, so the
// table is the driver's as it is).
struct GLPathInUse {
    GLContextFacts facts;
    GLPath chosen = GLPath::Fixed;
    bool layerInstalled = false;
};
const GLPathInUse& glPathInUse();

// Called by loadGLEntryPoints once glDriver is filled and glTable is a copy of
// it: reads the context, decides, installs the layer or the stand-in. With
// EMBM_GL set, one line on standard error says what the context is and what
// draws on it.
void installGLPath();
