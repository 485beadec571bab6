// The warm-up through which the Scene tells the layer its states: draws in
// it build their programs and draw nothing, the same state drawn after it
// builds nothing and is drawn; on the fixed pipeline there is none. A Scene
// set up on the layer has run its frames through it and put back what the
// frames read besides GL: the keys held, the phase; programs the driver
// refuses there are said on standard error, in one line.
#define EMBM_GL_NO_MACROS
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/gl/gl_api.h"
#include "platform/gl/shader_layer.h"
#include "platform/gl/shader_layer_warm_up.h"
#include "scene/command_keys.h"
#include "scene/display_state.h"
#include "scene/scene.h"
#include "state/key_state.h"
#include "state/load_failed.h"
#include "tests/platform/gl/shader_layer/layer_context.h"
#include "tests/scene/scene_fixture.h"
#include "tests/support/offscreen_gl.h"

namespace {

// The quads below span -1 to 1 in x and y, so whatever is drawn covers the whole target and its
// centre pixel tells drawn from not drawn.
constexpr int SIDE = 8;

// The texture coordinate is given once and stays current for all four vertices, so every pixel
// samples the same point. Colour and enables are the caller's, which lets one quad serve the
// textured and the plain tests.
void quad() {
    glTable.glBegin(GL_QUADS);
    glTable.glTexCoord2f(0.5f, 0.5f);
    glTable.glVertex2f(-1.0f, -1.0f);
    glTable.glVertex2f(1.0f, -1.0f);
    glTable.glVertex2f(1.0f, 1.0f);
    glTable.glVertex2f(-1.0f, 1.0f);
    glTable.glEnd();
}

// With SIDE 8 the centre is pixel (4, 4): (4 * 8 + 4) * 4 = 144 is the offset of its red byte in
// the tightly packed RGBA rows.
std::uint8_t centreRed(const KindContext& gl) {
    const std::vector<std::uint8_t> rgba = gl.readRGBA();
    return rgba[((SIDE / 2) * SIDE + SIDE / 2) * 4];
}

class WarmUp : public ::testing::TestWithParam<ContextKind> {};

TEST_P(WarmUp, BuildsTheStateAndDrawsNothing) {
    KindContext gl(GetParam(), SIDE, SIDE);
    REQUIRE_GL(gl);
    GLuint red = 0;
    const GLubyte texel[3] = {255, 0, 0};
    glTable.glGenTextures(1, &red);
    glTable.glBindTexture(GL_TEXTURE_2D, red);
    // The default minifying filter needs mipmaps; with level 0 alone the texture would be
    // incomplete and the quad would not come out red.
    glTable.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTable.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, 1, 1, 0, GL_RGB, GL_UNSIGNED_BYTE, texel);
    glTable.glEnable(GL_TEXTURE_2D);
    glTable.glDisable(GL_DEPTH_TEST);
    glTable.glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glTable.glClear(GL_COLOR_BUFFER_BIT);

    // Taken after the clear, so the differences below count only what the two quads cause.
    const int built = shaderLayerStats().programsBuilt, draws = shaderLayerStats().draws;
    ASSERT_TRUE(beginShaderLayerWarmUp());
    quad();
    // Ends the batch while the pass is still open; a quad held past the end of the pass would be
    // counted as an ordinary draw.
    glTable.glFlush();
    EXPECT_EQ(endShaderLayerWarmUp(), 0) << shaderLayerLastProgramError();
    EXPECT_EQ(shaderLayerStats().programsBuilt - built, 1) << "the textured state's program";
    EXPECT_EQ(shaderLayerStats().draws, draws) << "nothing drawn";
    EXPECT_EQ(centreRed(gl), 0);

    // Nothing in the state has changed since the pass, so this quad must find its program ready:
    // the count stays one above `built`.
    quad();
    EXPECT_EQ(centreRed(gl), 255) << "drawn after the warm-up";
    EXPECT_EQ(shaderLayerStats().programsBuilt - built, 1) << "and built before it";
    EXPECT_EQ(endShaderLayerWarmUp(), 0) << "no pass open";
    EXPECT_EQ(glTable.glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

INSTANTIATE_TEST_SUITE_P(Contexts, WarmUp, ::testing::Values(ContextKind::Core33, ContextKind::Es30),
                         [](const ::testing::TestParamInfo<ContextKind>& info) {
                             return std::string(info.param == ContextKind::Core33 ? "Core33" : "Es30");
                         });

TEST(WarmUpFixed, NoneOnTheFixedPipeline) {
    KindContext gl(ContextKind::Compatibility, SIDE, SIDE);
    REQUIRE_GL(gl);
    // The checks below hold only where the fixed pipeline itself draws.
    if (shaderLayerInstalled()) GTEST_SKIP() << "this compatibility context got the layer";
    EXPECT_FALSE(beginShaderLayerWarmUp());
    glTable.glDisable(GL_TEXTURE_2D);
    glTable.glColor3f(1.0f, 0.0f, 0.0f);
    quad();
    EXPECT_EQ(centreRed(gl), 255) << "draws as ever";
    EXPECT_EQ(endShaderLayerWarmUp(), 0);
}

TEST(WarmUpScene, SetUpBuildsTheFramesStatesAndPutsBackWhatTheyRead) {
    resetProgramState();
    KindContext gl(ContextKind::Core33, 800, 600);
    REQUIRE_GL(gl);
    ScratchDirectory dir;
    // Both values are set before the Scene exists, since its constructor runs the warm-up frames.
    // A space press consumed there would move the phase on from 2 and be lost to the first real
    // frame.
    displayState.phase = 2;
    keyState.keys[VK_SPACE] = 1;  // pressed during the set-up: for the first frame
    const int built = shaderLayerStats().programsBuilt;
    Scene* scene = new Scene;
    ASSERT_FALSE(loadFailed);
    EXPECT_GT(shaderLayerStats().programsBuilt - built, 5) << "the frames' states, built at set-up";
    EXPECT_EQ(displayState.phase, 2);
    EXPECT_EQ(keyState.keys[VK_SPACE], 1);
    EXPECT_EQ(keyState.keys[KEY_H], 0);
    EXPECT_EQ(shaderLayerStats().programsRejected, 0) << shaderLayerLastProgramError();

    // The baseline for the frames: from here on the count may not move, whichever phase is drawn.
    const int afterSetUp = shaderLayerStats().programsBuilt;
    scene->renderFrame();
    EXPECT_EQ(displayState.phase, 3) << "the space the set-up kept";
    for (int phase = 1; phase <= PHASE_COUNT; ++phase) {
        displayState.phase = phase;
        // Odd phases are drawn with the key held and even ones without, so each phase is seen in
        // one of the two key states.
        keyState.keys[KEY_H] = static_cast<unsigned char>(phase % 2);
        scene->renderFrame();
    }
    EXPECT_EQ(shaderLayerStats().programsBuilt, afterSetUp) << "no frame builds a program";
    keyState.keys[KEY_H] = 0;
    scene->release();
    delete scene;
    resetProgramState();
}

// The driver refuses every program after the layer's install.
void EMBM_GLAPI refusingGetProgramiv(GLuint program, GLenum pname, GLint* params);
void EMBM_GLAPI refusingInfoLog(GLuint, GLsizei room, GLsizei* length, GLchar* log);
decltype(GLTable::glGetProgramiv) realGetProgramiv = nullptr;

// The real query runs first, so other parameters keep their true values and only the link status
// is overwritten. `realGetProgramiv` must be set before this goes into the driver table.
void EMBM_GLAPI refusingGetProgramiv(GLuint program, GLenum pname, GLint* params) {
    realGetProgramiv(program, pname, params);
    if (pname == GL_LINK_STATUS) *params = GL_FALSE;
}

void EMBM_GLAPI refusingInfoLog(GLuint, GLsizei room, GLsizei* length, GLchar* log) {
    const char text[] = "refused by the test\nsecond line";
    // The text is 32 bytes with its terminator. Given room for 16, it copies 16, overwrites the
    // last with the terminator and reports a length of 15.
    const GLsizei n = static_cast<GLsizei>(sizeof text) < room ? static_cast<GLsizei>(sizeof text) : room;
    std::memcpy(log, text, static_cast<std::size_t>(n));
    if (n > 0) log[n - 1] = '\0';
    if (length) *length = n - 1;
}

TEST(WarmUpScene, ProgramsTheDriverRefusesAreSaidInOneLine) {
    resetProgramState();
    KindContext gl(ContextKind::Core33, 800, 600);
    REQUIRE_GL(gl);
    ScratchDirectory dir;
    // Saved and replaced only once the context stands, so that the refusals begin with the Scene's
    // set-up.
    realGetProgramiv = glDriver.glGetProgramiv;
    const auto realInfoLog = glDriver.glGetProgramInfoLog;
    glDriver.glGetProgramiv = &refusingGetProgramiv;
    glDriver.glGetProgramInfoLog = &refusingInfoLog;
    const int rejected = shaderLayerStats().programsRejected;
    ::testing::internal::CaptureStderr();
    Scene* scene = new Scene;
    const std::string said = ::testing::internal::GetCapturedStderr();
    // Put back before the first assertion on the output, because a failing ASSERT leaves the test
    // at once and would otherwise leave the refusing entries in the table.
    glDriver.glGetProgramiv = realGetProgramiv;
    glDriver.glGetProgramInfoLog = realInfoLog;
    // An upper bound only: it counts every refusal during construction, while the message speaks
    // of the warm-up's states.
    const int refusedInSetUp = shaderLayerStats().programsRejected - rejected;  // the splash's too
    const std::string start = "embm: the GL driver refused the programs of ";
    const std::size_t at = said.find(start);
    ASSERT_NE(at, std::string::npos) << said;
    // Reading starts right behind the prefix and stops at the first character that is not a digit,
    // so "12 drawing states" gives 12.
    const int refused = std::atoi(said.c_str() + at + start.size());
    EXPECT_GT(refused, 5) << said;
    EXPECT_LE(refused, refusedInSetUp) << said;
    // The newline directly after the driver's words is part of the match, so nothing may follow
    // them on that line.
    EXPECT_NE(said.find(std::to_string(refused) + " drawing states, which are not drawn: refused by the test\n"),
              std::string::npos)
        << said;
    // Searching from one past the first match finds only a second message.
    EXPECT_EQ(said.find(start, at + 1), std::string::npos) << "one line: " << said;
    const std::string line = said.substr(at, said.find('\n', at) - at);
    EXPECT_EQ(line.find("second line"), std::string::npos) << "the driver's first line only: " << line;
    scene->release();
    delete scene;
    resetProgramState();
}

}  // namespace
