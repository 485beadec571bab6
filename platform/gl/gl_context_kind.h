// What kind of rendering context is current, as the context reports itself:
// its version string, its profile mask and flags, its shading language and
// extensions. A driver may answer a request for one kind with another, so the
// loader decides from these facts and never from what was asked for.
#pragma once

enum class GLContextKind {
    Compatibility,  // GL 1.x and 2.x, and 3.x/4.x with the compatibility profile
    Core,           // core profile, forward-compatible, or 3.1 without GL_ARB_compatibility
    Es,             // OpenGL ES
};

struct GLContextFacts {
    GLContextKind kind = GLContextKind::Compatibility;
    int major = 0;  // version of GL, or of GL ES on an ES context
    int minor = 0;
    int glsl = 0;   // shading language version times 100 (330, 300 on ES); 0 without one
    bool arbFragmentProgram = false;
    bool envmapBumpmap = false;  // the driver's own GL_ATI_envmap_bumpmap
};

// What a context reports, as the strings and numbers come from it. Null
// strings are strings the context does not answer; profileMask and flags are
// 0 where the version has no such query.
struct GLContextReport {
    const char* version = nullptr;
    const char* shadingLanguage = nullptr;
    const char* extensions = nullptr;
    int profileMask = 0;
    int flags = 0;
};

// Pure: the facts of a report.
GLContextFacts classifyGLContext(const GLContextReport& report);

// Asks the current context through glDriver (only the queries its version
// has; errors they leave are cleared) and classifies the answers.
GLContextFacts readGLContextFacts();

// "compatibility", "core" or "ES", for messages.
const char* glContextKindName(GLContextKind kind);
