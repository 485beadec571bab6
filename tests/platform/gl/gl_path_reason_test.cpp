// The draw path in words and its reason, for each way the loader can end
// up: the facts of the context, EMBM_GL, whether the layer went in and
// whether the stand-in did.
#include <gtest/gtest.h>

#include <string>

#include "platform/gl/gl_path_reason.h"

namespace {

// One way the loader can end up and the words for it. The choice and the installed layer are
// separate fields because the layer can be chosen and then refused, as in the last two rows.
struct PathCase {
    const char* what;
    GLContextKind kind;
    bool envmapBumpmap;
    GLPath chosen;
    bool layerInstalled;
    bool standIn;
    GLRequest request;
    const char* path;
    const char* because;  // a part of the reason
};

// A refused layer leaves a compatibility context on the fixed pipeline, but leaves a core context
// with nothing to draw with, so its path reads "nothing".
const PathCase CASES[] = {
    {"driver's own extension", GLContextKind::Compatibility, true, GLPath::Fixed, false, false, GLRequest::Default,
     "the fixed pipeline", "the driver has GL_ATI_envmap_bumpmap"},
    {"stand-in", GLContextKind::Compatibility, false, GLPath::Fixed, false, true, GLRequest::Default,
     "the fixed pipeline with the bump-mapping stand-in", "GL_ARB_fragment_program stands in"},
    {"fixed asked, stand-in", GLContextKind::Compatibility, false, GLPath::Fixed, false, true, GLRequest::Fixed,
     "the fixed pipeline with the bump-mapping stand-in", "EMBM_GL=fixed asks"},
    {"fixed asked, nothing stands in", GLContextKind::Compatibility, false, GLPath::Fixed, false, false,
     GLRequest::Fixed, "the fixed pipeline", "nothing stands in"},
    {"old driver", GLContextKind::Compatibility, false, GLPath::Fixed, false, false, GLRequest::Default,
     "the fixed pipeline", "cannot be drawn"},
    {"layer by the facts", GLContextKind::Compatibility, false, GLPath::ShaderLayer, true, false, GLRequest::Default,
     "the shader layer", "neither GL_ATI_envmap_bumpmap nor GL_ARB_fragment_program"},
    {"layer asked", GLContextKind::Compatibility, true, GLPath::ShaderLayer, true, false, GLRequest::Shaders,
     "the shader layer", "EMBM_GL asks for it"},
    {"core context", GLContextKind::Core, false, GLPath::ShaderLayer, true, false, GLRequest::Core,
     "the shader layer", "no fixed pipeline"},
    {"ES context", GLContextKind::Es, false, GLPath::ShaderLayer, true, false, GLRequest::Default,
     "the shader layer", "no fixed pipeline"},
    {"layer refused on compatibility", GLContextKind::Compatibility, false, GLPath::ShaderLayer, false, true,
     GLRequest::Shaders, "the fixed pipeline with the bump-mapping stand-in", "cannot carry it"},
    {"layer refused on core", GLContextKind::Core, false, GLPath::ShaderLayer, false, false, GLRequest::Core,
     "nothing", "cannot carry the shader layer"},
};

TEST(GLPathReason, EachOutcomeIsNamedWithItsReason) {
    for (const PathCase& c : CASES) {
        SCOPED_TRACE(c.what);
        // Only the four fields set below vary with the row; the others keep the values GLPathInUse
        // starts with.
        GLPathInUse inUse;
        inUse.facts.kind = c.kind;
        inUse.facts.envmapBumpmap = c.envmapBumpmap;
        inUse.chosen = c.chosen;
        inUse.layerInstalled = c.layerInstalled;
        const GLPathDescription d = describeGLPath(inUse, c.request, c.standIn);
        EXPECT_STREQ(d.path, c.path);
        // The path must match word for word, the reason only has to contain the row's fragment, so
        // the sentence around it can be reworded freely.
        EXPECT_NE(std::string(d.why).find(c.because), std::string::npos) << d.why;
    }
}

}  // namespace
