// Opening and closing the window: the calls and their arguments, every failing
// step with its own message and tear-down, the display-mode results and the
// question, and the tear-down messages.
#include <cstring>

#include "shell/window.h"
#include "shell/window_proc.h"
#include "tests/shell/shell_fixture.h"

namespace {

const char* const TITLE = "Environment mapped bump mapping (EMBM)";
// Creation failures use the exclamation icon, tear-down failures the information icon, and the
// display-mode texts and the closing message the stop icon. MB_OK is zero, so the icon flag alone
// makes up the value.
const std::int64_t EXCLAMATION = MB_OK | MB_ICONEXCLAMATION;
const std::int64_t INFORMATION = MB_OK | MB_ICONINFORMATION;
const std::int64_t STOP = MB_OK | MB_ICONSTOP;
const char* const QUESTION = "Chyba pri inicializacii grafickeho rezimu. Chcete pokracovat v okne?";
const char* const MODE_CAPTION = "Chyba pri inicializacii grafickeho rezimu";

// The whole list of recorded calls for a successful windowed opening. It is compared for equality,
// so an extra, missing or moved call fails the test. The order follows Win32 and WGL: the window
// needs its class, the context needs a pixel format on the device context, and the scene needs a
// current context.
const std::vector<std::string> OPENING = {
    "LoadCursor",     "RegisterClassEx", "AdjustWindowRectEx", "CreateWindowEx",      "DragAcceptFiles", "GetDC",
    "ChoosePixelFormat", "SetPixelFormat", "wglCreateContext", "wglMakeCurrent",     "ShowWindow",
    "SetForegroundWindow", "SetFocus",   "createScene"};

using WindowTest = ShellTest;

TEST_F(WindowTest, WindowedOpeningCallsInOrderWithTheirArguments) {
    settings.fullscreen = true;  // overwritten by the argument
    // The double hands this number out as the chosen format. Further down the same 3 must arrive
    // as the second argument of SetPixelFormat, which shows that the choice is passed on.
    win32double::setChosenPixelFormat(3);
    ASSERT_TRUE(createGLWindow(TITLE, 640, 480, 32, false));
    // This comparison has to come before the test's own AdjustWindowRectEx call below, which would
    // add a name to the record.
    EXPECT_EQ(win32double::callNames(), OPENING);
    EXPECT_FALSE(settings.fullscreen);
    EXPECT_EQ(countOf("ChangeDisplaySettings"), 0u);
    EXPECT_TRUE(messageBoxes().empty());

    const WNDCLASSEX& wc = win32double::lastRegisteredClass();
    EXPECT_EQ(wc.cbSize, sizeof(WNDCLASSEX));
    EXPECT_EQ(wc.style, static_cast<UINT>(CS_HREDRAW | CS_VREDRAW | CS_OWNDC));
    EXPECT_EQ(wc.lpfnWndProc, &windowProc);
    EXPECT_EQ(wc.cbClsExtra, 0);
    EXPECT_EQ(wc.cbWndExtra, 0);
    EXPECT_EQ(wc.hInstance, INSTANCE);
    EXPECT_EQ(wc.hIcon, nullptr);
    EXPECT_EQ(wc.hIconSm, nullptr);
    EXPECT_EQ(wc.hbrBackground, nullptr);
    EXPECT_EQ(wc.lpszMenuName, nullptr);
    EXPECT_STREQ(wc.lpszClassName, "OpenGL");
    // Win32 wants a null instance when a predefined cursor such as IDC_ARROW is loaded, hence the
    // 0 in front.
    auto cursor = win32double::callsNamed("LoadCursor")[0];
    EXPECT_EQ(cursor.args, (std::vector<std::int64_t>{0, handle(IDC_ARROW)}));
    EXPECT_NE(wc.hCursor, nullptr);

    const DWORD style = WS_OVERLAPPEDWINDOW, exStyle = WS_EX_APPWINDOW | WS_EX_WINDOWEDGE;
    auto adjust = win32double::callsNamed("AdjustWindowRectEx")[0];
    // The client size goes in with the plain style. The two WS_CLIP flags are added only for
    // CreateWindowEx, where they keep OpenGL from drawing over sibling and child windows.
    EXPECT_EQ(adjust.args, (std::vector<std::int64_t>{0, 0, 640, 480, style, FALSE, exStyle}));
    // The outer size is worked out by the same function the opening uses, so the expected width
    // and height hold whatever border the double adds.
    RECT outer{0, 0, 640, 480};
    AdjustWindowRectEx(&outer, style, FALSE, exStyle);
    auto create = win32double::callsNamed("CreateWindowEx")[0];
    EXPECT_EQ(create.text, TITLE);
    EXPECT_EQ(create.caption, "OpenGL");
    EXPECT_EQ(create.args, (std::vector<std::int64_t>{exStyle, style | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0, 0,
                                                      outer.right - outer.left, outer.bottom - outer.top, 0, 0,
                                                      handle(INSTANCE), 0}));
    // Closes the circle: after the borders are added to the window, the client area must again be
    // the 640 x 480 asked for.
    RECT client{};
    ASSERT_TRUE(GetClientRect(shellState.windowHandle, &client));
    EXPECT_EQ(client.right - client.left, 640);
    EXPECT_EQ(client.bottom - client.top, 480);

    EXPECT_EQ(win32double::callsNamed("SetPixelFormat")[0].args[1], 3);
    EXPECT_EQ(win32double::callsNamed("ShowWindow")[0].args,
              (std::vector<std::int64_t>{handle(shellState.windowHandle), SW_SHOW}));
    EXPECT_EQ(win32double::callsNamed("createScene")[0].args, (std::vector<std::int64_t>{1}))
        << "the Scene is set up with the context current";
    EXPECT_EQ(win32double::currentContext(), shellState.renderingContext);
    EXPECT_NE(shellState.deviceContext, nullptr);
    EXPECT_NE(shellState.currentScene, nullptr);
}

TEST_F(WindowTest, PixelFormatDescriptorEveryField) {
    ASSERT_TRUE(createGLWindow(TITLE, 800, 600, 16, false));
    PIXELFORMATDESCRIPTOR expected;
    // The comparison below covers raw bytes, so the fields not set here must be zero in both
    // structures.
    std::memset(&expected, 0, sizeof expected);
    expected.nSize = sizeof expected;
    expected.nVersion = 1;
    expected.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    expected.iPixelType = PFD_TYPE_RGBA;
    // This is the bits argument of the createGLWindow call above; passing 32 there would call for
    // 32 here.
    expected.cColorBits = 16;
    expected.cDepthBits = 24;
    expected.iLayerType = PFD_MAIN_PLANE;
    const PIXELFORMATDESCRIPTOR& sent = win32double::lastPixelFormatRequest();
    EXPECT_EQ(std::memcmp(&sent, &expected, sizeof expected), 0);
    // 40 bytes is the size of the structure in Win32. A field missing from the declaration in use
    // would show up here, which the byte comparison alone could not tell.
    EXPECT_EQ(sizeof expected, 40u);
}

TEST_F(WindowTest, FullscreenOpeningChangesTheModeAndTheTearDownRestoresItFirst) {
    ASSERT_TRUE(createGLWindow(TITLE, 1024, 768, 32, true));
    EXPECT_TRUE(settings.fullscreen);
    EXPECT_TRUE(win32double::displayModeChanged());
    auto change = win32double::callsNamed("ChangeDisplaySettings")[0];
    // The numbers after the flags are the structure's size, its field mask, then width, height and
    // bits. dmFields has to name the three members, since Windows ignores those that are not
    // flagged.
    EXPECT_EQ(change.args, (std::vector<std::int64_t>{1, CDS_FULLSCREEN, sizeof(DEVMODE),
                                                      DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT, 1024, 768, 32}));
    DEVMODE expected;
    std::memset(&expected, 0, sizeof expected);
    expected.dmSize = sizeof expected;
    expected.dmFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT;
    expected.dmPelsWidth = 1024;
    expected.dmPelsHeight = 768;
    expected.dmBitsPerPel = 32;
    EXPECT_EQ(std::memcmp(&win32double::lastDisplayModeRequest(), &expected, sizeof expected), 0)
        << "every other field of the mode is zero";
    // The mode is switched before the window is measured and created, so the window is made on a
    // screen that already has its size.
    EXPECT_LT(indexOf("ChangeDisplaySettings"), indexOf("AdjustWindowRectEx"));

    auto create = win32double::callsNamed("CreateWindowEx")[0];
    // A popup window has no border or caption, so there is no window edge style and the client
    // area equals the full 1024 x 768.
    EXPECT_EQ(create.args[0], WS_EX_APPWINDOW);
    EXPECT_EQ(create.args[1], WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
    RECT client{};
    GetClientRect(shellState.windowHandle, &client);
    EXPECT_EQ(client.right, 1024);
    EXPECT_EQ(client.bottom, 768);

    // Marks the end of the opening in the record, so that the list below holds nothing but the
    // tear-down.
    size_t start = win32double::calls().size();
    killGLWindow();
    // The context is released before it is deleted, the device context before its window is
    // destroyed, and the class goes last because Windows refuses to unregister a class that still
    // has a window. No destroyScene appears: killGLWindow leaves the current scene alone.
    EXPECT_EQ(namesFrom(start), (std::vector<std::string>{"ChangeDisplaySettings", "wglMakeCurrent",
                                                          "wglDeleteContext", "ReleaseDC", "DestroyWindow",
                                                          "UnregisterClass"}));
    // Zero for both arguments is how ChangeDisplaySettings returns to the mode stored in the
    // registry. The next line expects the same for wglMakeCurrent, which then leaves no context
    // current.
    EXPECT_EQ(win32double::calls()[start].args, (std::vector<std::int64_t>{0, 0}));
    EXPECT_EQ(win32double::calls()[start + 1].args, (std::vector<std::int64_t>{0, 0}));
    EXPECT_FALSE(win32double::displayModeChanged());
    EXPECT_FALSE(win32double::classRegistered("OpenGL"));
    EXPECT_TRUE(messageBoxes().empty());
    EXPECT_EQ(shellState.renderingContext, nullptr);
    // The instance handle outlives a tear-down that goes well; the test of failing tear-downs
    // shows the one case where it is cleared.
    EXPECT_EQ(shellState.instanceHandle, INSTANCE);
}

// One way for the opening to fail, with what must follow. The box text is the same in both
// languages; the english and slovak members are fragments looked up in the plain line.
struct FailingStep {
    const char* what;  // the double's call to fail, or a Scene outcome
    sceneprobe::Creation scene;
    const char* text;
    std::vector<std::string> tearDown;  // between the failing call and the message
    const char* english;  // in the plain line before the box, with the settings' 800 x 600 x 16
    const char* slovak;
};

// What killGLWindow calls for a fully opened window that did not change the display mode.
const std::vector<std::string> FULL_TEAR_DOWN = {"wglMakeCurrent", "wglDeleteContext", "ReleaseDC",
                                                 "DestroyWindow", "UnregisterClass"};

// The rows follow the order of the opening, and the tear-down grows with what exists by then.
// After a failed GetDC there is a window but no device context, so the list is DestroyWindow and
// UnregisterClass. After a failed wglMakeCurrent the context exists, so it is released and deleted
// too. In the last row a scene was made but reported a failed load, so it is destroyed first,
// while the context still exists.
const FailingStep FAILING_STEPS[] = {
    {"RegisterClassEx", sceneprobe::Creation::Succeeds, "Chyba pri registracii triedy okna.", {}, "refused the window class", "odmietol triedu okna"},
    {"CreateWindowEx", sceneprobe::Creation::Succeeds, "Chyba pri tvorbe okna.", {"UnregisterClass"}, "window of 800 x 600 could be made", "800 x 600 sa nepodarilo vytvorit"},
    {"GetDC", sceneprobe::Creation::Succeeds, "Nejde vytvorit GL Device Context.",
     {"DestroyWindow", "UnregisterClass"}, "no surface to draw on", "nedostalo plochu"},
    {"ChoosePixelFormat", sceneprobe::Creation::Succeeds, "Nejde n\xE1jst PixelFormat.",
     {"ReleaseDC", "DestroyWindow", "UnregisterClass"}, "no pixel format with 16 colour bits", "s 16 bitmi farby"},
    {"SetPixelFormat", sceneprobe::Creation::Succeeds, "Nejde nastavit PixelFormat.",
     {"ReleaseDC", "DestroyWindow", "UnregisterClass"}, "pixel format for 16 colour bits could not be set",
     "pre 16 bitov farby sa nepodarilo nastavit"},
    {"wglCreateContext", sceneprobe::Creation::Succeeds, "Nejde vytvorit GL Rendering Context.",
     {"ReleaseDC", "DestroyWindow", "UnregisterClass"}, "no OpenGL context could be made for 16 colour bits",
     "kontext OpenGL pre 16 bitov farby"},
    {"wglMakeCurrent", sceneprobe::Creation::Succeeds, "Nejde aktivovat GL Rendering Context.",
     {"wglMakeCurrent", "wglDeleteContext", "ReleaseDC", "DestroyWindow", "UnregisterClass"},
     "could not be made current", "nepodarilo aktivovat"},
    {"createScene", sceneprobe::Creation::ReturnsNull, "Chyba pri vytvarani sceny.", FULL_TEAR_DOWN,
     "scene could not be set up", "scenu sa nepodarilo pripravit"},
    {"createScene", sceneprobe::Creation::SetsLoadFailed, "Chyba pri vytvarani sceny.",
     {"destroyScene", "wglMakeCurrent", "wglDeleteContext", "ReleaseDC", "DestroyWindow", "UnregisterClass"},
     "scene could not be set up", "scenu sa nepodarilo pripravit"},
};

// Runs 9 rows in 2 modes and 2 languages, 36 openings in all.
TEST_F(WindowTest, EveryFailingStepShowsItsMessageAfterItsTearDown) {
    for (bool fullscreen : {false, true}) {
        for (const FailingStep& step : FAILING_STEPS) {
          for (bool english : {true, false}) {
            SCOPED_TRACE(std::string(step.what) + (fullscreen ? " (full screen)" : " (window)") +
                         (english ? " in English" : " in Slovak"));
            // Called by hand because the framework runs it once per test. Without a fresh record,
            // the check for a single plain line would fail from the second round on. The language
            // is set afterwards so that the reset cannot undo it.
            SetUp();
            settings.english = english;
            // The failure must strike once only: the tear-down calls wglMakeCurrent again, and a
            // second failure there would add a message of its own to the expected calls.
            if (step.scene == sceneprobe::Creation::Succeeds)
                win32double::failCallOnce(step.what);
            else
                sceneprobe::scriptCreations({step.scene});

            EXPECT_FALSE(createGLWindow(TITLE, 800, 600, 16, fullscreen));

            // The opening ran up to the failing step, then tore down, then told.
            size_t failed = indexOf(step.what, indexOf("RegisterClassEx"));
            // indexOf gives the number of recorded calls when the name is not found, so this stops
            // the round before a missing step is used as a position.
            ASSERT_LT(failed, win32double::calls().size());
            // In full screen the tear-down first restores the display mode
            // (after the Scene's release).
            std::vector<std::string> expected = step.tearDown;
            // The class is registered before the display mode is changed, so a failure there
            // leaves no mode to restore.
            bool modeChanged = fullscreen && std::string(step.what) != "RegisterClassEx";
            // Inserts the restoring call in front of the first name that is not destroyScene. For
            // CreateWindowEx the list becomes ChangeDisplaySettings, UnregisterClass; for the
            // failed load it becomes destroyScene, ChangeDisplaySettings, wglMakeCurrent and so
            // on.
            if (modeChanged && !expected.empty())
                expected.insert(std::find_if(expected.begin(), expected.end(),
                                             [](const std::string& n) { return n != "destroyScene"; }),
                                "ChangeDisplaySettings");
            // The plain line comes first, so it is already written while the box waits for an
            // answer.
            expected.push_back("PlainLine");
            expected.push_back("MessageBox");
            EXPECT_EQ(namesFrom(failed + 1), expected);
            EXPECT_EQ(messageBoxes(), (std::vector<Box>{{step.text, "ERROR", EXCLAMATION, 0}}));
            const std::vector<win32double::Call> lines = win32double::callsNamed("PlainLine");
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_NE(lines[0].text.find(english ? step.english : step.slovak), std::string::npos) << lines[0].text;
            if (modeChanged && !step.tearDown.empty()) {
                EXPECT_FALSE(win32double::displayModeChanged());
            }

            // A failed opening must leave no scene, context or class behind, otherwise a later
            // attempt would start from leftovers.
            EXPECT_EQ(shellState.currentScene, nullptr);
            EXPECT_EQ(sceneprobe::alive(), 0);
            EXPECT_EQ(shellState.renderingContext, nullptr);
            EXPECT_FALSE(win32double::classRegistered("OpenGL"));
          }
        }
    }
}

TEST_F(WindowTest, SceneSetUpMessageComesBeforeTheSceneFailure) {
    sceneprobe::scriptCreations({sceneprobe::Creation::SetsLoadFailed});
    // The hook stands in for a scene that reports a missing file while it is being set up. The
    // string is split before "bor" because b is a hexadecimal digit and would otherwise be read as
    // part of the \xFA escape.
    sceneprobe::onCreation([] { MessageBox(nullptr, "data/base.jpg", "Nen\xE1jden\xFD s\xFA" "bor", MB_OK); });
    EXPECT_FALSE(createGLWindow(TITLE, 800, 600, 16, false));
    auto boxes = messageBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, "data/base.jpg");
    EXPECT_EQ(boxes[1].text, "Chyba pri vytvarani sceny.");
}

struct DisplayResult {
    LONG result;
    const char* firstText;  // null: straight to the question
};

// The first four results explain themselves in a box before the question. The last two have no
// text of their own and lead directly to the question.
const DisplayResult DISPLAY_RESULTS[] = {
    {DISP_CHANGE_RESTART, "The computer must be restarted in order for the graphics mode to work."},
    {DISP_CHANGE_BADFLAGS, "An invalid set of flags was passed in."},
    {DISP_CHANGE_BADMODE, "The graphics mode is not supported."},
    {DISP_CHANGE_FAILED, "The display driver failed the specified graphics mode."},
    {DISP_CHANGE_BADPARAM, nullptr},
    {DISP_CHANGE_NOTUPDATED, nullptr},
};

TEST_F(WindowTest, DisplayModeFailureAsksAndYesContinuesInAWindow) {
    for (const DisplayResult& r : DISPLAY_RESULTS) {
        SCOPED_TRACE(r.result);
        SetUp();
        win32double::setDisplayChangeResult(r.result);
        // Answers are used up in the order of the boxes. With a first text, IDOK closes that box
        // and IDYES answers the question; without one, the question is the first box.
        win32double::answerMessageBoxes(r.firstText ? std::vector<int>{IDOK, IDYES} : std::vector<int>{IDYES});

        ASSERT_TRUE(createGLWindow(TITLE, 800, 600, 16, true));
        std::vector<Box> expected;
        if (r.firstText) expected.push_back({r.firstText, MODE_CAPTION, STOP, 0});
        expected.push_back({QUESTION, "Chyba", MB_YESNO | MB_ICONEXCLAMATION, 0});
        EXPECT_EQ(messageBoxes(), expected);
        // One plain line before the first box names the mode asked for.
        const std::vector<win32double::Call> lines = win32double::callsNamed("PlainLine");
        ASSERT_EQ(lines.size(), 1u);
        // A search result of 0 means that the line starts with this text, so whatever follows it
        // is left open.
        EXPECT_EQ(lines[0].text.rfind("embm: the display cannot switch to 800 x 600 at 16 bits", 0), 0u) << lines[0].text;
        EXPECT_LT(indexOf("PlainLine"), indexOf("MessageBox"));

        // The setting must follow the answer. The styles checked below are the windowed ones,
        // although full screen was asked for.
        EXPECT_FALSE(settings.fullscreen);
        auto create = win32double::callsNamed("CreateWindowEx")[0];
        EXPECT_EQ(create.args[0], WS_EX_APPWINDOW | WS_EX_WINDOWEDGE);
        EXPECT_EQ(create.args[1], WS_OVERLAPPEDWINDOW | WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
        RECT client{};
        GetClientRect(shellState.windowHandle, &client);
        EXPECT_EQ(client.right, 800);
        EXPECT_EQ(client.bottom, 600);

        // Nothing to restore when the window closes.
        size_t start = win32double::calls().size();
        killGLWindow();
        // A result equal to the number of calls means not found: since the mode change failed,
        // closing must not try to undo it.
        EXPECT_EQ(indexOf("ChangeDisplaySettings", start), win32double::calls().size());
    }
}

// Both answers other than yes must end the opening.
TEST_F(WindowTest, DisplayModeFailureAnsweredNoEndsWithoutTearDown) {
    for (const DisplayResult& r : DISPLAY_RESULTS) {
        for (int answer : {IDNO, IDCANCEL}) {
            SCOPED_TRACE(r.result);
            SetUp();
            win32double::setDisplayChangeResult(r.result);
            win32double::answerMessageBoxes(r.firstText ? std::vector<int>{IDOK, answer} : std::vector<int>{answer});

            EXPECT_FALSE(createGLWindow(TITLE, 800, 600, 16, true));
            std::vector<Box> boxes = messageBoxes();
            ASSERT_FALSE(boxes.empty());
            EXPECT_EQ(boxes.back(), (Box{"Program se uzavrie.", "ERROR", STOP, 0}));
            // With a first text there are three boxes: the text, the question and the closing
            // message. Without it there are two.
            EXPECT_EQ(boxes.size(), r.firstText ? 3u : 2u);
            EXPECT_EQ(countOf("CreateWindowEx"), 0u);
            // This path returns without calling the tear-down, so the class registered at the
            // start of the opening stays registered.
            EXPECT_EQ(countOf("UnregisterClass"), 0u);
            EXPECT_TRUE(win32double::classRegistered("OpenGL"));
            EXPECT_EQ(win32double::callNames().back(), "MessageBox");
            // The last plain line, before "Program se uzavrie.", says how to start in a window.
            const std::vector<win32double::Call> lines = win32double::callsNamed("PlainLine");
            // The first line names the mode that could not be set, the second belongs to the
            // closing message.
            ASSERT_EQ(lines.size(), 2u);
            EXPECT_NE(lines[1].text.find("fullscreen = no"), std::string::npos) << lines[1].text;
        }
    }
}

struct TearDownFailure {
    const char* call;
    const char* text;
    const char* line;  // the plain line before the box, in English
};

// The rows keep the order of the tear-down calls. The test that fails them all at once relies on
// this, since it builds its expected boxes by walking through the table.
const TearDownFailure TEAR_DOWN_FAILURES[] = {
    {"wglMakeCurrent", "DC a RC chyba.", "embm: releasing the current context failed; the program goes on."},
    {"wglDeleteContext", "Chyba: Delete Rendering Context.",
     "embm: releasing the rendering context failed; the program goes on."},
    {"ReleaseDC", "Chyba: Uvolnenia Device Context.", "embm: releasing the device context failed; the program goes on."},
    {"DestroyWindow", "Chyba: hWnd.", "embm: releasing the window failed; the program goes on."},
    {"UnregisterClass", "Nejde odregistrovat okno.", "embm: releasing the window class failed; the program goes on."},
};

TEST_F(WindowTest, TearDownFailuresAreToldAndTheTearDownGoesOn) {
    for (const TearDownFailure& f : TEAR_DOWN_FAILURES) {
        SCOPED_TRACE(f.call);
        SetUp();
        ASSERT_TRUE(createGLWindow(TITLE, 800, 600, 16, false));
        size_t start = win32double::calls().size();
        // Set only after the opening, because wglMakeCurrent is part of the opening too and would
        // make it fail.
        win32double::failCall(f.call);
        killGLWindow();

        std::vector<std::string> expected = FULL_TEAR_DOWN;
        // The inner insert puts MessageBox after the failing call and returns its position; the
        // outer one then puts PlainLine in front of it. For ReleaseDC the result reads ReleaseDC,
        // PlainLine, MessageBox, DestroyWindow, UnregisterClass after the two wgl calls.
        auto at = std::find(expected.begin(), expected.end(), f.call);
        expected.insert(expected.insert(at + 1, "MessageBox"), "PlainLine");
        EXPECT_EQ(namesFrom(start), expected);
        EXPECT_EQ(messageBoxes(), (std::vector<Box>{{f.text, "ERROR", INFORMATION, 0}}));
        const std::vector<win32double::Call> lines = win32double::callsNamed("PlainLine");
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].text, f.line);
        // The context handle is cleared even when deleting it failed, so a later tear-down does
        // not try again. The instance handle is cleared only when unregistering the class fails.
        EXPECT_EQ(shellState.renderingContext, nullptr);
        EXPECT_EQ(shellState.instanceHandle, std::string(f.call) == "UnregisterClass" ? nullptr : INSTANCE);
    }
}

TEST_F(WindowTest, AllTearDownFailuresAreToldInOrder) {
    ASSERT_TRUE(createGLWindow(TITLE, 800, 600, 16, false));
    for (const TearDownFailure& f : TEAR_DOWN_FAILURES) win32double::failCall(f.call);
    killGLWindow();
    std::vector<Box> expected;
    for (const TearDownFailure& f : TEAR_DOWN_FAILURES) expected.push_back({f.text, "ERROR", INFORMATION, 0});
    EXPECT_EQ(messageBoxes(), expected);
}

// A closed window's handles are not released again by the tear-down of a
// failed reopening.
TEST_F(WindowTest, FailedReopeningReleasesNothingOfTheClosedWindow) {
    ASSERT_TRUE(createGLWindow(TITLE, 800, 600, 16, false));
    sceneprobe::reset();
    // Cleared by hand, since killGLWindow does not do it.
    shellState.currentScene = nullptr;
    killGLWindow();
    win32double::failCall("CreateWindowEx");
    size_t start = win32double::calls().size();
    EXPECT_FALSE(createGLWindow(TITLE, 800, 600, 16, false));
    // CreateWindowEx fails, so the class is the one thing this opening owns. A stale handle from
    // the first window would show up here as an extra wglDeleteContext, ReleaseDC or
    // DestroyWindow.
    EXPECT_EQ(namesFrom(start), (std::vector<std::string>{"LoadCursor", "RegisterClassEx", "AdjustWindowRectEx",
                                                          "CreateWindowEx", "UnregisterClass", "PlainLine", "MessageBox"}));
    EXPECT_EQ(messageBoxes(), (std::vector<Box>{{"Chyba pri tvorbe okna.", "ERROR", EXCLAMATION, 0}}));
}

}  // namespace
