/*
 * Turns what the current context reports about itself into a kind, a version and a few extension
 * facts. readGLContextFacts gathers the answers through glDriver, so that table must be filled and
 * the context current beforehand; classifyGLContext works on the report alone. Classification runs
 * twice: the first pass, with flags and mask still 0, tells which integer queries the version has,
 * and the second sees their answers.
 */
#define EMBM_GL_NO_MACROS
#include "platform/gl/gl_context_kind.h"

#include <cctype>
#include <cstring>

#include "platform/gl/gl_api.h"
#include "platform/gl/gl_capabilities.h"

namespace {

// Values of GL 3.x's context queries (older headers lack some of them).
constexpr GLenum CONTEXT_FLAGS = 0x821E;
constexpr GLenum CONTEXT_PROFILE_MASK = 0x9126;
constexpr int FORWARD_COMPATIBLE_BIT = 0x1;
constexpr int CORE_PROFILE_BIT = 0x1;

const char ES_PREFIX[] = "OpenGL ES";

// "major.minor" at the first digit of text; false when there is none.
// `minorDigits` is how many digits of the minor number are read: 1 for GL
// versions ("4.5"), 2 for shading languages ("4.50", where "1.1" means 1.10).
bool parseVersion(const char* text, int minorDigits, int& major, int& minor) {
    major = minor = 0;
    if (!text) return false;
    while (*text && !std::isdigit(static_cast<unsigned char>(*text))) ++text;
    if (!*text) return false;
    for (; std::isdigit(static_cast<unsigned char>(*text)); ++text) major = major * 10 + (*text - '0');
    if (*text == '.') ++text;
    // A missing digit still multiplies by ten: "3.3" read with two digits gives 3 and 30.
    for (int digit = 0; digit < minorDigits; ++digit) {
        minor *= 10;
        if (std::isdigit(static_cast<unsigned char>(*text))) minor += *text++ - '0';
    }
    return true;
}

bool isEsVersion(const char* version) {
    // The size less its terminating null makes this a prefix test, so "OpenGL ES 3.0" matches.
    return version && std::strncmp(version, ES_PREFIX, sizeof ES_PREFIX - 1) == 0;
}

bool listed(const char* extensions, const char* name) { return extensions && hasExtension(extensions, name); }

bool atLeast(const GLContextFacts& f, int major, int minor) {
    return f.major > major || (f.major == major && f.minor >= minor);
}

void clearDriverErrors() {
    if (!glDriver.glGetError) return;
    // Bounded, so that a driver that keeps reporting errors cannot hang the loader.
    for (int i = 0; i < 8 && glDriver.glGetError() != GL_NO_ERROR; ++i) {
    }
}

const char* stringOf(GLenum name) {
    return reinterpret_cast<const char*>(glDriver.glGetString(name));
}

}  // namespace

GLContextFacts classifyGLContext(const GLContextReport& report) {
    GLContextFacts facts;
    parseVersion(report.version, 1, facts.major, facts.minor);
    int glslMajor = 0, glslMinor = 0;
    if (parseVersion(report.shadingLanguage, 2, glslMajor, glslMinor)) facts.glsl = glslMajor * 100 + glslMinor;
    facts.arbFragmentProgram = listed(report.extensions, "GL_ARB_fragment_program");
    facts.envmapBumpmap = listed(report.extensions, "GL_ATI_envmap_bumpmap");

    // ES goes first: its 3.2 would otherwise pass the desktop test below and, with a mask of 0,
    // count as compatibility.
    if (isEsVersion(report.version)) {
        facts.kind = GLContextKind::Es;
    } else if (facts.major >= 3 && (report.flags & FORWARD_COMPATIBLE_BIT)) {
        facts.kind = GLContextKind::Core;  // the deprecated functions are gone
    } else if (atLeast(facts, 3, 2)) {
        facts.kind = (report.profileMask & CORE_PROFILE_BIT) ? GLContextKind::Core : GLContextKind::Compatibility;
    } else if (facts.major == 3 && facts.minor == 1) {
        facts.kind = listed(report.extensions, "GL_ARB_compatibility") ? GLContextKind::Compatibility
                                                                       : GLContextKind::Core;
    }
    // GL 1.x, 2.x and 3.0 without the forward-compatible flag match no branch and keep the
    // default, Compatibility.
    return facts;
}

GLContextFacts readGLContextFacts() {
    GLContextReport report;
    if (!glDriver.glGetString) return classifyGLContext(report);
    clearDriverErrors();
    report.version = stringOf(GL_VERSION);
    report.shadingLanguage = stringOf(GL_SHADING_LANGUAGE_VERSION);
    report.extensions = stringOf(GL_EXTENSIONS);  // null on core contexts
    // The extension query records an error on core contexts, which a later glGetError would
    // otherwise pick up.
    clearDriverErrors();
    GLContextFacts first = classifyGLContext(report);
    if (first.kind != GLContextKind::Es && glDriver.glGetIntegerv) {
        GLint value = 0;
        if (first.major >= 3) {
            glDriver.glGetIntegerv(CONTEXT_FLAGS, &value);
            report.flags = value;
        }
        // A failing query writes nothing; without this reset the old flags would pass as the mask,
        // and both tested bits are 0x1.
        value = 0;
        if (atLeast(first, 3, 2)) {
            glDriver.glGetIntegerv(CONTEXT_PROFILE_MASK, &value);
            report.profileMask = value;
        }
        clearDriverErrors();
    }
    return classifyGLContext(report);
}

const char* glContextKindName(GLContextKind kind) {
    switch (kind) {
        case GLContextKind::Core:
            return "core";
        case GLContextKind::Es:
            return "ES";
        default:
            return "compatibility";
    }
}
