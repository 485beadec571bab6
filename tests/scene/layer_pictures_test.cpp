// The whole Scene on a core-profile 3.3 and on an ES 3.0 context, where only
// the shader layer draws, against the same frames on the fixed pipeline of a
// compatibility context in the same run: every phase's F11 and F12 pictures
// from the start view, the turned view, and the frame as shown with the
// status lines, the help page in both languages and the sphere map over it.
// The tolerance (tests/support/picture_tolerance.h) allows two levels, a few
// more on edges; the measured differences are printed for each picture.
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "platform/gl/gl_api.h"
#include "platform/gl/gl_path.h"
#include "platform/win32.h"
#include "scene/command_keys.h"
#include "scene/display_state.h"
#include "state/key_state.h"
#include "state/load_failed.h"
#include "state/settings.h"
#include "tests/scene/phase_pictures.h"
#include "tests/support/picture_tolerance.h"

namespace {

using Pictures = std::map<std::string, Picture>;

class LayerPictures : public PictureSceneTest, public ::testing::WithParamInterface<OffscreenGL::Kind> {
protected:
    // Everything the pictures test takes, on the current context.
    void takeSession(Pictures& out, bool seamlessCubeMaps = false) {
        ScratchDirectory dir;
        buildScene();
        ASSERT_FALSE(loadFailed);
        // OpenGL ES always filters cube maps across face seams; desktop GL
        // does so when asked, which makes its fixed pipeline the reference
        // for ES frames too.
        if (seamlessCubeMaps) glEnable(GL_TEXTURE_CUBE_MAP_SEAMLESS);
        frame();
        char name[64];
        for (int phase = 1; phase <= 11; ++phase) {
            Picture sphereMap, picture;
            ASSERT_TRUE(takePhasePictures(dir, phase, sphereMap, picture)) << "phase " << phase;
            std::snprintf(name, sizeof name, "start-phase%02d", phase);
            out[name] = picture;
            out[std::string(name) + "-spheremap"] = sphereMap;
        }
        turnLeftAndUp();
        for (int phase : {1, 4, 10}) {
            Picture sphereMap, picture;
            ASSERT_TRUE(takePhasePictures(dir, phase, sphereMap, picture)) << "turned, phase " << phase;
            std::snprintf(name, sizeof name, "turned-phase%02d", phase);
            out[name] = picture;
            out[std::string(name) + "-spheremap"] = sphereMap;
        }
        const struct {
            const char* name;
            int phase;
            bool english;
            bool help;
            bool sphereMap;
        } overlays[] = {
            {"overlay-phase02", 2, true, false, false},
            {"overlay-phase04", 4, true, false, false},
            {"overlay-phase04-help", 4, true, true, false},
            {"overlay-phase08-spheremap-help-slovak", 8, false, true, true},
            {"overlay-phase11-slovak", 11, false, false, false},
        };
        for (int i = 0; i < 70; ++i) frame();  // over a second: the measured rate is shown
        for (const auto& o : overlays) {
            displayState.phase = o.phase;
            settings.english = o.english;
            displayState.showSphereMap = o.sphereMap;
            keyState.keys[KEY_H] = o.help ? 1 : 0;
            out[o.name] = shownFrame();
        }
        keyState.keys[KEY_H] = 0;
        destroyScene();
    }

    Picture shownFrame() {
        frame();
        std::vector<std::uint8_t> rgba = gl->readRGBA();
        Picture p;
        p.width = gl->width();
        p.height = gl->height();
        p.rgb.reserve(rgba.size() / 4 * 3);
        for (size_t i = 0; i < rgba.size(); i += 4) p.rgb.insert(p.rgb.end(), &rgba[i], &rgba[i + 3]);
        return p;
    }
};

TEST_P(LayerPictures, EveryPictureAsOnTheFixedPipeline) {
    ASSERT_EQ(std::system("convert -version >/dev/null 2>&1"), 0) << "ImageMagick writes the differing pictures";
    // The fixture's context is a compatibility one: the reference.
    ASSERT_EQ(glPathInUse().chosen, GLPath::Fixed);
    Pictures fixed;
    takeSession(fixed, GetParam() == OffscreenGL::Kind::Es30);
    if (HasFatalFailure()) return;

    gl.reset();
    resetProgramState();
    gl = std::make_unique<OffscreenGL>(800, 600, GetParam());
    REQUIRE_GL(*gl);
    ASSERT_TRUE(glPathInUse().layerInstalled) << "the shader layer is not in front of the table";
    Pictures layer;
    takeSession(layer);
    if (HasFatalFailure()) return;

    ASSERT_EQ(layer.size(), fixed.size());
    const char* keep = std::getenv("EMBM_WRITE_PICTURES");
    for (const auto& [name, expected] : fixed) {
        const Picture& actual = layer[name];
        ASSERT_EQ(actual.width, expected.width) << name;
        ASSERT_EQ(actual.height, expected.height) << name;
        const PictureMeasure m = measurePictures(actual.width, actual.height, actual.rgb.data(), expected.rgb.data());
        std::printf("%-40s %s\n", name.c_str(), describe(m).c_str());
        EXPECT_TRUE(withinTolerance(m)) << name << " on " << offscreenKindName(GetParam()) << ": " << describe(m);
        if (keep && *keep && !withinTolerance(m)) {
            const std::string base =
                std::string(keep) + "/" + (GetParam() == OffscreenGL::Kind::Es30 ? "es30-" : "core33-") + name;
            writePng(expected, base + "-fixed.png");
            writePng(actual, base + "-layer.png");
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, LayerPictures,
                         ::testing::Values(OffscreenGL::Kind::Core33, OffscreenGL::Kind::Es30),
                         [](const ::testing::TestParamInfo<OffscreenGL::Kind>& info) {
                             return info.param == OffscreenGL::Kind::Core33 ? std::string("Core33")
                                                                             : std::string("Es30");
                         });

}  // namespace
