// The whole program loop on real Mesa: WinMain with the real window procedure
// and the real Scene, fed with scripted window messages through the Win32
// double. What the user does between two frames (a quick tap, a key held for
// many frames, a resized window) must reach the frame as it happened.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "camera/camera.h"
#include "platform/double/win32_double.h"
#include "platform/gl/gl_capabilities.h"
#include "platform/win32.h"
#include "scene/command_keys.h"
#include "scene/display_state.h"
#include "state/key_state.h"
#include "state/shell_state.h"
#include "shell/win_main.h"
#include "tests/scene/scene_fixture.h"

namespace {

using Step = std::function<void()>;

const double FRAME_SECONDS = 1.0 / 64.0;
// One frame's movement at 64 frames per second: 5 world units per second.
const float STEP = 5.0f / 64.0f;

void down(int key) { win32double::queueMessage(WM_KEYDOWN, static_cast<WPARAM>(key), 0); }
void up(int key) { win32double::queueMessage(WM_KEYUP, static_cast<WPARAM>(key), 0); }
void buttonDown() { win32double::queueMessage(WM_LBUTTONDOWN, 0, 0); }
void buttonUp() { win32double::queueMessage(WM_LBUTTONUP, 0, 0); }
void size(int width, int height) {
    win32double::queueMessage(WM_SIZE, 0, static_cast<LPARAM>((height << 16) | width));
}

// The Scene the program made (the fixture's own `scene` stays unused).
Scene& current() { return *shellState.currentScene; }

class FrameLoop : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        dir = std::make_unique<ScratchDirectory>();
        dir->writeFile("data/init.txt", "fullscreen = no\nwidth = 800\nheight = 600\nrenderableTexture = 256\n");
    }
    void TearDown() override {
        win32double::setIdleHook(nullptr);
        dir.reset();
        SceneTest::TearDown();
    }

    // Step k is the user's input before frame k (and may look at what the
    // frames before it did): its messages are handled, then the frame
    // follows. After the last step Escape ends the program.
    int run(std::vector<Step> steps) {
        steps.push_back([] { down(VK_ESCAPE); });
        win32double::setIdleHook([this, steps, next = size_t{0}, frameDue = false]() mutable {
            if (frameDue) {
                frameDue = false;
                return;
            }
            win32double::advanceClock(FRAME_SECONDS);
            if (next < steps.size()) steps[next]();
            frameDue = win32double::queuedMessageCount() > 0;
            if (++next > steps.size() + 10) {
                runaway = true;
                win32double::queueMessage(WM_QUIT, 99, 0);
            }
        });
        int status = WinMain(reinterpret_cast<HINSTANCE>(static_cast<std::intptr_t>(0x400000)), nullptr, nullptr, 1);
        EXPECT_FALSE(runaway) << "the program did not end on Escape";
        return status;
    }

public:
    int screenshots() const {
        int n = 0;
        char name[32];
        for (;; ++n) {
            std::snprintf(name, sizeof name, "screen%03d.bmp", n);
            if (!dir->exists(name)) return n;
        }
    }

protected:
    std::unique_ptr<ScratchDirectory> dir;
    bool runaway = false;
};

// How the user works a key between frames, and how often the command of that
// key must act.
struct Pattern {
    const char* what;
    std::vector<Step> (*steps)(int key);
    int least;
    int most;
};

const Pattern PATTERNS[] = {
    {"pressed and released between two frames", [](int key) { return std::vector<Step>{[key] { down(key); up(key); }}; },
     1, 1},
    {"held over five frames",
     [](int key) {
         return std::vector<Step>{[key] { down(key); }, [] {}, [] {}, [] {}, [] {}, [key] { up(key); }};
     },
     1, 1},
    {"two taps between two frames",
     [](int key) { return std::vector<Step>{[key] { down(key); up(key); down(key); up(key); }}; }, 2, 2},
    {"three taps between two frames",
     [](int key) { return std::vector<Step>{[key] { down(key); up(key); down(key); up(key); down(key); up(key); }}; },
     3, 3},
    {"a tap, then pressed again and held over three frames",
     [](int key) { return std::vector<Step>{[key] { down(key); up(key); down(key); }, [] {}, [] {}, [key] { up(key); }}; },
     2, 2},
    {"pressed before one frame, released before the next",
     [](int key) { return std::vector<Step>{[key] { down(key); }, [key] { up(key); }}; }, 1, 1},
};

// A command and how many times it has acted so far.
struct Command {
    const char* what;
    int key;
    std::function<int(const FrameLoop&)> count;
};

}  // namespace

TEST_F(FrameLoop, EveryPressReachesItsCommandOnce) {
    const int startPhase = displayState.phase;
    const Command commands[] = {
        {"space", VK_SPACE, [=](const FrameLoop&) { return (displayState.phase - startPhase + 11) % 11; }},
        {"F12", VK_F12, [](const FrameLoop& t) { return t.screenshots(); }},
        {"M", KEY_M,
         [](const FrameLoop&) { return static_cast<int>(std::lround(std::log(displayState.bumpiness) / std::log(1.3))); }},
    };
    std::vector<Step> steps;
    for (const Command& command : commands) {
        for (const Pattern& pattern : PATTERNS) {
            auto before = std::make_shared<int>(0);
            steps.push_back([this, &command, before] { *before = command.count(*this); });
            for (const Step& step : pattern.steps(command.key)) steps.push_back(step);
            // Frames for the presses that wait for one of their own.
            steps.push_back([] {});
            steps.push_back([] {});
            steps.push_back([this, &command, &pattern, before] {
                const int acted = command.count(*this) - *before;
                EXPECT_GE(acted, pattern.least) << command.what << ", " << pattern.what;
                EXPECT_LE(acted, pattern.most) << command.what << ", " << pattern.what;
            });
        }
    }
    EXPECT_EQ(run(steps), 0);
}

// The camera keys and the mouse buttons: a tap between two frames moves the
// camera by one frame's step, a key held over four frames by four steps.
TEST_F(FrameLoop, CameraTapsMoveOneFrameStep) {
    auto centre = std::make_shared<Vector3>();
    auto distance = std::make_shared<float>(0.0f);
    auto remember = [centre, distance] {
        *centre = current().camera->center;
        *distance = current().camera->distance;
    };
    auto moved = [centre] {
        const Vector3& c = current().camera->center;
        return std::sqrt((c.x - centre->x) * (c.x - centre->x) + (c.y - centre->y) * (c.y - centre->y) +
                         (c.z - centre->z) * (c.z - centre->z));
    };
    EXPECT_EQ(run({
                  // The orbit mode of the start: W moves the centre, the left
                  // button (q3 mode) brings the eye closer.
                  remember,
                  [] { down('W'); up('W'); },
                  [=] {
                      EXPECT_NEAR(moved(), STEP, 1e-4f) << "a W tap";
                      remember();
                      down('W');
                  },
                  [] {},
                  [] {},
                  [] {},
                  [=] {
                      up('W');
                      EXPECT_NEAR(moved(), 4 * STEP, 1e-4f) << "W held over four frames";
                  },
                  remember,
                  [] { buttonDown(); buttonUp(); },
                  [=] { EXPECT_NEAR(current().camera->distance, *distance - STEP, 1e-4f) << "a click"; },
              }),
              0);
}

// However a held key is let go, the camera stops: a key-up while Alt is held
// (WM_SYSKEYUP), the window losing the focus (no key-up ever comes then), a
// keypad key released after NumLock changed what it gives.
TEST_F(FrameLoop, HeldKeysStopHoweverTheyAreLetGo) {
    const LPARAM KEYPAD_8 = LPARAM{0x48} << 16;
    struct Case {
        const char* what;
        Step press;
        Step letGo;
    };
    const Case cases[] = {
        {"released with Alt held", [] { down('W'); },
         [] {
             win32double::queueMessage(WM_SYSKEYDOWN, VK_MENU, 0);
             win32double::queueMessage(WM_SYSKEYUP, 'W', 0);
         }},
        {"focus lost", [] { down('W'); }, [] { win32double::queueMessage(WM_ACTIVATE, WA_INACTIVE, 0); }},
        {"focus gone", [] { down('W'); }, [] { win32double::queueMessage(WM_KILLFOCUS, 0, 0); }},
        {"left button, focus lost", [] { buttonDown(); }, [] { win32double::queueMessage(WM_ACTIVATE, WA_INACTIVE, 0); }},
        {"keypad 8 without NumLock, released with it",
         [=] { win32double::queueMessage(WM_KEYDOWN, VK_UP, KEYPAD_8 | 1); },
         [=] { win32double::queueMessage(WM_KEYUP, VK_NUMPAD0 + 8, KEYPAD_8 | (LPARAM{3} << 30) | 1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto centre = std::make_shared<Vector3>();
        auto distance = std::make_shared<float>(0.0f);
        auto remember = [centre, distance] {
            *centre = current().camera->center;
            *distance = current().camera->distance;
        };
        auto still = [centre, distance] {
            const Camera& camera = *current().camera;
            return camera.center.x == centre->x && camera.center.y == centre->y && camera.center.z == centre->z &&
                   camera.distance == *distance;
        };
        EXPECT_EQ(run({
                      c.press,
                      remember,
                      [=] { EXPECT_FALSE(still()) << "held, the camera moves"; },
                      c.letGo,
                      // The frame after the let-go may still take its step.
                      remember,
                      [] {},
                      [] {},
                      [=] { EXPECT_TRUE(still()) << "let go, the camera has stopped"; },
                  }),
                  0);
        win32double::setIdleHook(nullptr);
        TearDown();
        SetUp();
    }
}

// The window moved by the window manager: the pinned cursor goes to the new
// centre of the client area without turning the view, and a 3ds drag's anchor
// moves with the window and stays inside it when it shrinks.
TEST_F(FrameLoop, MovedWindowIsFollowed) {
    auto forward = std::make_shared<Vector3>();
    auto remember = [forward] { *forward = current().camera->forward; };
    auto turned = [forward] {
        const Vector3& f = current().camera->forward;
        return std::fabs(f.x - forward->x) + std::fabs(f.y - forward->y) + std::fabs(f.z - forward->z);
    };
    auto cursorAt = [](int x, int y) {
        POINT p = win32double::cursorPosition();
        return ::testing::Message() << "cursor at (" << p.x << ", " << p.y << "), expected (" << x << ", " << y << ")";
    };
    auto isAt = [](int x, int y) {
        POINT p = win32double::cursorPosition();
        return p.x == x && p.y == y;
    };
    // The client area starts at (8, 31) inside the frame of a window at (x, y).
    EXPECT_EQ(run({
                  [] {},
                  [=] {
                      EXPECT_TRUE(isAt(8 + 400, 31 + 300)) << cursorAt(408, 331);
                      remember();
                      win32double::moveWindow(1000, 300);
                  },
                  [=] {
                      EXPECT_TRUE(isAt(1008 + 400, 331 + 300)) << cursorAt(1408, 631);
                      EXPECT_LT(turned(), 1e-6f) << "the move is no motion of the mouse";
                      win32double::moveCursor(1408 + 20, 631);
                  },
                  [=] {
                      EXPECT_GT(turned(), 0.05f) << "20 pixels of mouse motion turn the view";
                      EXPECT_TRUE(isAt(1408, 631)) << cursorAt(1408, 631);
                      down('C');
                      up('C');
                  },
                  [=] {
                      // 3ds mode: the cursor is free; a drag starts where it is.
                      win32double::moveCursor(1100, 500);
                      buttonDown();
                  },
                  [=] {
                      EXPECT_TRUE(current().camera->dragging);
                      remember();
                      win32double::moveWindow(900, 200);
                  },
                  [=] {
                      EXPECT_TRUE(isAt(1000, 400)) << cursorAt(1000, 400);
                      EXPECT_LT(turned(), 1e-6f) << "the move is no drag";
                      // Smaller than where the drag began: the anchor stays
                      // inside, at the client area's far corner.
                      size(50, 40);
                  },
                  [=] {
                      EXPECT_TRUE(isAt(908 + 49, 231 + 39)) << cursorAt(957, 270);
                      buttonUp();
                  },
                  [=] {
                      EXPECT_FALSE(current().camera->dragging);
                      EXPECT_TRUE(isAt(957, 270)) << cursorAt(957, 270);
                  },
              }),
              0);
}

// While another window has the focus the q3 cursor is the user's: it is not
// pinned and turns nothing; when the focus comes back it is pinned again
// without turning the view, and then turns it as before.
TEST_F(FrameLoop, CursorIsFreeWhileAnotherWindowHasTheFocus) {
    auto forward = std::make_shared<Vector3>();
    auto remember = [forward] { *forward = current().camera->forward; };
    auto turned = [forward] {
        const Vector3& f = current().camera->forward;
        return std::fabs(f.x - forward->x) + std::fabs(f.y - forward->y) + std::fabs(f.z - forward->z);
    };
    auto isAt = [](int x, int y) {
        POINT p = win32double::cursorPosition();
        return p.x == x && p.y == y;
    };
    EXPECT_EQ(run({
                  [] {},
                  [=] {
                      remember();
                      win32double::queueMessage(WM_ACTIVATE, WA_INACTIVE, 0);
                      win32double::queueMessage(WM_KILLFOCUS, 0, 0);
                      win32double::moveCursor(50, 60);
                  },
                  [] { win32double::moveCursor(1500, 900); },
                  [=] {
                      EXPECT_TRUE(isAt(1500, 900)) << "the cursor is left where the user put it";
                      EXPECT_LT(turned(), 1e-6f);
                      win32double::queueMessage(WM_ACTIVATE, WA_ACTIVE, 0);
                  },
                  [=] {
                      EXPECT_TRUE(isAt(408, 331)) << "pinned again at the client area's centre";
                      EXPECT_LT(turned(), 1e-6f) << "coming back turns nothing";
                      win32double::moveCursor(408 + 20, 331);
                  },
                  [=] { EXPECT_GT(turned(), 0.05f) << "the mouse turns the view again"; },
              }),
              0);
}

// In 3ds mode a click shorter than a frame starts no drag (the cursor is never
// hidden or moved); a button down at the frame does.
TEST_F(FrameLoop, ClickBetweenFramesStartsNoDrag) {
    EXPECT_EQ(run({
                  [] {
                      down('C');
                      up('C');
                  },
                  [] {
                      win32double::moveCursor(300, 200);
                      buttonDown();
                      buttonUp();
                  },
                  [] {
                      EXPECT_FALSE(current().camera->dragging);
                      EXPECT_GE(win32double::cursorDisplayCount(), 0) << "the cursor stays visible";
                      buttonDown();
                  },
                  [] {
                      EXPECT_TRUE(current().camera->dragging);
                      buttonUp();
                  },
                  [] { EXPECT_FALSE(current().camera->dragging); },
              }),
              0);
}

int sphereMapSide() {
    int w = 0, h = 0;
    textureRGB(current().sphereMapTexture.textureId, w, h);
    return w;
}

// A new client size reaches the Scene: F12 takes the whole new area, the q3
// pin point is its centre on the screen, and the sphere map, copied from the back buffer
// (no framebuffer objects), is fitted to a window smaller than its
// configured side and gets that side back when the window grows.
TEST_F(FrameLoop, ResizedWindowIsFollowed) {
    glCaps.framebufferObject = false;
    auto pictureSize = [this](int n, int& w, int& h) {
        char name[32];
        std::snprintf(name, sizeof name, "screen%03d.bmp", n);
        std::vector<std::uint8_t> rgb;
        w = h = 0;
        return readBmpRGB(dir->path() + "/" + name, w, h, rgb);
    };
    EXPECT_EQ(run({
                  [=] { EXPECT_EQ(sphereMapSide(), 256); },
                  [] {
                      size(400, 300);
                      down(VK_F12);
                      up(VK_F12);
                  },
                  [=] {
                      int w = 0, h = 0;
                      ASSERT_TRUE(pictureSize(0, w, h));
                      EXPECT_EQ(w, 400);
                      EXPECT_EQ(h, 300);
                      // The window stands at the screen's corner; its client
                      // area starts inside the frame, at (8, 31).
                      POINT cursor = win32double::cursorPosition();
                      EXPECT_EQ(cursor.x, 8 + 200) << "the pin point is the centre of the new client area";
                      EXPECT_EQ(cursor.y, 31 + 150);
                      EXPECT_EQ(sphereMapSide(), 256);
                      size(200, 150);
                      down(VK_F11);
                      up(VK_F11);
                  },
                  [=] {
                      int w = 0, h = 0;
                      EXPECT_EQ(current().sphereMapSize, 128);
                      EXPECT_EQ(sphereMapSide(), 128);
                      ASSERT_TRUE(pictureSize(1, w, h));
                      EXPECT_EQ(w, 128) << "F11 takes the fitted sphere map";
                      // Minimized: nothing is fitted to no area.
                      win32double::queueMessage(WM_ACTIVATE, 1u << 16, 0);
                      size(0, 0);
                  },
                  [=] {
                      EXPECT_EQ(sphereMapSide(), 128);
                      win32double::queueMessage(WM_ACTIVATE, 1, 0);
                      size(1024, 700);
                  },
                  [=] { EXPECT_EQ(sphereMapSide(), 256) << "the configured side again"; },
              }),
              0);
}

// Drawn through its own framebuffer, the sphere map keeps its configured side
// in a window smaller than that, and F11 takes all of it.
TEST_F(FrameLoop, ResizedWindowLeavesTheFramebufferMapAlone) {
    ASSERT_TRUE(glCaps.framebufferObject) << "Mesa has framebuffer objects";
    EXPECT_EQ(run({
                  [] {
                      EXPECT_NE(current().sphereMapTexture.framebuffer, 0u);
                      EXPECT_EQ(sphereMapSide(), 256);
                      size(200, 150);
                      down(VK_F11);
                      up(VK_F11);
                  },
                  [=] {
                      EXPECT_EQ(current().sphereMapSize, 256);
                      EXPECT_EQ(sphereMapSide(), 256);
                      int w = 0, h = 0;
                      std::vector<std::uint8_t> rgb;
                      ASSERT_TRUE(readBmpRGB(dir->path() + "/screen000.bmp", w, h, rgb));
                      EXPECT_EQ(w, 256);
                      EXPECT_EQ(h, 256);
                      // The far corner of the map, beyond the window, holds
                      // the sphere's rim, not what the window held.
                      size_t lit = 0;
                      for (int y = 150; y < 256; ++y)
                          for (int x = 200; x < 256; ++x) lit += rgb[(static_cast<size_t>(y) * w + x) * 3 + 2] > 16;
                      EXPECT_GT(lit, 500u);
                      size(1024, 700);
                  },
                  [] { EXPECT_EQ(sphereMapSide(), 256); },
              }),
              0);
}

// WM_DPICHANGED (a page's canvas whose buffer has two device pixels per CSS
// pixel) lays the overlay out in 96-dpi units: the sphere-map square keeps
// its size on the screen, twice as many pixels, while the phase's
// full-screen quad still covers the whole window.
TEST_F(FrameLoop, OverlayKeepsItsSizeOnTheScreenAtAnyDpi) {
    const int phase = displayState.phase;
    const bool shown = displayState.showSphereMap;
    auto dpi = [](int value) {
        win32double::queueMessage(WM_DPICHANGED, static_cast<WPARAM>((value << 16) | value), 0);
    };
    auto shoot = [] {
        down(VK_F12);
        up(VK_F12);
    };
    EXPECT_EQ(run({
                  // The first frames settle the camera on the cursor's pin
                  // point; the pictures are taken once it stands still.
                  [] {},
                  [] {},
                  [] {},
                  [=] {
                      displayState.phase = 8;
                      displayState.showSphereMap = false;
                      shoot();
                  },
                  [=] {
                      displayState.showSphereMap = true;
                      shoot();
                  },
                  [=] {
                      dpi(192);
                      shoot();
                  },
                  [=] {
                      displayState.phase = 2;
                      displayState.showSphereMap = false;
                      shoot();
                  },
                  [=] {
                      dpi(96);
                      shoot();
                  },
              }),
              0);
    displayState.phase = phase;
    displayState.showSphereMap = shown;

    std::vector<std::uint8_t> pictures[5];
    for (int n = 0; n < 5; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "/screen%03d.bmp", n);
        int w = 0, h = 0;
        ASSERT_TRUE(readBmpRGB(dir->path() + name, w, h, pictures[n])) << name;
        ASSERT_EQ(w, 800);
        ASSERT_EQ(h, 600);
    }
    // The box of the pixels where two pictures differ: x0, y0 (rows from the
    // file's first), width, height.
    auto changed = [&](int a, int b) {
        int x0 = 800, y0 = 600, x1 = -1, y1 = -1;
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 800; ++x) {
                const size_t i = (static_cast<size_t>(y) * 800 + x) * 3;
                int d = 0;
                for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(pictures[a][i + c] - pictures[b][i + c]));
                if (d <= 8) continue;
                x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
        if (x1 < 0) return std::array<int, 4>{0, 0, 0, 0};
        return std::array<int, 4>{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
    };
    const auto at96 = changed(0, 1), at192 = changed(0, 2);
    EXPECT_EQ(at96[0], 0);
    EXPECT_EQ(at96[2], 256) << "the sphere-map square at 96 dpi";
    EXPECT_EQ(at96[3], 256);
    EXPECT_EQ(at192[0], 0);
    EXPECT_EQ(at192[2], 512) << "the sphere-map square at 192 dpi";
    EXPECT_EQ(at192[3], 512) << at192[0] << "," << at192[1];
    const auto quad = changed(3, 4);
    EXPECT_EQ(quad[2], 0) << "phase 2's quad differs between 96 and 192 dpi";
}
