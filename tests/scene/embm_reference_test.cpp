// An independent check of the per-vertex sphere-map coordinates computed on
// the processor: with the bump map flattened, the bump-mapped sphere of
// phase 4 must look like phase 3, where Mesa generates the sphere-map
// coordinates itself (GL_SPHERE_MAP). The same holds for the square and the
// cube (phases 7 against 6, 10 against 9).
#define EMBM_GL_NO_MACROS
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/win32.h"
#include "platform/gl/gl_api.h"
#include "scene/command_keys.h"
#include "scene/display_state.h"
#include "state/key_state.h"
#include "state/load_failed.h"
#include "tests/scene/scene_fixture.h"

namespace {

class EmbmReference : public BuiltSceneTest {
protected:
    // The bump-mapped meshes take eye-space normals from the modelview's
    // rotation part, the driver from its inverse transpose; the two agree for
    // an orthonormal view. The start view is normalised but not quite
    // orthogonal, so the comparison starts from the reset view, turned left
    // and up by the arrow and Page Up keys (which keep the frame orthonormal).
    void turnToAnOrthonormalView() { turnLeftAndUp(); }

    // Colour and depth of the frame just rendered.
    void capture(std::vector<std::uint8_t>& rgba, std::vector<float>& depth) {
        rgba = gl->readRGBA();
        depth.assign(800 * 600, 1.0f);
        glDriver.glReadPixels(0, 0, 800, 600, GL_DEPTH_COMPONENT, GL_FLOAT, depth.data());
    }
};

struct Comparison {
    size_t pixels = 0;
    double meanDifference = 0;
    double share8 = 0;  // share of pixels whose largest channel difference exceeds 8
};

// Compares the object's pixels: those nearer than the skybox in both frames,
// below the two text rows.
Comparison compareObject(const std::vector<std::uint8_t>& a, const std::vector<float>& depthA,
                         const std::vector<std::uint8_t>& b, const std::vector<float>& depthB) {
    const float objectDepth = 0.975f;  // eye distance about 4: the object is nearer, the skybox farther
    Comparison c;
    size_t over = 0;
    double sum = 0;
    for (int y = 0; y < 560; ++y)
        for (int x = 0; x < 800; ++x) {
            size_t i = static_cast<size_t>(y) * 800 + x;
            if (depthA[i] >= objectDepth || depthB[i] >= objectDepth) continue;
            int worst = 0;
            for (int k = 0; k < 3; ++k) {
                int d = std::abs(int(a[i * 4 + k]) - int(b[i * 4 + k]));
                sum += d;
                worst = std::max(worst, d);
            }
            ++c.pixels;
            over += worst > 8;
        }
    if (c.pixels) {
        c.meanDifference = sum / (3.0 * c.pixels);
        c.share8 = double(over) / c.pixels;
    }
    return c;
}

}  // namespace

TEST_F(EmbmReference, FlatBumpMapReflectsLikeTheDriversSphereMap) {
    for (int i = 0; i < 40; ++i) {
        press(KEY_N);
        frame();
    }
    turnToAnOrthonormalView();
    ASSERT_LT(displayState.bumpiness, 1e-4f);
    struct Case {
        int plain, bumped;
        size_t minimumPixels;
    } cases[] = {{3, 4, 50000}, {6, 7, 30000}, {9, 10, 30000}};
    for (const Case& c : cases) {
        SCOPED_TRACE("phase " + std::to_string(c.bumped) + " against " + std::to_string(c.plain));
        std::vector<std::uint8_t> plain, bumped;
        std::vector<float> plainDepth, bumpedDepth;
        displayState.phase = c.plain;
        frame();
        capture(plain, plainDepth);
        displayState.phase = c.bumped;
        frame();
        capture(bumped, bumpedDepth);
        Comparison result = compareObject(plain, plainDepth, bumped, bumpedDepth);
        std::printf("phase %d against %d: %zu object pixels, mean difference %.3f, %.2f%% over 8\n", c.bumped,
                    c.plain, result.pixels, result.meanDifference, 100 * result.share8);
        EXPECT_GT(result.pixels, c.minimumPixels) << "the object covers a good part of the picture";
        EXPECT_LT(result.meanDifference, 0.5);
        EXPECT_LT(result.share8, 0.002);
    }
}

// The comparison must be able to fail: with the bumps at full strength the
// bump-mapped sphere differs clearly from the plain one.
TEST_F(EmbmReference, FullBumpsDifferFromTheDriversSphereMap) {
    turnToAnOrthonormalView();
    std::vector<std::uint8_t> plain, bumped;
    std::vector<float> plainDepth, bumpedDepth;
    displayState.phase = 3;
    frame();
    capture(plain, plainDepth);
    displayState.phase = 4;
    frame();
    capture(bumped, bumpedDepth);
    Comparison result = compareObject(plain, plainDepth, bumped, bumpedDepth);
    std::printf("full bumps: mean difference %.3f\n", result.meanDifference);
    EXPECT_GT(result.pixels, 50000u);
    EXPECT_GT(result.meanDifference, 4.0);
}
