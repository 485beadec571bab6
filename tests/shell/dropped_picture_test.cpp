// A file dropped on the window, through WinMain and the window procedure:
// the question with its labelled buttons, the program's readers deciding,
// the refusal with its reason in both languages, the Scene built again
// between two frames with the person's file (the window stays), Cancel,
// drops that reach no window, and a rebuild that fails.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>

#include "image/bmp_writer.h"
#include "shell/display_name.h"
#include "shell/scene_calls.h"
#include "shell/win_main.h"
#include "shell/window.h"
#include "state/own_pictures.h"
#include "tests/shell/frame_script.h"
#include "tests/shell/shell_fixture.h"

namespace {

namespace fs = std::filesystem;

// The order follows the box's Yes, No and Cancel buttons, so IDYES stands for the earth texture
// and IDNO for the height map in the answers the tests give.
const std::vector<std::string> ENGLISH_BUTTONS = {"Earth texture", "Height map", "Cancel"};
const char* const ENGLISH_CAPTION = "Your own picture";

// Runs WinMain inside a temporary folder with its own data/ and sample pictures. The own pictures
// are global state that outlives a test, so they are cleared both before and after. Tests that go
// through a table call TearDown() and SetUp() by hand for each row, so the two must stay
// repeatable and leave nothing behind that the next row could see.
class DroppedPictureTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        dropsDelivered.clear();
        built.clear();
        surroundings.clear();
        clearOwnPictures();
        // Worked out before the current directory changes below: the fallback is the folder the
        // test was started in, and asked for later it would be the temporary one. A path given in
        // EMBM_SOURCE_DIR has to be absolute, because the picture is copied from it after that
        // change.
        const char* source = std::getenv("EMBM_SOURCE_DIR");
        const fs::path repository = source ? fs::path(source) : fs::current_path();
        char pattern[] = "/tmp/embm-drop-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        directory = pattern;
        previous = fs::current_path();
        fs::create_directory(directory / "data");
        fs::current_path(directory);
        // The search for the data folder goes by the presence of data/font.bmp, so this makes the
        // temporary folder the one the program takes. The relative paths here work because the
        // current directory has just been set.
        std::ofstream("data/font.bmp") << "marker";
        std::ofstream("data/init.txt") << "fullscreen = no\n";
        makePictures(repository / "data/base.jpg");
    }
    void TearDown() override {
        ShellTest::TearDown();
        EXPECT_FALSE(frames.runaway()) << "the loop did not end on its own";
        EXPECT_EQ(win32double::dropsNotFinished(), 0u) << "a drop was not freed with DragFinish";
        // The folder is left before it is removed. With a deleted current directory,
        // fs::current_path() in the next SetUp() would throw.
        fs::current_path(previous);
        fs::remove_all(directory);
        clearOwnPictures();
    }
    static void clearOwnPictures() {
        // Null takes a picture back, after which ownPicture() returns null and the data folder's
        // picture counts again. The loop covers every kind, the panorama and the six faces
        // included, so a new kind below OWN_PICTURE_KINDS needs no change here.
        for (int kind = 0; kind < OWN_PICTURE_KINDS; ++kind) setOwnPicture(static_cast<OwnPicture>(kind), nullptr);
    }

    // One picture of each format the readers take, and files they refuse.
    void makePictures(const fs::path& jpeg) {
        fs::copy_file(jpeg, directory / "earth.jpg");
        // 4 x 3: not of a panorama's shape, which is asked about first.
        std::uint8_t pixels[4 * 3 * 3];
        // The 36 bytes get differing values; the cast wraps them, so byte 28 is 252 and byte 29,
        // from 261, is 5.
        for (std::size_t i = 0; i < sizeof pixels; ++i) pixels[i] = static_cast<std::uint8_t>(i * 9);
        Image image;
        // A row is 4 x 3 = 12 bytes, already a multiple of four, so the rows need no padding in a
        // BMP and the tightly packed array can serve the TGA below as well.
        image.bytesPerPixel = 3;
        image.width = 4;
        image.height = 3;
        image.pixels = pixels;
        writeBmp(image, path("rings.bmp").c_str());
        // An uncompressed 24-bit TGA, bottom row first.
        std::ofstream tga(path("Stripes.TGA"), std::ios::binary);
        const unsigned char header[18] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 0, 3, 0, 24, 0};
        tga.write(reinterpret_cast<const char*>(header), sizeof header);
        tga.write(reinterpret_cast<const char*>(pixels), sizeof pixels);
        tga.close();
        std::ofstream(path("notes.txt")) << "not a picture\n";
        std::ifstream whole(jpeg, std::ios::binary);
        // The first 300 bytes keep the beginning of a real JPEG but not its picture, so the file
        // has the right extension and start and fails only when it is read.
        std::string start(300, '\0');
        whole.read(&start[0], static_cast<std::streamsize>(start.size()));
        std::ofstream(path("cut.jpg"), std::ios::binary) << start;
        // The temporary stream creates the file and closes it at once, which leaves a BMP of zero
        // bytes.
        std::ofstream(path("empty.bmp"), std::ios::binary);
        std::ofstream(path("photo.png"), std::ios::binary) << "\x89PNG\r\n\x1A\n";
        // A directory with a picture's extension. Under Linux fopen can open a directory for
        // reading and fail only at the first read, yet the table of refusals expects this one to
        // be reported as a file that cannot be opened.
        fs::create_directory(directory / "folder.bmp");
    }
    std::string path(const char* name) const { return (directory / name).string(); }

    // The steps run one after another with the program's frames, so two things that must happen
    // before the same frame have to go into one step.
    void script(std::vector<std::function<void()>> steps) { frames.run(std::move(steps)); }
    // Returns a step; the drop happens when the script reaches it, not when the script is put
    // together. The paths are copied into the step, and the result, whether a window took the
    // drop, is kept for the test to check.
    std::function<void()> drop(std::vector<std::string> paths) {
        return [this, paths] { dropsDelivered.push_back(win32double::dropFiles(paths)); };
    }
    // Ends the program's loop through its own key handling. Every script here finishes with this
    // step; without it the loop would run on until TearDown() reports a runaway.
    static std::function<void()> escape() {
        return [] { win32double::queueMessage(WM_KEYDOWN, VK_ESCAPE, 0); };
    }
    static std::function<void()> idle() { return FrameScript::idle(); }

    // The own pictures each Scene was built with.
    void recordScenePictures() {
        // The callback runs for each attempt to create a Scene, also one that is scripted to fail,
        // so the number of entries is the number of attempts. A null picture is stored as an empty
        // string, which means the data folder's picture. Call it after SetUp() and before run().
        sceneprobe::onCreation([this] {
            const char* earth = ownPicture(OwnPicture::EarthTexture);
            const char* height = ownPicture(OwnPicture::HeightMap);
            built.push_back({earth ? earth : "", height ? height : ""});
        });
    }

    int run(const char* commandLine = nullptr) {
        // WinMain takes a writable char*, so the text is copied into a string that lives until
        // WinMain returns. Without a command line WinMain gets null rather than an empty text.
        std::string line = commandLine ? commandLine : "";
        return WinMain(INSTANCE, nullptr, commandLine ? &line[0] : nullptr, 1);
    }

    // The surroundings each Scene was built with: the panorama, or the six
    // faces joined by "|".
    std::vector<std::string> surroundings;
    void recordSceneSurroundings() {
        sceneprobe::onCreation([this] {
            const char* panorama = ownPicture(OwnPicture::Panorama);
            std::string faces;
            for (int i = 0; i < OWN_FACE_KINDS; ++i) {
                const char* face = ownPicture(ownFace(i));
                faces += std::string(i ? "|" : "") + (face ? face : "");
            }
            // Six empty names joined by five bars give "|||||", which is turned into "" so that
            // the data folder's faces look the same as no panorama. A panorama hides the faces in
            // this record; a test that wants to know that the faces are gone must ask ownPicture()
            // for each of them.
            surroundings.push_back(panorama ? panorama : faces == "|||||" ? "" : faces);
        });
    }

    // The temporary folder of this test, and the current directory to go back to.
    fs::path directory, previous;
    FrameScript frames;
    // One entry for each drop step that ran: true when the drop reached a window.
    std::vector<bool> dropsDelivered;
    // One entry for each attempt to create a Scene: the earth texture first, the height map
    // second.
    std::vector<std::pair<std::string, std::string>> built;
};

TEST_F(DroppedPictureTest, EachReadableFormatReplacesEitherPicture) {
    // earth.jpg is twice as wide as high: it is offered as the surroundings
    // first, and "Other use" leads to the same question.
    struct Case {
        const char* file;
        int answer;
        // Where the file must end up: true for the earth texture, false for the height map.
        bool earth;
        bool panoramaShape;
    };
    // Each file is tried in both places. Stripes.TGA also checks that an extension in capitals is
    // accepted.
    const Case cases[] = {
        {"earth.jpg", IDYES, true, true},    {"earth.jpg", IDNO, false, true},
        {"rings.bmp", IDYES, true, false},   {"rings.bmp", IDNO, false, false},
        {"Stripes.TGA", IDYES, true, false}, {"Stripes.TGA", IDNO, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + (c.earth ? " as the earth texture" : " as the height map"));
        // Ends the state the framework or the row before has set up and starts afresh; the
        // framework's own TearDown() then matches the last SetUp().
        TearDown();
        SetUp();
        recordScenePictures();
        // The answers are used in the order of the boxes. A file of a panorama's shape raises two
        // questions, and IDNO to the first is "Other use", which leads on to the second.
        if (c.panoramaShape) win32double::answerMessageBoxes({IDNO, c.answer});
        else win32double::answerMessageBoxes({c.answer});
        // A second file in the same drop is not asked about.
        script({idle(), drop({path(c.file), path("notes.txt")}), idle(), escape()});
        EXPECT_EQ(run(), 0);
        EXPECT_EQ(dropsDelivered, std::vector<bool>{true});

        auto boxes = win32double::callsNamed("MessageBox");
        // If the notes.txt of the same drop were looked at too, a further box would show here.
        ASSERT_EQ(boxes.size(), c.panoramaShape ? 2u : 1u) << "only the questions are shown";
        if (c.panoramaShape) {
            EXPECT_EQ(boxes[0].text, std::string(c.file) + " is twice as wide as it is high, like a panorama.\n"
                                                            "Make it the surroundings that everything reflects?");
            EXPECT_EQ(boxes[0].buttons, (std::vector<std::string>{"Surroundings", "Other use", "Cancel"}));
            // With the panorama question taken out, the checks below see the same single question
            // for every row.
            boxes.erase(boxes.begin());
        }
        EXPECT_EQ(boxes[0].caption, ENGLISH_CAPTION);
        EXPECT_EQ(boxes[0].text, std::string("Replace which picture with ") + c.file + "?");
        // The record of a MessageBox call holds the owner window in args[0] and the style flags in
        // args[1].
        EXPECT_EQ(boxes[0].args[1], static_cast<std::int64_t>(MB_YESNOCANCEL | MB_ICONQUESTION));
        EXPECT_NE(boxes[0].args[0], 0) << "the window owns the question";
        EXPECT_EQ(boxes[0].buttons, ENGLISH_BUTTONS);
        // The hook that puts the labels on the buttons is set for one box and removed after it, so
        // there are as many removals as questions. One left in place would relabel later boxes
        // too.
        EXPECT_EQ(countOf("UnhookWindowsHookEx"), c.panoramaShape ? 2u : 1u);

        // The first Scene with the data folder's pictures, the second with the
        // person's file in the chosen place.
        const std::string chosen = path(c.file);
        // Exactly two Scenes: the one from the start and one rebuild. In the second the place that
        // was not chosen must still be empty, so an answer cannot change both pictures.
        ASSERT_EQ(built.size(), 2u);
        EXPECT_EQ(built[0], std::make_pair(std::string(), std::string()));
        EXPECT_EQ(built[1], c.earth ? std::make_pair(chosen, std::string()) : std::make_pair(std::string(), chosen));
        EXPECT_EQ(sceneprobe::alive(), 0);
        // The window stays; the files are read ahead again for the new Scene.
        EXPECT_EQ(countOf("CreateWindowEx"), 1u);
        EXPECT_EQ(sceneprobe::readAheadsStarted(), (std::vector<int>{1, 1}));
        // As many stops as starts, one for each Scene.
        EXPECT_EQ(sceneprobe::readAheadsStopped(), 2);
    }
}

// The rebuild comes after the frame that follows the drop, never inside the
// window procedure: the drop's dispatch, then the next frame's render and
// swap, then the old Scene goes and the new one comes.
TEST_F(DroppedPictureTest, SceneIsRebuiltBetweenTwoFrames) {
    // rings.bmp is 4 x 3, so there is no panorama question and one answer is enough.
    win32double::answerMessageBoxes({IDYES});
    script({idle(), drop({path("rings.bmp")}), idle(), escape()});
    ASSERT_EQ(run(), 0);
    // 0 also means "not found". That works because a window has to be created before a message can
    // be dispatched to it, so a dispatch cannot be the first recorded call.
    size_t dispatch = 0;
    const auto& calls = win32double::calls();
    for (size_t i = 0; i < calls.size(); ++i)
        if (calls[i].name == "DispatchMessage" && calls[i].args[1] == WM_DROPFILES) dispatch = i;
    ASSERT_NE(dispatch, 0u);
    const std::vector<std::string> names = win32double::callNames();
    // The names and the calls share one numbering, so a position in one is valid in the other.
    // indexOf() searches from the given position on, and a missing name gives a position past the
    // end, which the next line catches before names[destroyed + 1] is read.
    const size_t destroyed = indexOf("destroyScene", dispatch);
    ASSERT_LT(destroyed + 1, names.size());
    EXPECT_LT(indexOf("renderScene", dispatch), destroyed);
    EXPECT_LT(indexOf("SwapBuffers", dispatch), destroyed) << "the Scene went inside the window procedure";
    // No recorded call lies between the two, so the old Scene is gone before the new one is begun.
    EXPECT_EQ(names[destroyed + 1], "createScene");
    EXPECT_LT(indexOf("renderScene", destroyed), names.size()) << "no frame with the new Scene";
    EXPECT_EQ(countOf("DestroyWindow"), 1u) << "only at the end";
}

// Without the hook the question still asks, with the box's own buttons, and
// Yes still means the earth texture.
TEST_F(DroppedPictureTest, QuestionWithoutTheHookKeepsItsAnswers) {
    // The call fails each time here, not just once, so no box in this run can get the labels.
    win32double::failCall("SetWindowsHookEx");
    recordScenePictures();
    win32double::answerMessageBoxes({IDYES});
    script({idle(), drop({path("rings.bmp")}), idle(), escape()});
    EXPECT_EQ(run(), 0);
    const auto boxes = win32double::callsNamed("MessageBox");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].buttons, (std::vector<std::string>{"Yes", "No", "Cancel"}));
    // Nothing was hooked, so there is no handle to give back.
    EXPECT_EQ(countOf("UnhookWindowsHookEx"), 0u);
    ASSERT_EQ(built.size(), 2u);
    EXPECT_EQ(built[1].first, path("rings.bmp"));
}

// Two drops before one frame, one for each picture: one rebuild takes both.
TEST_F(DroppedPictureTest, TwoDropsBeforeAFrameBothTakeEffect) {
    recordScenePictures();
    // The answers follow the order of the drops: rings.bmp becomes the earth texture, Stripes.TGA
    // the height map.
    win32double::answerMessageBoxes({IDYES, IDNO});
    script({idle(), [this] {
                // The second pair of parentheses runs the step at once, so both drops are waiting
                // before the program gets to its next frame.
                drop({path("rings.bmp")})();
                drop({path("Stripes.TGA")})();
            },
            idle(), escape()});
    EXPECT_EQ(run(), 0);
    // Two and not three: a drop only notes its picture, and the rebuild that follows takes
    // everything noted up to then.
    ASSERT_EQ(built.size(), 2u);
    EXPECT_EQ(built[1], std::make_pair(path("rings.bmp"), path("Stripes.TGA")));
}

TEST_F(DroppedPictureTest, CancelAndAnUnshownQuestionChangeNothing) {
    for (bool shown : {true, false}) {
        // A MessageBox that cannot be shown returns 0, which is none of the button values, and it
        // must count as Cancel, not as one of the choices.
        SCOPED_TRACE(shown ? "Cancel" : "no box could be shown");
        TearDown();
        SetUp();
        recordScenePictures();
        win32double::answerMessageBoxes({IDCANCEL});
        script({idle(), [this, shown] {
                    // Set inside the step, just before the drop, so that it is this question that
                    // fails and not an earlier call.
                    if (!shown) win32double::failCallOnce("MessageBox");
                    drop({path("earth.jpg")})();
                },
                idle(), escape()});
        EXPECT_EQ(run(), 0);
        EXPECT_EQ(built.size(), 1u) << "no Scene was built again";
        EXPECT_EQ(ownPicture(OwnPicture::EarthTexture), nullptr);
        EXPECT_EQ(ownPicture(OwnPicture::HeightMap), nullptr);
        // The failed call is recorded as well, so the count is 1 in both rows. earth.jpg could
        // lead to a second question; neither outcome may go on to it.
        EXPECT_EQ(countOf("MessageBox"), 1u);
    }
}

TEST_F(DroppedPictureTest, RefusedFileSaysWhyInTheChosenLanguageAndTheOldPictureStays) {
    struct Case {
        const char* file;
        bool english;
        const char* text;
    };
    // The rows cover the three reasons: an unknown extension, contents the reader refuses, and a
    // file that cannot be opened. The Slovak texts are Windows-1250 bytes. Some literals are split
    // after an escape because a hex escape takes in every hex digit that follows: \xFA directly
    // before "bory" would be read as \xFAb.
    const Case cases[] = {
        {"notes.txt", true,
         "notes.txt is not a picture this demo can read:\nonly JPEG (.jpg, .jpeg), BMP (.bmp) and TGA (.tga) files "
         "are read.\nThe old picture stays."},
        {"photo.png", true,
         "photo.png is not a picture this demo can read:\nonly JPEG (.jpg, .jpeg), BMP (.bmp) and TGA (.tga) files "
         "are read.\nThe old picture stays."},
        {"cut.jpg", true,
         "cut.jpg is not a picture this demo can read:\nthe file is damaged, or of a kind its reader does not take.\n"
         "The old picture stays."},
        {"empty.bmp", true,
         "empty.bmp is not a picture this demo can read:\nthe file is damaged, or of a kind its reader does not take.\n"
         "The old picture stays."},
        {"missing.tga", true,
         "missing.tga is not a picture this demo can read:\nthe file cannot be opened.\nThe old picture stays."},
        {"folder.bmp", true,
         "folder.bmp is not a picture this demo can read:\nthe file cannot be opened.\nThe old picture stays."},
        {"notes.txt", false,
         "notes.txt nie je obr\xE1zok, ktor\xFD toto demo vie pre\xE8\xEDta\x9D:\ndemo \xE8\xEDta iba s\xFA"
         "bory JPEG (.jpg, .jpeg), BMP (.bmp) a TGA (.tga).\nP\xF4vodn\xFD obr\xE1zok zost\xE1va."},
        {"cut.jpg", false,
         "cut.jpg nie je obr\xE1zok, ktor\xFD toto demo vie pre\xE8\xEDta\x9D:\ns\xFA"
         "bor je po\x9Akoden\xFD alebo je to druh, ktor\xFD jeho \xE8\xEDta\xE8ka nepozn\xE1.\nP\xF4vodn\xFD "
         "obr\xE1zok zost\xE1va."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + (c.english ? " in English" : " in Slovak"));
        TearDown();
        SetUp();
        // Replaces the init.txt that SetUp() wrote, so it must come after it. Without a language
        // line the program runs in English.
        std::ofstream("data/init.txt") << "fullscreen = no\n" << (c.english ? "" : "language = 1\n");
        // An own picture is already in place, so the last check can tell "the old picture stays"
        // from "the picture went back to the data folder's".
        ASSERT_TRUE(setOwnPicture(OwnPicture::EarthTexture, path("rings.bmp").c_str()));
        recordScenePictures();
        // The question comes before the file is judged: Yes answers the question, OK closes the
        // refusal that follows it.
        win32double::answerMessageBoxes({IDYES, IDOK});
        script({idle(), drop({path(c.file)}), idle(), escape()});
        EXPECT_EQ(run(), 0);
        ASSERT_EQ(settings.english, c.english) << "the settings file did not choose the language";

        const auto boxes = win32double::callsNamed("MessageBox");
        ASSERT_EQ(boxes.size(), 2u);
        EXPECT_EQ(boxes[0].caption, c.english ? ENGLISH_CAPTION : "Vlastn\xFD obr\xE1zok");
        EXPECT_EQ(boxes[1].caption, c.english ? "Not a picture" : "Nie je obr\xE1zok");
        EXPECT_EQ(boxes[1].text, c.text);
        EXPECT_EQ(boxes[1].args[1], static_cast<std::int64_t>(MB_OK | MB_ICONEXCLAMATION));
        EXPECT_EQ(boxes[1].buttons, std::vector<std::string>{"OK"}) << "the hook is gone by then";
        if (!c.english) {
            EXPECT_EQ(boxes[0].text, std::string("Ktor\xFD obr\xE1zok nahradi\x9D s\xFA") + "borom " + c.file + "?");
            EXPECT_EQ(boxes[0].buttons,
                      (std::vector<std::string>{"Text\xFAra Zeme", "V\xFD\x9Akov\xE1 mapa", "Zru\x9Ai\x9D"}));
        }
        EXPECT_EQ(built.size(), 1u) << "a refused file builds no Scene";
        EXPECT_STREQ(ownPicture(OwnPicture::EarthTexture), path("rings.bmp").c_str());
    }
}

// A window takes drops only once it has said so: before the window exists
// the drop reaches nothing, and after F1 the new window accepts drops again.
TEST_F(DroppedPictureTest, DropsReachOnlyAWindowThatAcceptsThem) {
    EXPECT_FALSE(win32double::dropFiles({path("earth.jpg")}));
    recordScenePictures();
    // earth.jpg has a panorama's shape: the first No is "Other use", the second the height map.
    win32double::answerMessageBoxes({IDNO, IDNO});
    script({idle(), [] { win32double::queueMessage(WM_KEYDOWN, VK_F1, 0); }, idle(), drop({path("earth.jpg")}),
            idle(), escape()});
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(dropsDelivered, std::vector<bool>{true});
    const auto accepts = win32double::callsNamed("DragAcceptFiles");
    const auto windows = win32double::callsNamed("CreateWindowEx");
    ASSERT_EQ(accepts.size(), 2u) << "each window says it accepts files";
    EXPECT_EQ(accepts[1].args[1], TRUE);
    // One Scene at the start, one with the new window after F1, one after the drop.
    ASSERT_EQ(built.size(), 3u);
    EXPECT_EQ(built[2].second, path("earth.jpg"));
    EXPECT_EQ(windows.size(), 2u);
}

TEST_F(DroppedPictureTest, WindowThatDoesNotAcceptFilesGetsNoDrop) {
    ASSERT_TRUE(createGLWindow("drops", 320, 240, 16, false));
    // Compared with the count before, not with zero, because creating the window may have left
    // messages of its own.
    const size_t queued = win32double::queuedMessageCount();
    DragAcceptFiles(win32double::window(), FALSE);
    EXPECT_FALSE(win32double::dropFiles({path("earth.jpg")}));
    EXPECT_EQ(win32double::queuedMessageCount(), queued);
    DragAcceptFiles(win32double::window(), TRUE);
    EXPECT_TRUE(win32double::dropFiles({path("earth.jpg")}));
    // The loop of WinMain does not run here, so the queue is emptied by hand. The messages are not
    // dispatched, so no question is asked, and the drop handle in wParam has to be freed here or
    // TearDown() would report it.
    MSG msg{};
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
        if (msg.message == WM_DROPFILES) DragFinish(reinterpret_cast<HDROP>(msg.wParam));
    // WinMain is not there to clean up either. The Scene goes while its window still exists, and
    // the pointer is cleared so that nothing destroys the Scene a second time.
    destroyScene(shellState.currentScene);
    shellState.currentScene = nullptr;
    killGLWindow();
}

// A new Scene that cannot be made with the dropped picture: the previous
// picture goes back and the demo goes on; when that fails too, the program
// ends as a failed F1 ends it.
TEST_F(DroppedPictureTest, FailedRebuildTakesThePreviousPictureOrEndsTheProgram) {
    recordScenePictures();
    win32double::answerMessageBoxes({IDNO, IDYES});
    // The second creation is the rebuild with the dropped file. The third is not scripted and
    // succeeds, which lets the demo go on.
    sceneprobe::scriptCreations({sceneprobe::Creation::Succeeds, sceneprobe::Creation::SetsLoadFailed});
    script({idle(), drop({path("earth.jpg")}), idle(), escape()});
    EXPECT_EQ(run(), 0);
    ASSERT_EQ(built.size(), 3u);
    EXPECT_EQ(built[1].first, path("earth.jpg"));
    EXPECT_EQ(built[2].first, "") << "the data folder's picture came back";
    EXPECT_EQ(ownPicture(OwnPicture::EarthTexture), nullptr);
    EXPECT_EQ(countOf("renderScene") > 2, true) << "the demo went on";

    TearDown();
    SetUp();
    win32double::answerMessageBoxes({IDNO, IDYES});
    // This time the rebuild and the attempt with the previous picture both fail, in the two
    // different ways a creation can fail: a null Scene, and a Scene that reports a failed load.
    sceneprobe::scriptCreations({sceneprobe::Creation::Succeeds, sceneprobe::Creation::ReturnsNull,
                                 sceneprobe::Creation::SetsLoadFailed});
    script({idle(), drop({path("earth.jpg")}), idle(), escape()});
    EXPECT_EQ(run(), 1);
    const auto boxes = messageBoxes();
    // The two questions and then the error box.
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[2], (Box{"Chyba pri vytvarani sceny.", "ERROR", MB_OK | MB_ICONEXCLAMATION, 0}));
    EXPECT_EQ(win32double::window(), nullptr) << "the window was torn down";
    EXPECT_EQ(sceneprobe::alive(), 0);
}

// A picture twice as wide as high is offered as the surroundings first, in
// the chosen language; taken, it replaces six own faces chosen before.
TEST_F(DroppedPictureTest, PanoramaShapeIsOfferedAsTheSurroundingsFirst) {
    struct Case {
        bool english;
        const char* text;
        std::vector<std::string> buttons;
    } cases[] = {
        {true,
         "earth.jpg is twice as wide as it is high, like a panorama.\nMake it the surroundings that everything "
         "reflects?",
         {"Surroundings", "Other use", "Cancel"}},
        {false,
         "earth.jpg je dvakr\xE1t \x9Air\x9A\xED ako vysok\xFD, ako panor\xE1ma.\nUrobi\x9D z neho okolie, ktor\xE9 "
         "sa vo v\x9A" "etkom zrkadl\xED?",
         {"Okolie", "In\xE9 pou\x9Eitie", "Zru\x9Ai\x9D"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.english ? "English" : "Slovak");
        TearDown();
        SetUp();
        std::ofstream("data/init.txt") << "fullscreen = no\n" << (c.english ? "" : "language = 1\n");
        // All six faces are set first, so the first Scene has surroundings of its own that the
        // panorama must push out.
        for (int i = 0; i < OWN_FACE_KINDS; ++i) ASSERT_TRUE(setOwnPicture(ownFace(i), path("rings.bmp").c_str()));
        recordSceneSurroundings();
        // Yes to the first question settles the drop, so no second answer is needed.
        win32double::answerMessageBoxes({IDYES});
        script({idle(), drop({path("earth.jpg")}), idle(), escape()});
        EXPECT_EQ(run(), 0);
        const auto boxes = win32double::callsNamed("MessageBox");
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, c.text);
        EXPECT_EQ(boxes[0].buttons, c.buttons);
        EXPECT_EQ(boxes[0].args[1], static_cast<std::int64_t>(MB_YESNOCANCEL | MB_ICONQUESTION));
        ASSERT_EQ(surroundings.size(), 2u);
        EXPECT_NE(surroundings[0], "") << "the own faces were there first";
        EXPECT_EQ(surroundings[1], path("earth.jpg")) << "the panorama, and no face, in the new Scene";
        EXPECT_EQ(ownPicture(OwnPicture::EarthTexture), nullptr);
        // The record of the Scenes shows a panorama instead of the faces, so the faces are checked
        // one by one.
        for (int i = 0; i < OWN_FACE_KINDS; ++i) EXPECT_EQ(ownPicture(ownFace(i)), nullptr);
    }
}

TEST_F(DroppedPictureTest, CancelOnThePanoramaQuestionChangesNothing) {
    recordSceneSurroundings();
    win32double::answerMessageBoxes({IDCANCEL});
    script({idle(), drop({path("earth.jpg")}), idle(), escape()});
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(countOf("MessageBox"), 1u) << "the second question is not asked";
    // No second Scene: Cancel does not even rebuild with the same pictures.
    EXPECT_EQ(surroundings.size(), 1u);
    EXPECT_EQ(ownPicture(OwnPicture::Panorama), nullptr);
}

// A rebuild that fails with the new panorama brings the previous one back.
TEST_F(DroppedPictureTest, FailedRebuildBringsThePreviousSurroundingsBack) {
    // The same picture under another name: only the path tells which of the two a Scene was built
    // with.
    fs::copy_file(path("earth.jpg"), path("street.jpg"));
    ASSERT_TRUE(setOwnPicture(OwnPicture::Panorama, path("street.jpg").c_str()));
    recordSceneSurroundings();
    win32double::answerMessageBoxes({IDYES});
    sceneprobe::scriptCreations({sceneprobe::Creation::Succeeds, sceneprobe::Creation::SetsLoadFailed});
    script({idle(), drop({path("earth.jpg")}), idle(), escape()});
    EXPECT_EQ(run(), 0);
    // The start with street.jpg, the failed rebuild with earth.jpg, and the one that brings
    // street.jpg back.
    ASSERT_EQ(surroundings.size(), 3u);
    EXPECT_EQ(surroundings[1], path("earth.jpg"));
    EXPECT_EQ(surroundings[2], path("street.jpg"));
    EXPECT_STREQ(ownPicture(OwnPicture::Panorama), path("street.jpg").c_str());
    // The page's busy notice around the rebuilds, then the files in use: the
    // dropped one, while it waits; the old one alone once it came back.
    const auto busy = win32double::callsNamed("showBusyNotice");
    // One notice on and one off enclose both attempts, not a pair for each.
    ASSERT_EQ(busy.size(), 2u);
    EXPECT_EQ(busy[0].args, std::vector<std::int64_t>{1});
    EXPECT_EQ(busy[1].args, std::vector<std::int64_t>{0});
    const auto kept = win32double::callsNamed("keepDroppedFiles");
    ASSERT_EQ(kept.size(), 2u);
    // The files in use are listed with a bar between them, so the panorama that may have to come
    // back is still kept while the dropped one is tried.
    EXPECT_EQ(kept[0].text, path("street.jpg") + "|" + path("earth.jpg"));
    EXPECT_EQ(kept[1].text, path("street.jpg"));
    EXPECT_LT(indexOf("showBusyNotice", 0), indexOf("destroyScene", 0)) << "the notice comes before the work";
}

// Six files named as the data folder's faces (any case, any extension, in
// any order, "down" for "bottom") are the six faces, after one question.
TEST_F(DroppedPictureTest, SixFilesNamedAsTheFacesBecomeTheFaces) {
    const char* names[] = {"Front.bmp", "left.tga", "TOP.bmp", "down.bmp", "back.bmp", "right.bmp"};
    // The face each name gives: right, left, top, bottom, back, front.
    const int faceOf[] = {5, 1, 2, 3, 4, 0};
    struct Case {
        int answer;
        bool taken;
    } cases[] = {{IDYES, true}, {IDNO, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.taken ? "Yes" : "No");
        TearDown();
        SetUp();
        std::vector<std::string> six;
        for (const char* name : names) {
            // The contents must fit the extension, because each file is read by the reader for its
            // kind.
            const bool tga = std::string(name).find(".tga") != std::string::npos;
            fs::copy_file(path(tga ? "Stripes.TGA" : "rings.bmp"), path(name));
            six.push_back(path(name));
        }
        // A panorama is in place beforehand: Yes has to remove it, No has to leave it.
        ASSERT_TRUE(setOwnPicture(OwnPicture::Panorama, path("earth.jpg").c_str()));
        recordSceneSurroundings();
        win32double::answerMessageBoxes({c.answer});
        script({idle(), drop(six), idle(), escape()});
        EXPECT_EQ(run(), 0);
        const auto boxes = win32double::callsNamed("MessageBox");
        ASSERT_EQ(boxes.size(), 1u);
        // The files are listed in the order of the faces, not of the drop, with the names spelled
        // as dropped: Front.bmp came first and stands last.
        EXPECT_EQ(boxes[0].text, "Make these six face pictures the surroundings?\n"
                                 "right.bmp, left.tga, TOP.bmp, down.bmp, back.bmp, Front.bmp");
        // Six faces have no other use to offer, so there are two buttons and no Cancel.
        EXPECT_EQ(boxes[0].args[1], static_cast<std::int64_t>(MB_YESNO | MB_ICONQUESTION));
        if (!c.taken) {
            EXPECT_EQ(surroundings.size(), 1u);
            EXPECT_STREQ(ownPicture(OwnPicture::Panorama), path("earth.jpg").c_str());
            continue;
        }
        EXPECT_EQ(ownPicture(OwnPicture::Panorama), nullptr);
        for (int i = 0; i < 6; ++i) EXPECT_STREQ(ownPicture(ownFace(faceOf[i])), path(names[i]).c_str()) << names[i];
        ASSERT_EQ(surroundings.size(), 2u);
    }
}

// Six files of which one is refused: its box says why, nothing changes. Six
// files that do not name six faces are a drop of one picture, the first.
TEST_F(DroppedPictureTest, SixFacesWithARefusedOneOrWithoutSixNamesAreNotTheFaces) {
    const char* names[] = {"right.bmp", "left.bmp", "top.bmp", "bottom.bmp", "back.bmp", "front.bmp"};
    for (const char* name : names) fs::copy_file(path("rings.bmp"), path(name));
    std::vector<std::string> six;
    for (const char* name : names) six.push_back(path(name));
    six[4] = path("notes.txt");
    // The name without its extension is still "back", so the six files name six faces and the
    // question is asked; the refusal comes from the extension.
    fs::copy_file(path("notes.txt"), path("back.txt"));
    six[4] = path("back.txt");
    recordSceneSurroundings();
    win32double::answerMessageBoxes({IDYES, IDOK});
    std::vector<std::string> twoFronts = six;
    // Now front is named twice and back not at all, so the drop does not count as six faces.
    twoFronts[4] = path("front.bmp");
    // In the order of the boxes: Yes to the six faces, OK to the refusal of back.txt, Cancel to
    // the question about right.bmp.
    win32double::answerMessageBoxes({IDYES, IDOK, IDCANCEL});
    script({idle(), drop(six), idle(), drop(twoFronts), idle(), escape()});
    EXPECT_EQ(run(), 0);
    const auto boxes = win32double::callsNamed("MessageBox");
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[1].text, "back.txt is not a picture this demo can read:\nonly JPEG (.jpg, .jpeg), BMP (.bmp) and "
                             "TGA (.tga) files are read.\nThe old picture stays.");
    EXPECT_EQ(boxes[2].text, "Replace which picture with right.bmp?") << "two fronts: the first file alone";
    // Neither the refusal nor the Cancel led to a rebuild.
    EXPECT_EQ(surroundings.size(), 1u);
    for (int i = 0; i < OWN_FACE_KINDS; ++i) EXPECT_EQ(ownPicture(ownFace(i)), nullptr);
}

// On the command line: a panorama is the surroundings from the first Scene
// on; a picture of another shape or none at all is refused in the box of a
// dropped one, and the program goes on with the data folder's faces.
TEST_F(DroppedPictureTest, CommandLineSurroundings) {
    struct Case {
        const char* file;
        bool taken;
        // The text of the box when the file is refused; not looked at when it is taken.
        const char* refusal;
    } cases[] = {
        {"earth.jpg", true, ""},
        {"rings.bmp", false,
         "rings.bmp is not a picture this demo can read:\nas the surroundings it must be a panorama twice as wide as "
         "it is high.\nThe old picture stays."},
        {"cut.jpg", false,
         "cut.jpg is not a picture this demo can read:\nthe file is damaged, or of a kind its reader does not take.\n"
         "The old picture stays."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        TearDown();
        SetUp();
        recordSceneSurroundings();
        // Used only by the rows that are refused; a panorama given on the command line is taken
        // without a question.
        win32double::answerMessageBoxes({IDOK});
        script({idle(), escape()});
        EXPECT_EQ(run(("--surroundings " + path(c.file)).c_str()), 0);
        // One Scene whether the file is taken or not: the choice is made before the first Scene,
        // so no rebuild is needed.
        ASSERT_EQ(surroundings.size(), 1u);
        EXPECT_EQ(surroundings[0], c.taken ? path(c.file) : "");
        const auto boxes = win32double::callsNamed("MessageBox");
        ASSERT_EQ(boxes.size(), c.taken ? 0u : 1u) << (boxes.empty() ? "" : boxes[0].text);
        if (!c.taken) {
            EXPECT_EQ(boxes[0].text, c.refusal);
        }
    }
}

// Names as the program's Windows-1250 texts show them: UTF-8 from the
// window system decoded, what the code page lacks as "?".
TEST(DisplayName, LastPartOfThePathInWindows1250) {
    struct Case {
        const char* path;
        const char* shown;
    };
    const Case cases[] = {
        {"/home/eva/Obr\xC3\xA1zky/\xC5\xA5" "ava.jpg", "\x9D" "ava.jpg"},
        {"/tmp/\xC4\x8D\xC3\xADslo \xC5\xBD.bmp", "\xE8\xEDslo \x8E.bmp"},
        {"C:\\pictures\\plain.tga", "plain.tga"},
        {"/tmp/\xE2\x82\xAC.jpg", "\x80.jpg"},
        {"/tmp/\xF0\x9F\x98\x80 smile.jpg", "? smile.jpg"},
        {"/tmp/bad\xC3.jpg", "bad?.jpg"},
        {"/tmp/cut\xE2\x82", "cut??"},
    };
    for (const Case& c : cases) {
        char shown[64];
        displayNameOf(c.path, shown, sizeof shown);
        EXPECT_STREQ(shown, c.shown) << c.path;
    }
    // Four bytes hold three characters and the closing zero, so a longer name is cut and still
    // ends properly.
    char small[4];
    displayNameOf("/tmp/abcdef", small, sizeof small);
    EXPECT_STREQ(small, "abc");
}

}  // namespace
