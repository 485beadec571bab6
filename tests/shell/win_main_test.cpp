// The program entry with its settings file, the full-screen question and the
// frame loop, driven by scripted input: Escape, F1, closing, minimizing.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>

#include "shell/win_main.h"
#include "tests/shell/frame_script.h"
#include "tests/shell/shell_fixture.h"

namespace {

// The calls that closing a window leaves in the log, in the order they must come: the context is
// let go before it is deleted, the device context is released while its window still exists, and
// the class goes last. Tests put "destroyScene" in front, since the Scene needs the context.
const std::vector<std::string> TEAR_DOWN = {"wglMakeCurrent", "wglDeleteContext", "ReleaseDC", "DestroyWindow",
                                            "UnregisterClass"};

// Every test runs WinMain with a fresh temporary folder as the current directory, because the
// settings file and the data folder are reached there by relative paths.
class WinMainTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        // mkdtemp overwrites the six X in place, so this must be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/embm-shell-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        directory = pattern;
        std::filesystem::create_directory(directory / "data");
        // Saved before the change below, so that TearDown can go back to it.
        previous = std::filesystem::current_path();
        std::filesystem::current_path(directory);
        // The marker of a data folder: the start folder is the one found.
        std::fclose(std::fopen("data/font.bmp", "wb"));
        // A start that goes to a window without any question, so a test that writes no settings of
        // its own finds no such box in its log.
        writeSettings("fullscreen = no\n");
    }
    // The folder is left before it is deleted. The check at the end sees only the last script,
    // because each script() clears the flag; in a test with several cases an earlier runaway shows
    // as exit status 99 from run().
    void TearDown() override {
        ShellTest::TearDown();
        std::filesystem::current_path(previous);
        std::filesystem::remove_all(directory);
        EXPECT_FALSE(frames.runaway()) << "the loop did not end on its own";
    }

    // Replaces the whole file, so nothing of the default from SetUp remains. It has to be called
    // before run(), and only while the temporary folder is the current directory.
    void writeSettings(const char* text) {
        std::FILE* file = std::fopen("data/init.txt", "wb");
        std::fputs(text, file);
        std::fclose(file);
    }
    // Removing a file that is already gone is no error, so two cases without a file may follow
    // each other, as the first two question cases do.
    void removeSettings() { std::filesystem::remove("data/init.txt"); }

    // Must come before run(), which returns only when the loop has ended. A second call replaces
    // the hook and starts again at step 0.
    void script(std::vector<std::function<void()>> steps) { frames.run(std::move(steps)); }

    // The keys are copied because the step runs much later, inside run(), when the array behind
    // the initializer list is gone. Only key-downs are queued: without a key-up from the test, the
    // key stays held.
    static std::function<void()> press(std::initializer_list<WPARAM> keys) {
        std::vector<WPARAM> all(keys);
        return [all] {
            for (WPARAM key : all) win32double::queueMessage(WM_KEYDOWN, key, 0);
        };
    }
    static std::function<void()> idle() { return FrameScript::idle(); }

    // Settings, script, answers and failures have to be in place before this call, as the whole
    // life of the program passes inside it.
    int run() { return WinMain(INSTANCE, nullptr, nullptr, 1); }

    // An absolute path, so remove_all still finds the folder after the current directory has
    // changed back.
    std::filesystem::path directory;
    std::filesystem::path previous;
    // The installed hook owns a share of the runaway flag, so a hook that outlives this fixture
    // still writes to valid memory.
    FrameScript frames;
};

// The test and decrement in one step keep the unsigned index from wrapping: with 3 names it visits
// 2, 1, 0. A name that is absent gives the log's size, as indexOf does, so "last X comes before Y"
// fails when X never happened.
size_t lastIndexOf(const std::string& name) {
    std::vector<std::string> names = win32double::callNames();
    for (size_t i = names.size(); i-- > 0;)
        if (names[i] == name) return i;
    return names.size();
}

// Reduces each display call to its first argument, 1 for a request of a mode and 0 for the
// restore. {1, 0} is thus one full-screen window opened and closed, and an empty list a run that
// never touched the mode.
std::vector<std::int64_t> modeRequests() {
    std::vector<std::int64_t> out;
    for (const auto& c : win32double::callsNamed("ChangeDisplaySettings")) out.push_back(c.args[0]);
    return out;
}

// One start: the settings file and the user's answer go in, the expected question and the kind of
// window come out.
struct QuestionCase {
    const char* what;
    const char* file;  // null: no settings file
    int answer;
    const char* text;  // null: no question
    const char* caption;
    // Whether a display mode is requested, which is not always what the answer says: a Yes can
    // still leave a window.
    bool fullscreen;
};

// Both "maybe" and "m" lead to the question, and the language counts whether its line stands
// before or after the full-screen one. In the two cases that must not ask, the prepared answer
// contradicts the file, so an answer used by mistake would also turn the window the wrong way.
const QuestionCase QUESTION_CASES[] = {
    {"no file, Yes", nullptr, IDYES, "Would You Like To Run In Fullscreen Mode?", "Start FullScreen?", true},
    {"no file, No", nullptr, IDNO, "Would You Like To Run In Fullscreen Mode?", "Start FullScreen?", false},
    {"Slovak, No", "fullscreen = maybe\nlanguage = 1\n", IDNO, "Cela obrazovka?",
     "Nastavenie obrazovky (pocas behu pomocou F1)", false},
    {"Slovak, Yes", "language = 1\nfullscreen = m\n", IDYES, "Cela obrazovka?",
     "Nastavenie obrazovky (pocas behu pomocou F1)", true},
    {"window asked, Yes leaves it a window", "fullscreen = n\nfullscreen = m\n", IDYES,
     "Would You Like To Run In Fullscreen Mode?", "Start FullScreen?", false},
    {"full screen, not asked", "fullscreen = yes\n", IDNO, nullptr, nullptr, true},
    {"window, not asked", "fullscreen = no\nlanguage = 1\n", IDYES, nullptr, nullptr, false},
};

TEST_F(WinMainTest, FullscreenQuestionInBothLanguages) {
    for (const QuestionCase& c : QUESTION_CASES) {
        SCOPED_TRACE(c.what);
        // Only the base fixture starts afresh for each case. The full SetUp would make a second
        // folder and overwrite the paths that TearDown needs to return to and delete.
        ShellTest::SetUp();
        if (c.file)
            writeSettings(c.file);
        else
            removeSettings();
        win32double::answerMessageBoxes({c.answer});
        // Escape is queued before the first frame, so each case draws a single frame and ends.
        script({press({VK_ESCAPE})});

        EXPECT_EQ(run(), 0);
        std::vector<Box> boxes = messageBoxes();
        if (c.text) {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0], (Box{c.text, c.caption, MB_YESNO | MB_ICONQUESTION, 0}));
            // The question has to be settled before the first window is prepared, since the answer
            // decides its style and the display mode.
            EXPECT_LT(indexOf("MessageBox"), indexOf("RegisterClassEx"));
        } else {
            EXPECT_TRUE(boxes.empty());
        }
        // A mode request (1) on opening, the restore (0) on closing.
        EXPECT_EQ(modeRequests(), c.fullscreen ? (std::vector<std::int64_t>{1, 0}) : std::vector<std::int64_t>{});
    }
}

// Without data/ the start is over before anything is asked or opened: the
// missing-file box names the font where the last folder would hold it, and
// its plain line, first and in English whatever the settings would say,
// names every folder searched.
TEST_F(WinMainTest, NoDataFolderIsSaidAtOnceInEnglishNamingEveryFolder) {
    // These settings would bring up the full-screen question and select Slovak, so the run shows
    // that neither takes effect when the data is not found.
    writeSettings("fullscreen = maybe\nlanguage = 1\n");
    // The data folder itself and its settings file stay; without the font it does not count as a
    // data folder.
    std::filesystem::remove("data/font.bmp");
    // From this program path come two of the searched folders: data beside the program in bin, and
    // share/embm/data one level above bin.
    win32double::setModuleFileName("/opt/embm-test/bin/embm");
    // Not reached when the start stops as expected; a loop entered by mistake would be ended by
    // it.
    script({press({VK_ESCAPE})});

    EXPECT_EQ(run(), 1);
    EXPECT_EQ(countOf("RegisterClassEx"), 0u);
    EXPECT_EQ(countOf("CreateWindowEx"), 0u);
    // Asked from the system and not taken from the fixture's path, because the two differ where
    // the temporary folder is reached through a symbolic link.
    const std::string here = std::filesystem::current_path().string() + "/";
    // The Slovak text is spelled in single-byte codes. The literal is split before "bor" because b
    // is a hexadecimal digit and would be read as part of the escape.
    EXPECT_EQ(messageBoxes(),
              (std::vector<Box>{{"/opt/embm-test/share/embm/data/font.bmp", "Nen\xE1jden\xFD s\xFA" "bor", MB_OK, 0}}));
    const std::vector<win32double::Call> lines = win32double::callsNamed("PlainLine");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_LT(indexOf("PlainLine"), indexOf("MessageBox"));
    const std::string& line = lines[0].text;
    EXPECT_NE(line.find("no data folder"), std::string::npos) << line;
    for (const std::string& folder : {here + "data", std::string("/opt/embm-test/bin/data"),
                                      std::string("/opt/embm-test/share/embm/data")})
        EXPECT_NE(line.find(folder), std::string::npos) << folder << " not in: " << line;
}

TEST_F(WinMainTest, WindowTakesTitleAndSizesOfTheSettings) {
    writeSettings("width = 640\nheight = 480\ncolorbit = 32\nfullscreen = no\n");
    script({press({VK_ESCAPE})});
    EXPECT_EQ(run(), 0);
    auto create = win32double::callsNamed("CreateWindowEx");
    ASSERT_EQ(create.size(), 1u);
    EXPECT_EQ(create[0].text, "Environment mapped bump mapping (EMBM)");
    // The configured size is that of the drawing area, so it is checked where it enters the frame
    // calculation; the size given to CreateWindowEx includes borders and title.
    auto adjust = win32double::callsNamed("AdjustWindowRectEx")[0];
    EXPECT_EQ(adjust.args[2], 640);
    EXPECT_EQ(adjust.args[3], 480);
    EXPECT_EQ(win32double::callsNamed("ChoosePixelFormat")[0].args[5], 32);
    EXPECT_EQ(win32double::callsNamed("RegisterClassEx")[0].args[5], handle(INSTANCE));
}

// Steps 0 and 1 each give a drawn and swapped frame. Escape comes before frame 2, which is still
// drawn but not shown, hence 3 renders and 2 swaps.
TEST_F(WinMainTest, EscapeRendersOneMoreFrameWithoutSwapAndEnds) {
    script({idle(), idle(), press({VK_ESCAPE})});
    EXPECT_EQ(run(), 0);

    EXPECT_EQ(countOf("renderScene"), 3u);
    EXPECT_EQ(countOf("SwapBuffers"), 2u);
    size_t lastFrame = lastIndexOf("renderScene");
    EXPECT_LT(lastIndexOf("SwapBuffers"), lastFrame);
    EXPECT_LT(lastIndexOf("DispatchMessage"), lastFrame) << "Escape arrived before the last frame";
    std::vector<std::string> expected = {"destroyScene"};
    expected.insert(expected.end(), TEAR_DOWN.begin(), TEAR_DOWN.end());
    // An exact comparison up to the end of the log: after the last frame comes no further message,
    // swap or second tear-down.
    EXPECT_EQ(namesFrom(lastFrame + 1), expected);
    EXPECT_EQ(sceneprobe::alive(), 0);
    for (const auto& swap : win32double::callsNamed("SwapBuffers")) EXPECT_NE(swap.args[0], 0);
}

// Both keys are seen after the same frame. F1 is carried out first, closing the window and opening
// a full-screen one, and then Escape closes that too, which gives two Scenes for one rendered
// frame.
TEST_F(WinMainTest, EscapeAndF1InOnePassToggleThenEnd) {
    script({press({VK_F1, VK_ESCAPE})});
    EXPECT_EQ(run(), 0);

    EXPECT_EQ(countOf("renderScene"), 1u);
    EXPECT_EQ(countOf("SwapBuffers"), 0u);
    EXPECT_EQ(countOf("createScene"), 2u);
    EXPECT_EQ(countOf("destroyScene"), 2u);
    EXPECT_EQ(sceneprobe::alive(), 0);
    EXPECT_TRUE(settings.fullscreen);
    // The toggle uses up the key press; an entry left at 1 would toggle again after the next
    // frame.
    EXPECT_EQ(keyState.keys[VK_F1], 0);
    // The toggled window asked for full screen, and its tear-down restored the mode.
    EXPECT_EQ(modeRequests(), (std::vector<std::int64_t>{1, 0}));
    auto windows = win32double::callsNamed("CreateWindowEx");
    ASSERT_EQ(windows.size(), 2u);
    // WS_POPUP, a window without frame or title, marks the full-screen one.
    EXPECT_EQ(windows[1].args[1], WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
    // After the frame: release, close, reopen; then the end.
    size_t frame = indexOf("renderScene");
    std::vector<std::string> after = namesFrom(frame + 1);
    // Stops the test before the slice below would reach past the end of the list.
    ASSERT_GE(after.size(), 6u);
    // Only the first six calls, the Scene and the five of TEAR_DOWN, are compared, as the calls of
    // the reopening follow them.
    EXPECT_EQ(std::vector<std::string>(after.begin(), after.begin() + 6),
              (std::vector<std::string>{"destroyScene", "wglMakeCurrent", "wglDeleteContext", "ReleaseDC",
                                        "DestroyWindow", "UnregisterClass"}));
    EXPECT_LT(lastIndexOf("PeekMessage"), frame) << "no message is taken after the last frame";
}

// W is pressed in the full-screen window and never released, so its entry must outlast the way
// back to a window as well as the end of the run.
TEST_F(WinMainTest, F1TogglesBothWaysAndKeyStateSurvives) {
    script({press({VK_F1}), [] { win32double::queueMessage(WM_KEYDOWN, 'W', 0); }, press({VK_F1}),
            press({VK_ESCAPE})});
    EXPECT_EQ(run(), 0);

    auto windows = win32double::callsNamed("CreateWindowEx");
    ASSERT_EQ(windows.size(), 3u);
    EXPECT_EQ(windows[0].args[1], WS_OVERLAPPEDWINDOW | WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
    EXPECT_EQ(windows[1].args[1], WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
    EXPECT_EQ(windows[2].args[1], WS_OVERLAPPEDWINDOW | WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
    // The first F1 requests the mode and the second restores it. The last window is an ordinary
    // one, so closing it adds no further restore.
    EXPECT_EQ(modeRequests(), (std::vector<std::int64_t>{1, 0}));
    EXPECT_FALSE(settings.fullscreen);
    EXPECT_EQ(keyState.keys[static_cast<int>('W')], 1) << "held keys survive the toggles";
    EXPECT_EQ(countOf("createScene"), 3u);
    EXPECT_EQ(sceneprobe::alive(), 0);
    // Each number is the count of windows created when that reading began; a reading started ahead
    // of its window would give 0, 1, 2.
    EXPECT_EQ(sceneprobe::readAheadsStarted(), (std::vector<int>{1, 2, 3})) << "each once its window exists";
    EXPECT_EQ(sceneprobe::readAheadsStopped(), 3) << "each reading ended after its opening";
    // Frames that toggle are swapped like others; the one with Escape is the only one drawn
    // without a swap.
    EXPECT_EQ(countOf("renderScene"), countOf("SwapBuffers") + 1);
    // Every frame drew into the Scene of the window that existed then.
    EXPECT_FALSE(sceneprobe::misused());
}

// The refusal sets full screen back to off, so F1 means another try at it and not a step to a
// window. No 0 follows the two requests, because no mode was ever set that would need restoring.
TEST_F(WinMainTest, RefusedModeContinuesInAWindowAndF1TriesFullScreenAgain) {
    writeSettings("fullscreen = yes\n");
    win32double::setDisplayChangeResult(DISP_CHANGE_BADMODE);
    script({press({VK_F1}), press({VK_ESCAPE})});
    EXPECT_EQ(run(), 0);

    EXPECT_EQ(modeRequests(), (std::vector<std::int64_t>{1, 1}));
    std::vector<Box> boxes = messageBoxes();
    // Each refusal shows two boxes, the notice and then the question whether to go on in a window,
    // and the mode is tried twice.
    ASSERT_EQ(boxes.size(), 4u);
    EXPECT_EQ(boxes[0].text, "The graphics mode is not supported.");
    EXPECT_EQ(boxes[1].caption, "Chyba");
    EXPECT_EQ(boxes[2].text, "The graphics mode is not supported.");
    EXPECT_EQ(boxes[3].caption, "Chyba");
    EXPECT_EQ(countOf("createScene"), 2u);
    EXPECT_FALSE(settings.fullscreen);
}

TEST_F(WinMainTest, FailedReopeningEndsAtOnce) {
    // The failure is armed inside the step, when the first window is already open; armed before
    // run() it would stop the first opening instead.
    script({[] {
        win32double::queueMessage(WM_KEYDOWN, VK_F1, 0);
        win32double::failCall("CreateWindowEx");
    }});
    EXPECT_EQ(run(), 1) << "a failure is not reported as success";
    EXPECT_EQ(messageBoxes(), (std::vector<Box>{{"Chyba pri tvorbe okna.", "ERROR", MB_OK | MB_ICONEXCLAMATION, 0}}));
    // The old window was already closed for the toggle, so nothing may be torn down a second time
    // after the message.
    EXPECT_EQ(win32double::callNames().back(), "MessageBox");
    EXPECT_EQ(countOf("renderScene"), 1u);
    EXPECT_EQ(sceneprobe::alive(), 0);
    EXPECT_EQ(sceneprobe::readAheadsStarted(), (std::vector<int>{1})) << "no window, no reading";
    EXPECT_EQ(sceneprobe::readAheadsStopped(), 2) << "the failed reopening ends its reading too";
}

TEST_F(WinMainTest, ClosingTheWindowEndsWithTheQuitCode) {
    struct Case {
        std::function<void()> input;
        int exitCode;
    } cases[] = {
        {[] { win32double::queueMessage(WM_CLOSE, 0, 0); }, 0},
        {[] { win32double::queueMessage(WM_QUIT, 3, 0); }, 3},
    };
    for (const Case& c : cases) {
        ShellTest::SetUp();
        script({idle(), c.input});
        EXPECT_EQ(run(), c.exitCode);
        // Unlike Escape, a quit message ends the loop before the next frame: the idle step gives
        // one frame, drawn and swapped, and the frame after the message never comes.
        EXPECT_EQ(countOf("renderScene"), 1u);
        EXPECT_EQ(countOf("SwapBuffers"), 1u);
        std::vector<std::string> expected = {"destroyScene"};
        expected.insert(expected.end(), TEAR_DOWN.begin(), TEAR_DOWN.end());
        EXPECT_EQ(namesFrom(lastIndexOf("PeekMessage") + 1), expected);
    }
}

TEST_F(WinMainTest, AllWaitingMessagesBeforeTheNextFrame) {
    script({idle(), [] {
                win32double::queueMessage(WM_KEYDOWN, 'A', 0);
                // Height in the high word and width in the low one, so the Scene must be told 400
                // by 300.
                win32double::queueMessage(WM_SIZE, 0, (300 << 16) | 400);
                win32double::queueMessage(WM_KEYUP, 'A', 0);
            },
            press({VK_ESCAPE})});
    EXPECT_EQ(run(), 0);
    size_t first = indexOf("renderScene");
    size_t second = indexOf("renderScene", first + 1);
    std::vector<std::string> names = win32double::callNames();
    std::vector<std::string> between(names.begin() + static_cast<long>(first) + 1,
                                     names.begin() + static_cast<long>(second));
    // The end of the first frame, then three rounds of peek, translate and dispatch. The resize
    // happens inside the second dispatch, and the fourth peek finds the queue empty, which lets
    // the next frame begin.
    EXPECT_EQ(between, (std::vector<std::string>{"SwapBuffers", "PeekMessage", "TranslateMessage",
                                                 "DispatchMessage", "PeekMessage", "TranslateMessage",
                                                 "DispatchMessage", "resizeScene", "PeekMessage",
                                                 "TranslateMessage", "DispatchMessage", "PeekMessage"}));
    EXPECT_EQ(win32double::callsNamed("resizeScene")[0].args, (std::vector<std::int64_t>{400, 300}));
    EXPECT_EQ(keyState.keys[static_cast<int>('A')], 0);
}

TEST_F(WinMainTest, MinimizedWindowSwapsWithoutRendering) {
    // The high word of the activation message says whether the window is minimized: 1u << 16 stops
    // the drawing, and plain 1 resumes it.
    script({idle(), [] { win32double::queueMessage(WM_ACTIVATE, 1u << 16, 0); }, idle(), idle(),
            [] { win32double::queueMessage(WM_ACTIVATE, 1, 0); }, press({VK_ESCAPE})});
    EXPECT_EQ(run(), 0);
    // Frames: one before minimizing, three minimized (swapped, not rendered),
    // one after restoring, the last after Escape (rendered, not swapped).
    EXPECT_EQ(countOf("SwapBuffers"), 5u);
    EXPECT_EQ(countOf("renderScene"), 3u);
}

// Whatever stops the first opening, the program ends with status 1 without
// entering the loop: also when the user declines to go on in a window after
// the display mode was refused ("Program se uzavrie.").
TEST_F(WinMainTest, FailedFirstOpeningEndsWithoutLoopAndStatusOne) {
    struct Case {
        const char* failing;
        sceneprobe::Creation scene;
        bool declineWindow;
        const char* lastText;
    } cases[] = {{"RegisterClassEx", sceneprobe::Creation::Succeeds, false, "Chyba pri registracii triedy okna."},
                 {"wglCreateContext", sceneprobe::Creation::Succeeds, false, "Nejde vytvorit GL Rendering Context."},
                 {nullptr, sceneprobe::Creation::SetsLoadFailed, false, "Chyba pri vytvarani sceny."},
                 {nullptr, sceneprobe::Creation::ReturnsNull, false, "Chyba pri vytvarani sceny."},
                 {nullptr, sceneprobe::Creation::Succeeds, true, "Program se uzavrie."}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lastText);
        ShellTest::SetUp();
        if (c.failing) win32double::failCall(c.failing);
        // Replaces the list, so an outcome that an earlier case never used, having failed before
        // any Scene was made, cannot leak into this one.
        sceneprobe::scriptCreations({c.scene});
        if (c.declineWindow) {
            writeSettings("fullscreen = yes\n");
            win32double::setDisplayChangeResult(DISP_CHANGE_BADMODE);
            // The first answer closes the notice of the refused mode and the second declines the
            // window; the closing message is the third box counted below.
            win32double::answerMessageBoxes({IDOK, IDNO});
        }
        EXPECT_EQ(run(), 1);
        // The loop begins by peeking for messages, so no peek means it was not entered, and the
        // cases need no script.
        EXPECT_EQ(countOf("PeekMessage"), 0u);
        std::vector<Box> boxes = messageBoxes();
        ASSERT_EQ(boxes.size(), c.declineWindow ? 3u : 1u);
        EXPECT_EQ(boxes.back().text, c.lastText);
        EXPECT_EQ(sceneprobe::alive(), 0);
        // A reading starts once the window is made, and is ended either way.
        const bool windowMade =
            c.failing ? std::strcmp(c.failing, "wglCreateContext") == 0 : !c.declineWindow;
        EXPECT_EQ(sceneprobe::readAheadsStarted(), windowMade ? std::vector<int>{1} : std::vector<int>{});
        // The stop is expected even in the two cases where no window was made and no reading
        // began.
        EXPECT_EQ(sceneprobe::readAheadsStopped(), 1) << "the failed opening ends the reading";
    }
}

// Where no message box can be shown at all (MessageBox fails and answers 0),
// each question takes the answer that keeps the program running in a window:
// the full-screen question No, the question after a refused mode Yes.
TEST_F(WinMainTest, QuestionsThatCannotBeShownKeepTheProgramInAWindow) {
    struct Case {
        const char* what;
        const char* file;  // null: no settings file, so the full-screen question
        const char* question;
    } cases[] = {
        {"full-screen question", nullptr, "Would You Like To Run In Fullscreen Mode?"},
        {"full-screen question in Slovak", "fullscreen = m\nlanguage = 1\n", "Cela obrazovka?"},
        {"refused mode", "fullscreen = yes\n", "Chyba pri inicializacii grafickeho rezimu. Chcete pokracovat v okne?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShellTest::SetUp();
        if (c.file)
            writeSettings(c.file);
        else
            removeSettings();
        win32double::setDisplayChangeResult(DISP_CHANGE_BADMODE);
        // The answer 0 is neither IDYES nor IDNO, so the outcome depends on which of the two the
        // program compares with. The boxes are still logged and can be checked below.
        win32double::failCall("MessageBox");
        script({idle(), press({VK_ESCAPE})});

        EXPECT_EQ(run(), 0);
        std::vector<Box> boxes = messageBoxes();
        ASSERT_FALSE(boxes.empty());
        // Searched for and not taken by position, since the notice of the refused mode is shown as
        // well.
        EXPECT_NE(std::find_if(boxes.begin(), boxes.end(), [&](const Box& b) { return b.text == c.question; }),
                  boxes.end());
        EXPECT_EQ(std::count_if(boxes.begin(), boxes.end(), [](const Box& b) { return b.text == "Program se uzavrie."; }),
                  0);
        EXPECT_FALSE(settings.fullscreen);
        auto windows = win32double::callsNamed("CreateWindowEx");
        ASSERT_EQ(windows.size(), 1u);
        EXPECT_EQ(windows[0].args[1], WS_OVERLAPPEDWINDOW | WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
        EXPECT_EQ(countOf("renderScene"), 2u) << "the loop ran";
    }
}

}  // namespace
