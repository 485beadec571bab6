// The sphere-map pass into the program's own render target on real Mesa,
// drawn through a framebuffer object and copied from the frame buffer: the
// two give the same map and mip levels; the framebuffer path leaves the
// window's pixels alone, binds back whatever framebuffer was bound before,
// and needs no window as large as the map.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "geometry/sphere_map_pass.h"
#include "platform/gl/gl_api.h"
#include "platform/gl/gl_capabilities.h"
#include "platform/gl/gl_recorder.h"
#include "tests/geometry/sphere_map_check.h"
#include "tests/support/offscreen_gl.h"
#include "texture/texture.h"

namespace {

// Renders sphere maps into targets made for either drawing path, reads their texels back and
// judges them against the CPU reference or against each other. Each test first calls start with
// the window size it needs, then makes targets, renders and reads levels. The path is settled when
// a target is made: makeTarget overrides the global capability flag for that moment, and the
// framebuffer name stored in the texture then goes into the pass through targetOf. The context,
// the capability record and the recorder are shared state, so TearDown puts them back for the next
// test.
struct Level {
    int side = 0;
    std::vector<std::uint8_t> rgb;
};

// Leaves the texture bound to GL_TEXTURE_2D. A level that does not exist reports width 0, so the
// result is then an empty vector with side 0.
Level readLevel(GLuint texture, int level) {
    Level out;
    glBindTexture(GL_TEXTURE_2D, texture);
    GLint height = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &out.side);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_HEIGHT, &height);
    EXPECT_EQ(height, out.side) << "level " << level;
    out.rgb.resize(static_cast<size_t>(out.side) * out.side * 3);
    // Rows must be packed tightly to fit the buffer. With the default alignment of 4, the 6-byte
    // rows of a 2 x 2 level would be padded to 8, and the read would write 14 bytes into 12.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    if (!out.rgb.empty()) glGetTexImage(GL_TEXTURE_2D, level, GL_RGB, GL_UNSIGNED_BYTE, out.rgb.data());
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    return out;
}

// Compares only the length both vectors share, and gives 0 when either is empty. Callers must
// therefore check that the sides match first, or a missing level would pass as identical.
int worstDifference(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    int worst = 0;
    for (size_t k = 0; k < a.size() && k < b.size(); ++k) worst = std::max(worst, std::abs(int(a[k]) - int(b[k])));
    return worst;
}

// Counts texels with at least one channel above 16, so that two equally black maps cannot pass a
// comparison unnoticed.
size_t litTexels(const std::vector<std::uint8_t>& rgb) {
    size_t lit = 0;
    for (size_t k = 0; k + 2 < rgb.size(); k += 3) lit += rgb[k] > 16 || rgb[k + 1] > 16 || rgb[k + 2] > 16;
    return lit;
}

// Starts from -1, which is no framebuffer name, so a query that writes nothing is not mistaken for
// binding 0.
GLint framebufferBinding(GLenum which = GL_FRAMEBUFFER_BINDING) {
    GLint binding = -1;
    glGetIntegerv(which, &binding);
    return binding;
}

// A render target made by the program, with or without framebuffer objects.
std::unique_ptr<Texture> makeTarget(bool framebufferObjects, int side, int filterMode) {
    const bool found = glCaps.framebufferObject;
    // The flag is overridden only while the target is created and restored before returning.
    // Rendering later runs with the discovered value for both kinds of target, so only what the
    // target itself holds tells the paths apart.
    glCaps.framebufferObject = framebufferObjects;
    auto texture = std::make_unique<Texture>();
    texture->createRenderTarget(side, side, false, filterMode);
    glCaps.framebufferObject = found;
    return texture;
}

SphereMapTarget targetOf(const Texture& t) {
    return SphereMapTarget{t.textureId, t.image.width, t.framebuffer, t.mipmapsAfterDrawing};
}

class SphereMapPaths : public ::testing::Test {
protected:
    // Called by each test instead of SetUp because the window size differs. A skip or fatal
    // failure in here returns only from this method, so the caller has to test for both before
    // going on.
    void start(int width, int height) {
        // A fresh record before the context: the loader fills part of it.
        glCaps = GLCapabilities{};
        gl = std::make_unique<OffscreenGL>(width, height);
        REQUIRE_GL(*gl);
        // Needs the context made just above, since the capabilities are those of the current
        // driver.
        ASSERT_TRUE(discoverGLCapabilities());
        ASSERT_TRUE(glCaps.framebufferObject) << "Mesa has framebuffer objects";
        cube = makeDirectionCubeMap(64);
        cubeTexture = uploadCubeMap(cube);
        // Sets the state the pass meets between frames, including the enabled depth test that one
        // of the tests expects to find again afterwards.
        pipelineState();
    }
    // The targets go before the context, so whatever GL work their destruction does still has one.
    // The capability record is cleared last, as its entries belong to the context that has gone.
    void TearDown() override {
        if (glrecorder::running()) glrecorder::stop();
        glrecorder::clear();
        targets.clear();
        gl.reset();
        glCaps = GLCapabilities{};
    }
    // The reference stays valid when more targets are added: the vector may move its pointers, but
    // the textures they own stay put.
    Texture& target(bool framebufferObjects, int side, int filterMode) {
        targets.push_back(makeTarget(framebufferObjects, side, filterMode));
        return *targets.back();
    }
    void render(const Texture& t, const CameraBasis& b) {
        renderSphereMap(b.right, b.up, b.forward, cubeTexture, targetOf(t));
    }
    // The window's lower-left square, as RGBA.
    std::vector<std::uint8_t> windowSquare(int side) const { return gl->readRGBA(0, 0, side, side); }

    std::unique_ptr<OffscreenGL> gl;
    DirectionCubeMap cube;
    GLuint cubeTexture = 0;
    std::vector<std::unique_ptr<Texture>> targets;
};

TEST_F(SphereMapPaths, BothPathsGiveTheSameMapAndMipLevels) {
    start(256, 256);
    if (IsSkipped() || HasFatalFailure()) return;
    const int side = 128;
    // One camera after the other: a mip chain left from the first would show.
    const CameraBasis cameras[] = {turnedCamera(35, -20, 15), turnedCamera(-120, 65, -70)};
    struct Case {
        int filterMode;
        // With side 128, level 7 is 128 >> 7 = 1 texel wide. Filters 1 and 0 have no mip chain, so
        // only level 0 is compared for them.
        std::vector<int> levels;  // compared; the last one is 1 x 1
    } cases[] = {{3, {0, 1, 3, 7}}, {2, {0, 2, 7}}, {1, {0}}, {0, {0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "filter " << c.filterMode);
        const Texture& copied = target(false, side, c.filterMode);
        const Texture& drawn = target(true, side, c.filterMode);
        // A zero framebuffer name here and a non-zero one below prove that the two targets really
        // take different paths.
        ASSERT_EQ(copied.framebuffer, 0u);
        ASSERT_NE(drawn.framebuffer, 0u);
        const bool mipmapped = c.filterMode == 2 || c.filterMode == 3;
        for (const CameraBasis& camera : cameras) {
            SCOPED_TRACE(testing::Message() << "forward " << camera.forward.x << " " << camera.forward.y << " "
                                            << camera.forward.z);
            // What the window holds before the pass stays there.
            glClearColor(0.25f, 0.5f, 0.75f, 1.0f);
            // Fills the window with a colour that is not black, so both a stray clear and stray
            // drawing would show. The clear colour goes back to black before the pass runs.
            glClear(GL_COLOR_BUFFER_BIT);
            glClearColor(0, 0, 0, 0);
            const std::vector<std::uint8_t> window = windowSquare(side);

            // Recording covers only the framebuffer path; the copying path would log
            // glCopyTexSubImage2D calls that are expected of it.
            glrecorder::start();
            render(drawn, camera);
            glrecorder::stop();
            EXPECT_TRUE(glrecorder::callsNamed("glGenerateMipmap").empty()) << "the levels are drawn";
            EXPECT_EQ(glrecorder::callsNamed("glFramebufferTexture2D").size(), mipmapped ? 8u : 0u)
                << "levels 1 to 7 drawn, then level 0 attached again";
            EXPECT_TRUE(glrecorder::callsNamed("glCopyTexSubImage2D").empty());
            glrecorder::clear();
            EXPECT_EQ(windowSquare(side), window) << "drawn straight into the texture, not into the window";

            // Must come after the window check, because this path draws into the window before
            // copying.
            render(copied, camera);
            const Comparison reference = compareWithCpu(readLevel(drawn.textureId, 0).rgb, side, camera, cube);
            // Radius 0.9 of a 128 map spans 57.6 texels, about 10400 texels in area, so 8000
            // catches a comparison that skipped much of the map.
            EXPECT_GT(reference.compared, 8000);
            EXPECT_EQ(reference.litOutside, 0);
            EXPECT_LT(reference.worst, 5.0);
            for (int level : c.levels) {
                SCOPED_TRACE(testing::Message() << "level " << level);
                const Level fromCopies = readLevel(copied.textureId, level);
                const Level fromFramebuffer = readLevel(drawn.textureId, level);
                ASSERT_EQ(fromFramebuffer.side, side >> level);
                ASSERT_EQ(fromCopies.side, fromFramebuffer.side);
                // The circle fills about 78% of the square, so more than half must be lit. For the
                // 1 x 1 level the integer division gives 0, so its single texel must be lit.
                EXPECT_GT(litTexels(fromFramebuffer.rgb), fromFramebuffer.rgb.size() / 3 / 2);
                EXPECT_LE(worstDifference(fromFramebuffer.rgb, fromCopies.rgb), 2);
            }
        }
    }
}

TEST_F(SphereMapPaths, BindsBackTheFramebufferThatWasBound) {
    start(256, 256);
    if (IsSkipped() || HasFatalFailure()) return;
    const int side = 128;
    const Texture& drawn = target(true, side, 3);
    const GLint windowFramebuffer = framebufferBinding();
    // A non-zero name matters: a pass that simply bound 0 afterwards would be caught in both cases
    // below.
    ASSERT_NE(windowFramebuffer, 0) << "the offscreen window is a framebuffer object of its own";

    // Another framebuffer, made after the render target.
    GLuint other = 0, otherColour = 0;
    glGenFramebuffers(1, &other);
    glBindFramebuffer(GL_FRAMEBUFFER, other);
    glGenRenderbuffers(1, &otherColour);
    glBindRenderbuffer(GL_RENDERBUFFER, otherColour);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, 32, 32);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, otherColour);
    ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));

    const CameraBasis camera = turnedCamera(35, -20, 15);
    const struct {
        const char* what;
        GLuint bound;
    } cases[] = {{"the window's framebuffer", GLuint(windowFramebuffer)}, {"another framebuffer", other}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        glBindFramebuffer(GL_FRAMEBUFFER, c.bound);
        render(drawn, camera);
        EXPECT_EQ(framebufferBinding(), GLint(c.bound));
        // The read binding is checked too, since it can differ from the draw binding and
        // glReadPixels below depends on it.
        EXPECT_EQ(framebufferBinding(GL_READ_FRAMEBUFFER_BINDING), GLint(c.bound));
        // What is drawn next lands there, and not in the map.
        glViewport(0, 0, 32, 32);
        glClearColor(1, 0, 0, 1);
        // Red can reach the pixel read below only if the clear hits the bound framebuffer. Had it
        // hit the map instead, the comparison with the CPU would fail, as texels beyond the circle
        // would no longer be black.
        glClear(GL_COLOR_BUFFER_BIT);
        glClearColor(0, 0, 0, 0);
        std::uint8_t pixel[4] = {};
        glReadPixels(5, 5, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
        EXPECT_EQ(pixel[0], 255);
        EXPECT_EQ(pixel[1], 0);
        const Comparison map = compareWithCpu(readLevel(drawn.textureId, 0).rgb, side, camera, cube);
        EXPECT_EQ(map.litOutside, 0);
        EXPECT_LT(map.worst, 5.0);
    }
    // The other framebuffer is still bound after the last case. Deleting it while bound would
    // revert the binding to 0, which is not the offscreen window here.
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(windowFramebuffer));
    glDeleteFramebuffers(1, &other);
    glDeleteRenderbuffers(1, &otherColour);
}

// Drawing the lower levels borrows the texture's filter and level range, the
// framebuffer's attachment and the depth test; all are as before afterwards,
// so the next frame draws into level 0 and samples every level.
TEST_F(SphereMapPaths, DrawingTheLevelsLeavesTheStateAsItWas) {
    start(256, 256);
    if (IsSkipped() || HasFatalFailure()) return;
    // Not in the program's table: the program never asks.
    auto getAttachment = reinterpret_cast<void (*)(GLenum, GLenum, GLenum, GLint*)>(
        OffscreenGL::procAddress("glGetFramebufferAttachmentParameteriv"));
    ASSERT_NE(getAttachment, nullptr);
    const CameraBasis camera = turnedCamera(35, -20, 15);
    const struct {
        int filterMode;
        GLint minFilter;
    } cases[] = {{2, GL_LINEAR_MIPMAP_NEAREST}, {3, GL_LINEAR_MIPMAP_LINEAR}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "filter " << c.filterMode);
        const Texture& drawn = target(true, 64, c.filterMode);
        ASSERT_TRUE(drawn.mipmapsAfterDrawing);
        render(drawn, camera);
        glBindTexture(GL_TEXTURE_2D, drawn.textureId);
        // The starting values differ from every expected result, so a query that writes nothing
        // fails its check.
        GLint minFilter = 0, baseLevel = -1, maxLevel = -1, attachedLevel = -1;
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, &baseLevel);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, &maxLevel);
        const GLint bound = framebufferBinding();
        // The attachment query answers for the bound framebuffer, so the target's is bound briefly
        // and the earlier one put back.
        glBindFramebuffer(GL_FRAMEBUFFER, drawn.framebuffer);
        getAttachment(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_FRAMEBUFFER_ATTACHMENT_TEXTURE_LEVEL, &attachedLevel);
        glBindFramebuffer(GL_FRAMEBUFFER, GLuint(bound));
        EXPECT_EQ(minFilter, c.minFilter);
        EXPECT_EQ(baseLevel, 0);
        // 1000 is GL's initial maximum level; a smaller value left over from drawing the levels
        // would keep the coarser ones from being sampled.
        EXPECT_EQ(maxLevel, 1000);
        EXPECT_EQ(attachedLevel, 0);
        EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    }
}

// A window of 64 x 48 and a map of 256: the whole map is drawn, and the mip
// chain is built from all of it.
TEST_F(SphereMapPaths, WindowSmallerThanTheMapStillGivesTheWholeMap) {
    start(64, 48);
    if (IsSkipped() || HasFatalFailure()) return;
    const int side = 256;
    const Texture& drawn = target(true, side, 3);
    // Without a framebuffer the pass would copy from a window too small to hold the map.
    ASSERT_NE(drawn.framebuffer, 0u);
    const CameraBasis camera = turnedCamera(-120, 65, -70);
    render(drawn, camera);

    const Level top = readLevel(drawn.textureId, 0);
    const Comparison map = compareWithCpu(top.rgb, side, camera, cube);
    // Radius 0.9 spans 115.2 texels here, about 41700 texels in area. A map cut off at 64 x 48
    // could not match the reference over that region.
    EXPECT_GT(map.compared, 35000);
    EXPECT_EQ(map.litOutside, 0);
    EXPECT_LT(map.worst, 5.0);
    EXPECT_LT(map.mean, 1.0);

    // Level 1 is the 2 x 2 mean of level 0 everywhere, far corner included.
    const Level half = readLevel(drawn.textureId, 1);
    ASSERT_EQ(half.side, side / 2);
    int worst = 0;
    for (int y = 0; y < half.side; ++y)
        for (int x = 0; x < half.side; ++x)
            for (int k = 0; k < 3; ++k) {
                // Channel k of level 0 at column i, row j. Texel (127, 127) of level 1 averages
                // columns and rows 254 and 255, the corner furthest from the window's origin.
                auto at = [&](int i, int j) { return int(top.rgb[(static_cast<size_t>(j) * side + i) * 3 + k]); };
                const double mean = (at(2 * x, 2 * y) + at(2 * x + 1, 2 * y) + at(2 * x, 2 * y + 1) +
                                     at(2 * x + 1, 2 * y + 1)) / 4.0;
                const int texel = half.rgb[(static_cast<size_t>(y) * half.side + x) * 3 + k];
                // Rounds the difference to the nearest integer, so the limit of 1 admits anything
                // below 1.5: a mean of 10.75 against 12 gives 1, against 9 gives 2.
                worst = std::max(worst, int(std::abs(texel - mean) + 0.5));
            }
    EXPECT_LE(worst, 1);
    EXPECT_GT(litTexels(half.rgb), half.rgb.size() / 3 / 2);
}

}  // namespace
