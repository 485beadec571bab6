/*
 * Puts the loader's recorded choice into words by elimination: the layer in place first, then the
 * layer chosen but not installed, then the fixed pipeline with or without a bump read. Each answer
 * relies on the cases above it having returned and on the rules of chooseGLPath, so a change there
 * needs one here. The texts are string literals, so the caller has nothing to free.
 */
#include "platform/gl/gl_path_reason.h"

#include "platform/gl/envmap_bumpmap_standin.h"

GLPathDescription describeGLPath(const GLPathInUse& inUse, GLRequest request, bool standIn) {
    const GLContextFacts& f = inUse.facts;
    const bool compatibility = f.kind == GLContextKind::Compatibility;
    const bool asked = request != GLRequest::Default;
    if (inUse.layerInstalled) {
        if (!compatibility) return {"the shader layer", "a core or ES context has no fixed pipeline"};
        if (asked) return {"the shader layer", "EMBM_GL asks for it"};
        // Without a request, chooseGLPath gives a compatibility context the layer only when both
        // extensions are missing and GLSL is at least 330.
        return {"the shader layer",
                "the driver has neither GL_ATI_envmap_bumpmap nor GL_ARB_fragment_program, but GLSL 3.30"};
    }
    if (inUse.chosen == GLPath::ShaderLayer) {
        if (!compatibility)
            return {"nothing", "the context has no fixed pipeline and cannot carry the shader layer (GLSL too old)"};
        return {standIn ? "the fixed pipeline with the bump-mapping stand-in" : "the fixed pipeline",
                "the shader layer was chosen, but the context cannot carry it (GLSL below 3.30)"};
    }
    // The choice is Fixed from here on; of the requests, only EMBM_GL=fixed leads to it.
    if (standIn)
        return {"the fixed pipeline with the bump-mapping stand-in",
                asked ? "EMBM_GL=fixed asks for the fixed pipeline; the driver lacks GL_ATI_envmap_bumpmap, "
                        "and its GL_ARB_fragment_program stands in"
                      : "the driver lacks GL_ATI_envmap_bumpmap, and its GL_ARB_fragment_program stands in"};
    if (f.envmapBumpmap)
        return {"the fixed pipeline", asked ? "EMBM_GL=fixed asks for it; the driver has GL_ATI_envmap_bumpmap"
                                            : "the driver has GL_ATI_envmap_bumpmap"};
    // GLSL 3.30 may well be present here, so this text does not call it missing.
    if (asked) return {"the fixed pipeline", "EMBM_GL=fixed asks for it; nothing stands in for the bump read"};
    return {"the fixed pipeline",
            "the driver has neither GL_ATI_envmap_bumpmap, GL_ARB_fragment_program nor GLSL 3.30: "
            "the bump-mapped phases cannot be drawn"};
}

GLPathDescription describeCurrentGLPath() {
    return describeGLPath(glPathInUse(), glRequestFromEnvironment(), envmapBumpmapStandInActive());
}
