// Which way the program renders into textures: framebuffer objects where
// the context has them (core names, or the EXT names filled into the same
// table entries), copies from the back buffer otherwise.
#define EMBM_GL_NO_MACROS
#include "platform/gl/gl_capabilities.h"

#include <cstdlib>
#include <cstring>

namespace {

int majorVersion() {
    const char* version = reinterpret_cast<const char*>(glDriver.glGetString(GL_VERSION));
    if (!version) return 0;
    // ES contexts name themselves first ("OpenGL ES 3.2 ...").
    while (*version && (*version < '0' || *version > '9')) ++version;
    return std::atoi(version);
}

template <typename F>
void resolveInto(F& entry, void* (*resolve)(const char*), const char* name) {
    entry = reinterpret_cast<F>(resolve(name));
}

void resolveExtNames(void* (*resolve)(const char*)) {
    resolveInto(glDriver.glGenFramebuffers, resolve, "glGenFramebuffersEXT");
    resolveInto(glDriver.glDeleteFramebuffers, resolve, "glDeleteFramebuffersEXT");
    resolveInto(glDriver.glBindFramebuffer, resolve, "glBindFramebufferEXT");
    resolveInto(glDriver.glFramebufferTexture2D, resolve, "glFramebufferTexture2DEXT");
    resolveInto(glDriver.glCheckFramebufferStatus, resolve, "glCheckFramebufferStatusEXT");
    resolveInto(glDriver.glGenRenderbuffers, resolve, "glGenRenderbuffersEXT");
    resolveInto(glDriver.glDeleteRenderbuffers, resolve, "glDeleteRenderbuffersEXT");
    resolveInto(glDriver.glBindRenderbuffer, resolve, "glBindRenderbufferEXT");
    resolveInto(glDriver.glRenderbufferStorage, resolve, "glRenderbufferStorageEXT");
    resolveInto(glDriver.glFramebufferRenderbuffer, resolve, "glFramebufferRenderbufferEXT");
    resolveInto(glDriver.glGenerateMipmap, resolve, "glGenerateMipmapEXT");
}

bool haveFramebufferEntries() {
    return glDriver.glGenFramebuffers && glDriver.glDeleteFramebuffers && glDriver.glBindFramebuffer &&
           glDriver.glFramebufferTexture2D && glDriver.glCheckFramebufferStatus && glDriver.glGenRenderbuffers &&
           glDriver.glDeleteRenderbuffers && glDriver.glBindRenderbuffer && glDriver.glRenderbufferStorage &&
           glDriver.glFramebufferRenderbuffer && glDriver.glGenerateMipmap;
}

}  // namespace

void discoverFramebufferObjects(void* (*resolve)(const char* name)) {
    glCaps.framebufferObject = false;
    glCaps.drawIntoOwnLevels = false;
    if (!glDriver.glGetString) return;
    const char* extensions = reinterpret_cast<const char*>(glDriver.glGetString(GL_EXTENSIONS));
    if (!extensions) extensions = "";
    // Resolvers such as glXGetProcAddress answer any name, so the strings
    // decide what exists.
    bool core = majorVersion() >= 3 || hasExtension(extensions, "GL_ARB_framebuffer_object");
    bool ext = hasExtension(extensions, "GL_EXT_framebuffer_object");
    if (!core && ext) resolveExtNames(resolve);
    glCaps.framebufferObject = (core || ext) && haveFramebufferEntries();
    // OpenGL ES (WebGL 2 reports itself as "OpenGL ES 3.0 (WebGL 2.0)")
    // holds an attachment outside the texture's level range incomplete.
    const char* version = reinterpret_cast<const char*>(glDriver.glGetString(GL_VERSION));
    glCaps.drawIntoOwnLevels = glCaps.framebufferObject && !(version && std::strncmp(version, "OpenGL ES", 9) == 0);
}
