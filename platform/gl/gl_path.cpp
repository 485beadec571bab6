#define EMBM_GL_NO_MACROS
#include "platform/gl/gl_path.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/gl/envmap_bumpmap_standin.h"
#include "platform/gl/gl_api.h"
#include "platform/gl/shader_layer.h"

namespace {

const char VARIABLE[] = "EMBM_GL";

// GLSL 3.30 (core) or GLSL ES 3.00: the least the layer's shaders need.
constexpr int LAYER_GLSL = 330;
constexpr int LAYER_GLSL_ES = 300;

GLPathInUse inUse;

const char* requestName(GLRequest request) {
    switch (request) {
        case GLRequest::Fixed:
            return "fixed";
        case GLRequest::Shaders:
            return "shaders";
        case GLRequest::Core:
            return "core";
        case GLRequest::Es:
            return "es";
        default:
            return "";
    }
}

// False when the context cannot carry the layer; the table is left as it is.
bool installLayer(const GLContextFacts& facts) {
    if (facts.kind == GLContextKind::Es) return facts.glsl >= LAYER_GLSL_ES && installShaderLayer(ShaderDialect::Essl300);
    return facts.glsl >= LAYER_GLSL && installShaderLayer(ShaderDialect::Glsl330);
}

void releaseLayer() {
    if (shaderLayerInstalled()) releaseShaderLayer();
}

void report(GLRequest request) {
    const GLContextFacts& f = inUse.facts;
    const char* path = "the fixed pipeline";
    if (inUse.layerInstalled)
        path = "the shader layer";
    else if (f.kind != GLContextKind::Compatibility)
        path = "nothing: the context cannot carry the shader layer";
    else if (envmapBumpmapStandInActive())
        path = "the fixed pipeline with the bump-mapping stand-in";
    std::fprintf(stderr, "embm: EMBM_GL=%s: GL %d.%d, %s context, GLSL %d.%02d; drawing with %s\n",
                 requestName(request), f.major, f.minor, glContextKindName(f.kind), f.glsl / 100, f.glsl % 100,
                 path);
}

}  // namespace

bool parseGLRequest(const char* value, GLRequest& request) {
    request = GLRequest::Default;
    if (!value || !*value) return true;
    const struct {
        const char* name;
        GLRequest request;
    } names[] = {{"fixed", GLRequest::Fixed},
                 {"shaders", GLRequest::Shaders},
                 {"core", GLRequest::Core},
                 {"es", GLRequest::Es}};
    for (const auto& n : names)
        if (std::strcmp(value, n.name) == 0) {
            request = n.request;
            return true;
        }
    return false;
}

GLRequest glRequestFromEnvironment() {
    static bool told = false;
    const char* value = std::getenv(VARIABLE);
    GLRequest request;
    if (!parseGLRequest(value, request) && !told) {
        told = true;
        std::fprintf(stderr, "embm: EMBM_GL=%s is none of fixed, shaders, core, es; the context decides\n", value);
    }
    return request;
}

GLPath chooseGLPath(const GLContextFacts& facts, GLRequest request) {
    if (facts.kind != GLContextKind::Compatibility) return GLPath::ShaderLayer;
    switch (request) {
        case GLRequest::Fixed:
            return GLPath::Fixed;
        case GLRequest::Shaders:
        case GLRequest::Core:
        case GLRequest::Es:
            return GLPath::ShaderLayer;
        default:
            break;
    }
    // The bump read comes from the driver, from the stand-in's ARB program,
    // or from the layer's shaders, in that order.
    if (facts.envmapBumpmap || facts.arbFragmentProgram || facts.glsl < LAYER_GLSL) return GLPath::Fixed;
    return GLPath::ShaderLayer;
}

const GLPathInUse& glPathInUse() { return inUse; }

void installGLPath() {
    const GLRequest request = glRequestFromEnvironment();
    inUse = GLPathInUse{};
    inUse.facts = readGLContextFacts();
    inUse.chosen = chooseGLPath(inUse.facts, request);
    // The previous context and its objects are gone: each layer forgets them
    // (and may hand back the table it found, which was the old context's).
    const GLTable fresh = glTable;
    releaseLayer();
    releaseEnvmapBumpmapStandIn();
    glTable = fresh;
    if (inUse.chosen == GLPath::ShaderLayer) inUse.layerInstalled = installLayer(inUse.facts);
    // A compatibility context that cannot carry the layer keeps its own pipeline.
    if (!inUse.layerInstalled && inUse.facts.kind == GLContextKind::Compatibility) installEnvmapBumpmapStandIn();
    if (request != GLRequest::Default) report(request);
}
