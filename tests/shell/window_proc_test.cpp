// The window procedure's table: which entry of keyState each message sets or
// clears, what it returns and what goes on to DefWindowProc.
#include "shell/window_proc.h"
#include "shell/scene_calls.h"
#include "tests/shell/shell_fixture.h"

namespace {

// The turn is a signed 16-bit value in the high word. Going through WORD keeps a negative sign
// from spreading into the upper bits: wheel(-120) is 0xFF88 << 16, with the low word left at 0.
WPARAM wheel(int delta) { return static_cast<WPARAM>(static_cast<WORD>(static_cast<short>(delta))) << 16; }
// Packs as WM_SIZE does, width in the low word: size(640, 480) is 0x01E00280.
LPARAM size(int width, int height) { return static_cast<LPARAM>((height << 16) | width); }

// One message and its effect on the table; whatever is not named here must stay as it was.
struct KeyCase {
    const char* what;
    UINT message;
    WPARAM wParam;
    // Lets a release show that it clears an entry, and lets a message without effect show that it
    // leaves a set entry alone.
    int presetKey;  // set to 1 before the message, -1 for none
    int key;        // the entry expected to change, -1 for none
    int value;
    bool toDefault;
};

// A wheel turn counts as a notch only when it divides by 120 to exactly 1 or -1: 239 still does,
// while 119 gives 0 and 240 gives 2, and neither sets anything. The table has 256 entries, so code
// 255 is the last one stored and 256 must be dropped.
const KeyCase KEY_CASES[] = {
    {"key down", WM_KEYDOWN, 'W', -1, 'W', 1, false},
    {"key up", WM_KEYUP, 'W', 'W', 'W', 0, false},
    {"Escape", WM_KEYDOWN, VK_ESCAPE, -1, VK_ESCAPE, 1, false},
    {"F1", WM_KEYDOWN, VK_F1, -1, VK_F1, 1, false},
    {"a real F13 key is not a wheel notch", WM_KEYDOWN, VK_F13, -1, -1, 0, false},
    {"a real F14 key going up leaves a notch", WM_KEYUP, VK_F14, WHEEL_BACKWARD_ENTRY, -1, 0, false},
    {"highest code", WM_KEYDOWN, 255, -1, 255, 1, false},
    {"code outside the table", WM_KEYDOWN, 256, -1, -1, 0, false},
    {"Alt key down never recorded", WM_SYSKEYDOWN, 'A', -1, -1, 0, true},
    {"F10 never recorded", WM_SYSKEYDOWN, VK_F10, -1, -1, 0, true},
    {"key up with Alt held clears the entry", WM_SYSKEYUP, 'A', 'A', 'A', 0, true},
    {"F10 up clears the entry", WM_SYSKEYUP, VK_F10, VK_F10, VK_F10, 0, true},
    {"left button down", WM_LBUTTONDOWN, 0, -1, VK_LBUTTON, 1, false},
    {"left button up", WM_LBUTTONUP, 0, VK_LBUTTON, VK_LBUTTON, 0, false},
    {"right button down", WM_RBUTTONDOWN, 0, -1, VK_RBUTTON, 1, false},
    {"right button up", WM_RBUTTONUP, 0, VK_RBUTTON, VK_RBUTTON, 0, false},
    {"one notch forward", WM_MOUSEWHEEL, wheel(120), -1, WHEEL_FORWARD_ENTRY, 1, true},
    {"one notch and a bit forward", WM_MOUSEWHEEL, wheel(239), -1, WHEEL_FORWARD_ENTRY, 1, true},
    {"one notch backward", WM_MOUSEWHEEL, wheel(-120), -1, WHEEL_BACKWARD_ENTRY, 1, true},
    {"one notch and a bit backward", WM_MOUSEWHEEL, wheel(-239), -1, WHEEL_BACKWARD_ENTRY, 1, true},
    {"two notches at once", WM_MOUSEWHEEL, wheel(240), -1, -1, 0, true},
    {"two notches back at once", WM_MOUSEWHEEL, wheel(-240), -1, -1, 0, true},
    {"fine wheel forward", WM_MOUSEWHEEL, wheel(119), -1, -1, 0, true},
    {"fine wheel backward", WM_MOUSEWHEEL, wheel(-60), -1, -1, 0, true},
    {"wheel never clears a notch", WM_MOUSEWHEEL, wheel(0), WHEEL_FORWARD_ENTRY, -1, 0, true},
    {"a character", WM_CHAR, 'w', -1, -1, 0, true},
};

using WindowProcTest = ShellTest;

TEST_F(WindowProcTest, KeysButtonsAndWheel) {
    // An arbitrary value that is not null, used only to recognise the window among the arguments
    // passed on to DefWindowProc.
    HWND window = reinterpret_cast<HWND>(static_cast<std::intptr_t>(0x5000));
    for (const KeyCase& c : KEY_CASES) {
        SCOPED_TRACE(c.what);
        SetUp();
        if (c.presetKey >= 0) keyState.keys[c.presetKey] = 1;
        // Copied after the preset, so the comparison over all 256 entries also catches a change to
        // an entry the message has no business with.
        KeyState expected = keyState;
        if (c.key >= 0) expected.keys[c.key] = static_cast<unsigned char>(c.value);

        LRESULT result = windowProc(window, c.message, c.wParam, 0);
        EXPECT_EQ(result, 0);
        for (int i = 0; i < 256; ++i) EXPECT_EQ(keyState.keys[i], expected.keys[i]) << "entry " << i;
        auto passedOn = win32double::callsNamed("DefWindowProc");
        ASSERT_EQ(passedOn.size(), c.toDefault ? 1u : 0u);
        if (c.toDefault) {
            EXPECT_EQ(passedOn[0].args, (std::vector<std::int64_t>{handle(window), c.message,
                                                                   static_cast<std::int64_t>(c.wParam), 0}));
        }
    }
}

// The command is compared as a whole: SC_SCREENSAVE + 1 differs in a single bit and already goes
// on to DefWindowProc.
TEST_F(WindowProcTest, SystemCommandsScreenSaverAndMonitorPowerSwallowed) {
    struct Case {
        WPARAM command;
        bool swallowed;
    } cases[] = {{SC_SCREENSAVE, true}, {SC_MONITORPOWER, true}, {SC_SCREENSAVE + 1, false}, {0xF060, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        SetUp();
        windowProc(nullptr, WM_SYSCOMMAND, c.command, 2);
        EXPECT_EQ(countOf("DefWindowProc"), c.swallowed ? 0u : 1u);
    }
}

// Only the high word decides. With wParam 0 the window is deactivated but not minimized, and it
// still counts as active, so it goes on drawing.
TEST_F(WindowProcTest, ActivationFollowsTheMinimizedWord) {
    struct Case {
        WPARAM wParam;
        bool active;
    } cases[] = {{1, true}, {0, true}, {2, true}, {(1u << 16) | 1u, false}, {1u << 16, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wParam);
        // Starts from the opposite value, so a message that leaves the flag untouched fails the
        // case.
        shellState.windowActive = !c.active;
        EXPECT_EQ(windowProc(nullptr, WM_ACTIVATE, c.wParam, 0), 0);
        EXPECT_EQ(shellState.windowActive, c.active);
    }
    EXPECT_EQ(countOf("DefWindowProc"), 0u);
}

// No key-up reaches a window that has lost the focus, so losing it lets go
// of every held key and button; a tap that no frame has seen yet still
// reaches the next frame, and the wheel's notches (no held keys) stay.
TEST_F(WindowProcTest, FocusLossLetsGoOfEverythingHeld) {
    struct Case {
        const char* what;
        UINT message;
        WPARAM wParam;
        bool letsGo;
    } cases[] = {
        {"deactivated", WM_ACTIVATE, WA_INACTIVE, true},
        {"deactivated and minimized", WM_ACTIVATE, WA_INACTIVE | (1u << 16), true},
        {"focus gone", WM_KILLFOCUS, 0, true},
        {"activated", WM_ACTIVATE, WA_ACTIVE, false},
    };
    const int held[] = {'W', VK_UP, VK_SHIFT, VK_LBUTTON, VK_RBUTTON};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        // The keys go through the window procedure and are not written into the table, so that
        // presses and releases are tracked as in a real run.
        for (WPARAM key : {WPARAM{'W'}, WPARAM{VK_UP}, WPARAM{VK_SHIFT}}) windowProc(nullptr, WM_KEYDOWN, key, 0);
        windowProc(nullptr, WM_LBUTTONDOWN, 0, 0);
        windowProc(nullptr, WM_RBUTTONDOWN, 0, 0);
        keyState.frameDone();  // held over a frame
        // Pressed and released with no frame in between: the entry has to stay at 1 until a frame
        // has seen it, even when the focus goes in the meantime.
        windowProc(nullptr, WM_KEYDOWN, VK_SPACE, 0);
        windowProc(nullptr, WM_KEYUP, VK_SPACE, 0);
        windowProc(nullptr, WM_MOUSEWHEEL, wheel(120), 0);

        windowProc(nullptr, c.message, c.wParam, 0);
        for (int key : held) EXPECT_EQ(keyState.keys[key], c.letsGo ? 0 : 1) << "entry " << key;
        EXPECT_EQ(keyState.keys[VK_SPACE], 1) << "the tap reaches its frame";
        EXPECT_EQ(keyState.keys[WHEEL_FORWARD_ENTRY], 1) << "the notch stays";
        // Ends the frame that saw the tap. Afterwards the keys let go must not come back, and in
        // the case of an activation the held ones must still be down.
        keyState.frameDone();
        EXPECT_EQ(keyState.keys[VK_SPACE], 0);
        for (int key : held) EXPECT_EQ(keyState.keys[key], c.letsGo ? 0 : 1) << "entry " << key << " after a frame";
    }
}

// The release lets go of the key its press gave, by scan code: with NumLock
// toggled while keypad 8 is held, Windows reports the press as VK_UP and the
// release as VK_NUMPAD8 (or the other way round). The arrow key of the same
// code has the extended-key bit and is a key of its own.
TEST_F(WindowProcTest, ReleaseLetsGoOfWhatThePressGave) {
    // The scan code starts at bit 16 and the extended-key bit is bit 24, so 0x148 is code 0x48
    // with that bit set. Both keys share the code and differ only there.
    const LPARAM KEYPAD_8 = LPARAM{0x48} << 16, ARROW_UP = LPARAM{0x148} << 16;
    // Bits 30 and 31, the key was down before and is now going up, which Windows sets on every
    // release.
    const LPARAM RELEASE = LPARAM{3} << 30;
    struct Case {
        const char* what;
        WPARAM pressed;
        LPARAM pressCode;
        UINT releaseMessage;
        WPARAM released;
        LPARAM releaseCode;
        // Codes still expected at 1 after the release. Only the arrow key's case has one, since
        // that release belongs to another key and keypad 8 is still held.
        std::vector<int> downAfter;
    } cases[] = {
        {"NumLock turned on", VK_UP, KEYPAD_8, WM_KEYUP, VK_NUMPAD0 + 8, KEYPAD_8, {}},
        {"NumLock turned off", VK_NUMPAD0 + 8, KEYPAD_8, WM_KEYUP, VK_UP, KEYPAD_8, {}},
        {"released with Alt held", VK_UP, KEYPAD_8, WM_SYSKEYUP, VK_NUMPAD0 + 8, KEYPAD_8, {}},
        {"the arrow key's release", VK_NUMPAD0 + 8, KEYPAD_8, WM_KEYUP, VK_UP, ARROW_UP, {VK_NUMPAD0 + 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        windowProc(nullptr, WM_KEYDOWN, c.pressed, c.pressCode | 1);
        // Lets a frame see the press first; otherwise the release would count as a tap and the
        // entry would stay set until the next frame.
        keyState.frameDone();
        windowProc(nullptr, c.releaseMessage, c.released, c.releaseCode | RELEASE | 1);
        // The whole table is checked, because neither the code of the press nor the differing code
        // of the release may be left down.
        for (int key = 0; key < 256; ++key) {
            const bool expectDown = std::find(c.downAfter.begin(), c.downAfter.end(), key) != c.downAfter.end();
            EXPECT_EQ(keyState.keys[key], expectDown ? 1 : 0) << "entry " << key;
        }
    }
}

TEST_F(WindowProcTest, CloseEndsTheLoopWithExitCodeZero) {
    EXPECT_EQ(windowProc(nullptr, WM_CLOSE, 0, 0), 0);
    // DefWindowProc would answer WM_CLOSE by destroying the window at once; here the loop is to
    // end first and the tear-down follows in its own order.
    EXPECT_EQ(countOf("DefWindowProc"), 0u);
    MSG msg{};
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(msg.wParam, 0u);
}

TEST_F(WindowProcTest, SizeGoesToTheSceneOnlyWhenOneExists) {
    EXPECT_EQ(windowProc(nullptr, WM_SIZE, 0, size(640, 480)), 0);
    EXPECT_EQ(countOf("resizeScene"), 0u);

    sceneprobe::reset();
    shellState.currentScene = createScene();
    // SIZE_MINIMIZED makes no difference: the size in lParam is passed on whatever the kind of
    // size change.
    EXPECT_EQ(windowProc(nullptr, WM_SIZE, SIZE_MINIMIZED, size(1280, 1024)), 0);
    auto resized = win32double::callsNamed("resizeScene");
    ASSERT_EQ(resized.size(), 1u);
    EXPECT_EQ(resized[0].args, (std::vector<std::int64_t>{1280, 1024}));
    EXPECT_EQ(countOf("DefWindowProc"), 0u);
    destroyScene(shellState.currentScene);
}

TEST_F(WindowProcTest, DpiChangeGoesToTheSceneOnlyWhenOneExists) {
    // The low word is the density across and the high word the one down, and the Scene takes them
    // in that order, 240 and then 288.
    const WPARAM dpi = (static_cast<WPARAM>(288) << 16) | 240;  // down, across
    EXPECT_EQ(windowProc(nullptr, WM_DPICHANGED, dpi, 0), 0);
    EXPECT_EQ(countOf("setSceneDpi"), 0u);

    sceneprobe::reset();
    // Made directly and not by opening a window, so the one setSceneDpi call counted below comes
    // from the second message alone.
    shellState.currentScene = createScene();
    EXPECT_EQ(windowProc(nullptr, WM_DPICHANGED, dpi, 0), 0);
    auto changed = win32double::callsNamed("setSceneDpi");
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(changed[0].args, (std::vector<std::int64_t>{240, 288}));
    EXPECT_EQ(countOf("DefWindowProc"), 0u);
    destroyScene(shellState.currentScene);
}

}  // namespace
