// Which kind a context is, from what it reports (never from what was asked
// for), and where the program's GL calls go on it: tables of reports as
// drivers give them and of the switch's values, then real Mesa contexts of
// every kind through EGL.
#define EMBM_GL_NO_MACROS
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/gl/envmap_bumpmap_standin.h"
#include "platform/gl/gl_api.h"
#include "platform/gl/gl_context_kind.h"
#include "platform/gl/gl_path.h"
#include "tests/support/offscreen_gl.h"

namespace {

using Kind = GLContextKind;

// The fragment program name sits between two others, so a row with this list is only read right by
// a search for a word inside the string, not by a comparison with the whole string or its start.
const char MESA_COMPAT_EXTENSIONS[] = "GL_ARB_multisample GL_ARB_fragment_program GL_ARB_multitexture";

// One row of REPORTS: what a context says, and the facts classifyGLContext must draw from it. glsl
// is the language version times a hundred, so "4.50" is 450, "OpenGL ES GLSL ES 3.20" is 320 and a
// null string is 0.
struct ReportCase {
    const char* what;
    GLContextReport report;
    Kind kind;
    int major, minor, glsl;
    // Expected true only where the extension list holds the whole name:
    // GL_ARB_fragment_program_shadow must give false.
    bool arbFragmentProgram;
};

// The last two numbers of a report are the profile mask and the context flags. Whether they count
// depends on the version string: flag 1 makes 3.0 core and mask 1 makes 3.3 core, yet both are
// ignored on an ES string and on 1.4. The two 3.1 rows differ only in GL_ARB_compatibility, and a
// report of nulls falls back to compatibility with zeros for the versions.
const ReportCase REPORTS[] = {
    {"Mesa's compatibility profile", {"4.5 (Compatibility Profile) Mesa 22.3.6", "4.50", MESA_COMPAT_EXTENSIONS, 2, 0},
     Kind::Compatibility, 4, 5, 450, true},
    {"Mesa's core profile", {"4.5 (Core Profile) Mesa 22.3.6", "4.50", nullptr, 1, 0}, Kind::Core, 4, 5, 450, false},
    {"core profile mask without the words", {"3.3.0 NVIDIA 535.104", "3.30 NVIDIA via Cg compiler", nullptr, 1, 0},
     Kind::Core, 3, 3, 330, false},
    {"a profile mask of 0 on 4.6 is compatibility", {"4.6.0 NVIDIA 535.104", "4.60 NVIDIA", "GL_ARB_fragment_program", 0, 0},
     Kind::Compatibility, 4, 6, 460, true},
    {"forward-compatible 3.0", {"3.0 Mesa 22.3.6", "1.30", nullptr, 0, 1}, Kind::Core, 3, 0, 130, false},
    {"3.0 without the flag", {"3.0 Mesa 22.3.6", "1.30", "GL_ARB_fragment_program", 0, 0}, Kind::Compatibility, 3, 0,
     130, true},
    {"3.1 with GL_ARB_compatibility", {"3.1 Mesa 22.3.6", "1.40", "GL_ARB_compatibility GL_ARB_multitexture", 0, 0},
     Kind::Compatibility, 3, 1, 140, false},
    {"3.1 without it", {"3.1 Mesa 22.3.6", "1.40", "GL_ARB_multitexture", 0, 0}, Kind::Core, 3, 1, 140, false},
    {"ES 3.2 as Mesa says it", {"OpenGL ES 3.2 Mesa 22.3.6", "OpenGL ES GLSL ES 3.20", "GL_OES_rgb8_rgba8", 0, 0},
     Kind::Es, 3, 2, 320, false},
    {"ES 3.0 with a vendor's words", {"OpenGL ES 3.0 build 1.13@4850276", "OpenGL ES GLSL ES 3.00 build", "", 0, 0},
     Kind::Es, 3, 0, 300, false},
    {"ES profile bits never make it core", {"OpenGL ES 3.1 V@415.0", "OpenGL ES GLSL ES 3.10", "", 1, 1}, Kind::Es, 3,
     1, 310, false},
    {"GL 1.4 (Mesa told to say so)", {"1.4 Mesa 22.3.6", nullptr, MESA_COMPAT_EXTENSIONS, 1, 1}, Kind::Compatibility, 1,
     4, 0, true},
    {"GL 2.0 with GLSL 1.10", {"2.0 Mesa 22.3.6", "1.10", "GL_ARB_multitexture", 0, 0}, Kind::Compatibility, 2, 0, 110,
     false},
    {"a name that only starts alike", {"4.5 Mesa", "4.50", "GL_ARB_fragment_program_shadow", 0, 0},
     Kind::Compatibility, 4, 5, 450, false},
    {"nothing answered", {nullptr, nullptr, nullptr, 0, 0}, Kind::Compatibility, 0, 0, 0, false},
};

// The classifier works from the report alone, so no context is made here and the rows can describe
// drivers this machine does not have.
TEST(GLContextKind, ClassifiesWhatTheContextReports) {
    for (const ReportCase& c : REPORTS) {
        SCOPED_TRACE(c.what);
        GLContextFacts f = classifyGLContext(c.report);
        EXPECT_EQ(f.kind, c.kind);
        EXPECT_EQ(f.major, c.major);
        EXPECT_EQ(f.minor, c.minor);
        EXPECT_EQ(f.glsl, c.glsl);
        EXPECT_EQ(f.arbFragmentProgram, c.arbFragmentProgram);
    }
}

// Null and the empty string count as known and mean Default. Other values must match a name
// exactly, case and trailing space included: "core " returns false and still has to leave Default
// in the output.
TEST(GLPathSwitch, ParsesTheFourNamesAndNothingElse) {
    const struct {
        const char* value;
        bool known;
        GLRequest request;
    } cases[] = {
        {nullptr, true, GLRequest::Default}, {"", true, GLRequest::Default},    {"fixed", true, GLRequest::Fixed},
        {"shaders", true, GLRequest::Shaders}, {"core", true, GLRequest::Core}, {"es", true, GLRequest::Es},
        {"ES", false, GLRequest::Default},     {"core ", false, GLRequest::Default},
        {"gles", false, GLRequest::Default},   {"shader", false, GLRequest::Default},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value ? c.value : "(unset)");
        // Starts as Core so that a parser which leaves its output untouched fails on the rows that
        // expect Default, the rejected values among them.
        GLRequest request = GLRequest::Core;
        EXPECT_EQ(parseGLRequest(c.value, request), c.known);
        EXPECT_EQ(request, c.request);
    }
}

// Builds the facts by hand. The version numbers stay as GLContextFacts starts them, so the path
// table below rests on the kind, the GLSL version and the two extension flags alone.
GLContextFacts facts(Kind kind, int glsl, bool arbFragmentProgram, bool envmapBumpmap = false) {
    GLContextFacts f;
    f.kind = kind;
    f.glsl = glsl;
    f.arbFragmentProgram = arbFragmentProgram;
    f.envmapBumpmap = envmapBumpmap;
    return f;
}

// Core and ES contexts get the layer even when fixed is asked for. On compatibility a request for
// shaders, core or es gives the layer and fixed gives the fixed pipeline. With no request, either
// extension keeps the fixed pipeline; without both, the GLSL version decides: 450 is enough for
// the layer, 120 and 0 are not, and those stay fixed.
TEST(GLPathSwitch, ChoosesByTheContextThenByTheRequest) {
    using P = GLPath;
    using R = GLRequest;
    const struct {
        const char* what;
        GLContextFacts facts;
        R request;
        P path;
    } cases[] = {
        {"compatibility with ARB programs keeps the fixed pipeline", facts(Kind::Compatibility, 450, true), R::Default,
         P::Fixed},
        {"the driver's own bump extension", facts(Kind::Compatibility, 450, false, true), R::Default, P::Fixed},
        {"GLSL without ARB programs: the layer carries the bump read", facts(Kind::Compatibility, 450, false),
         R::Default, P::ShaderLayer},
        {"GLSL too old for the layer", facts(Kind::Compatibility, 120, false), R::Default, P::Fixed},
        {"no GLSL, no ARB programs", facts(Kind::Compatibility, 0, false), R::Default, P::Fixed},
        {"core has only the layer", facts(Kind::Core, 330, false), R::Default, P::ShaderLayer},
        {"ES has only the layer", facts(Kind::Es, 300, false), R::Default, P::ShaderLayer},
        {"fixed cannot bring back a core context's pipeline", facts(Kind::Core, 450, false), R::Fixed, P::ShaderLayer},
        {"fixed on compatibility without ARB programs", facts(Kind::Compatibility, 450, false), R::Fixed, P::Fixed},
        {"shaders on compatibility", facts(Kind::Compatibility, 450, true), R::Shaders, P::ShaderLayer},
        {"core asked, compatibility answered", facts(Kind::Compatibility, 450, true), R::Core, P::ShaderLayer},
        {"es asked, compatibility answered", facts(Kind::Compatibility, 450, true), R::Es, P::ShaderLayer},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(chooseGLPath(c.facts, c.request), c.path);
    }
}

// Real Mesa: each kind as it reports itself, and what the loader put in
// front of the table for it.
class RealContextKinds : public ::testing::Test {
protected:
    // A value left in the shell would change the path chosen for a compatibility context, so each
    // test starts with the switch unset.
    void SetUp() override { unsetenv("EMBM_GL"); }
    void TearDown() override { unsetenv("EMBM_GL"); }
};

TEST_F(RealContextKinds, EachKindIsSeenAsItIs) {
    const struct {
        OffscreenGL::Kind kind;
        Kind seen;
        GLPath path;
    } cases[] = {
        {OffscreenGL::Kind::Compatibility, Kind::Compatibility, GLPath::Fixed},
        {OffscreenGL::Kind::Core33, Kind::Core, GLPath::ShaderLayer},
        {OffscreenGL::Kind::Es30, Kind::Es, GLPath::ShaderLayer},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(offscreenKindName(c.kind));
        // A new context each turn, gone at the end of it: what glPathInUse() tells must be read
        // while this one exists.
        OffscreenGL gl(64, 64, c.kind);
        REQUIRE_GL(gl);
        const GLPathInUse& used = glPathInUse();
        EXPECT_EQ(used.facts.kind, c.seen);
        EXPECT_EQ(used.chosen, c.path);
        // Checked apart from the choice, because a chosen layer can still fail to go in.
        EXPECT_EQ(used.layerInstalled, c.path == GLPath::ShaderLayer);
        EXPECT_GE(used.facts.major, 3) << "Mesa gives at least the version asked for";
        // ES counts its shading language on its own scale: ES 3.0 comes with 300, desktop 3.3 with
        // 330.
        EXPECT_GE(used.facts.glsl, c.seen == Kind::Es ? 300 : 330);
        // The stand-in needs the fixed pipeline and ARB programs.
        EXPECT_EQ(envmapBumpmapStandInActive(), c.seen == Kind::Compatibility);
        EXPECT_EQ(used.facts.arbFragmentProgram, c.seen == Kind::Compatibility);
    }
}

TEST_F(RealContextKinds, TheSwitchMovesACompatibilityContextOntoTheLayer) {
    for (const char* value : {"shaders", "core", "es"}) {
        SCOPED_TRACE(value);
        // Has to be set before the context is made, since the path is settled while the context
        // comes up.
        setenv("EMBM_GL", value, 1);
        OffscreenGL gl(64, 64, OffscreenGL::Kind::Compatibility);
        REQUIRE_GL(gl);
        EXPECT_EQ(glPathInUse().facts.kind, Kind::Compatibility);
        EXPECT_EQ(glPathInUse().chosen, GLPath::ShaderLayer);
        EXPECT_TRUE(glPathInUse().layerInstalled);
        EXPECT_FALSE(envmapBumpmapStandInActive()) << "one layer at a time in front of the table";
    }
    setenv("EMBM_GL", "fixed", 1);
    OffscreenGL gl(64, 64, OffscreenGL::Kind::Compatibility);
    REQUIRE_GL(gl);
    EXPECT_EQ(glPathInUse().chosen, GLPath::Fixed);
    EXPECT_FALSE(glPathInUse().layerInstalled);
    EXPECT_TRUE(envmapBumpmapStandInActive());
}

// Run with MESA_EXTENSION_OVERRIDE=-GL_ARB_fragment_program (a ctest of its
// own): a compatibility context with GLSL but no ARB programs.
TEST_F(RealContextKinds, WithoutArbProgramsTheLayerCarriesTheBumpRead) {
    const char* override = std::getenv("MESA_EXTENSION_OVERRIDE");
    // The null test comes first because a std::string must not be built from a null pointer.
    // Without the override Mesa offers ARB programs and the expectations below would not hold.
    if (!override || std::string(override).find("-GL_ARB_fragment_program") == std::string::npos)
        GTEST_SKIP() << "needs MESA_EXTENSION_OVERRIDE=-GL_ARB_fragment_program";
    OffscreenGL gl(64, 64, OffscreenGL::Kind::Compatibility);
    REQUIRE_GL(gl);
    EXPECT_EQ(glPathInUse().facts.kind, Kind::Compatibility);
    EXPECT_FALSE(glPathInUse().facts.arbFragmentProgram);
    // SetUp left the switch unset, so the missing extension alone moves this context to the layer.
    EXPECT_EQ(glPathInUse().chosen, GLPath::ShaderLayer);
    EXPECT_TRUE(glPathInUse().layerInstalled);
    EXPECT_FALSE(envmapBumpmapStandInActive());
}

}  // namespace
