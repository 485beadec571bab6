// A rendering context the system takes away and gives back: the Scene goes
// with the context and is built again, once the context is current again,
// on the same window; a Scene that cannot be built ends the program as a
// failed F1 does.
#include "shell/scene_calls.h"
#include "shell/window.h"
#include "shell/window_proc.h"
#include "tests/shell/shell_fixture.h"

namespace {

class SceneRebuildTest : public ShellTest {
protected:
    void open() {
        ASSERT_TRUE(createGLWindow("EMBM", 640, 480, 32, false));
        ASSERT_EQ(sceneprobe::alive(), 1);
        ASSERT_NE(shellState.renderingContext, nullptr);
    }
    void TearDown() override {
        if (shellState.currentScene) destroyScene(shellState.currentScene);
        shellState.currentScene = nullptr;
        ShellTest::TearDown();
    }
};

TEST_F(SceneRebuildTest, LostContextTakesTheSceneRestoredOneBuildsItAgainAfterMakingItCurrent) {
    open();
    HWND window = shellState.windowHandle;
    HGLRC context = shellState.renderingContext;

    EXPECT_EQ(windowProc(window, WM_GL_CONTEXT_LOST, 0, 0), 0);
    EXPECT_EQ(sceneprobe::alive(), 0);
    EXPECT_EQ(shellState.currentScene, nullptr) << "nothing may draw on the lost context";
    // A size change while the context is away reaches no Scene.
    windowProc(window, WM_SIZE, 0, (480 << 16) | 640);

    const size_t from = win32double::calls().size();
    EXPECT_EQ(windowProc(window, WM_GL_CONTEXT_RESTORED, 0, 0), 0);
    EXPECT_EQ(sceneprobe::alive(), 1);
    ASSERT_NE(shellState.currentScene, nullptr);
    const size_t current = indexOf("wglMakeCurrent", from), created = indexOf("createScene", from);
    ASSERT_LT(current, created) << "the Scene is made after the context is current again";
    EXPECT_EQ(win32double::calls()[current].args,
              (std::vector<std::int64_t>{handle(shellState.deviceContext), handle(context)}));
    // The same window and context: no opening, no tear-down, no message.
    for (const char* call : {"CreateWindowEx", "DestroyWindow", "wglCreateContext", "wglDeleteContext", "MessageBox"})
        EXPECT_EQ(indexOf(call, from), win32double::calls().size()) << call;
    EXPECT_EQ(shellState.windowHandle, window);
    MSG msg{};
    EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
}

// A restoration without a loss first (the browser may report only the
// second) still leaves exactly one Scene.
TEST_F(SceneRebuildTest, RestoredWithoutLossReplacesTheScene) {
    open();
    windowProc(shellState.windowHandle, WM_GL_CONTEXT_RESTORED, 0, 0);
    EXPECT_EQ(sceneprobe::alive(), 1);
    EXPECT_EQ(countOf("destroyScene"), 1u);
}

TEST_F(SceneRebuildTest, FailuresOnTheRestoredContextEndTheProgramWithTheirMessage) {
    struct Case {
        const char* what;
        const char* failingCall;
        sceneprobe::Creation creation;
        const char* text;
    } cases[] = {
        {"no Scene", nullptr, sceneprobe::Creation::ReturnsNull, "Chyba pri vytvarani sceny."},
        {"a file missing", nullptr, sceneprobe::Creation::SetsLoadFailed, "Chyba pri vytvarani sceny."},
        {"the context cannot be made current", "wglMakeCurrent", sceneprobe::Creation::Succeeds,
         "Nejde aktivovat GL Rendering Context."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        open();
        windowProc(shellState.windowHandle, WM_GL_CONTEXT_LOST, 0, 0);
        if (c.failingCall) win32double::failCall(c.failingCall);
        sceneprobe::scriptCreations({c.creation});
        windowProc(shellState.windowHandle, WM_GL_CONTEXT_RESTORED, 0, 0);
        EXPECT_EQ(sceneprobe::alive(), 0);
        EXPECT_EQ(shellState.currentScene, nullptr);
        EXPECT_EQ(messageBoxes(), (std::vector<Box>{{c.text, "ERROR", MB_OK | MB_ICONEXCLAMATION, 0}}));
        MSG msg{};
        ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
        EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
        EXPECT_EQ(msg.wParam, 1u);
    }
}

}  // namespace

// The page's pixel density arrives once per window; a Scene made again on
// the same window (a restored context, a dropped picture) is told it too,
// or its overlay would shrink to a third on a phone.
TEST_F(SceneRebuildTest, SceneMadeAgainKeepsTheWindowsDensity) {
    open();
    const WPARAM dpi = (static_cast<WPARAM>(288) << 16) | 240;  // down, across
    windowProc(shellState.windowHandle, WM_DPICHANGED, dpi, 0);
    ASSERT_EQ(win32double::callsNamed("setSceneDpi").size(), 1u);

    const size_t from = win32double::calls().size();
    windowProc(shellState.windowHandle, WM_GL_CONTEXT_RESTORED, 0, 0);
    const size_t created = indexOf("createScene", from), told = indexOf("setSceneDpi", from);
    ASSERT_LT(created, win32double::calls().size());
    ASSERT_LT(told, win32double::calls().size()) << "the new Scene was not told the density";
    EXPECT_GT(told, created);
    EXPECT_EQ(win32double::calls()[told].args, (std::vector<std::int64_t>{240, 288}));
}

// Where the system never tells a density (the desktop), a Scene is made as
// it always was.
TEST_F(SceneRebuildTest, NoDensityToldNoneGiven) {
    open();
    windowProc(shellState.windowHandle, WM_GL_CONTEXT_RESTORED, 0, 0);
    EXPECT_EQ(countOf("setSceneDpi"), 0u);
}
