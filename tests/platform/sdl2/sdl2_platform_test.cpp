// The Win32 subset over SDL2 on a real X server (Xvfb, started by
// tests/desktop/with_xvfb.sh): window and client area, handles, display modes,
// SDL events turned into window messages, the GL context, the cursor.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

// The table is read and called by hand here.
#define EMBM_GL_NO_MACROS
#include "platform/gl/gl_api.h"
#include "platform/gl/gl_path.h"
#include "platform/win32.h"

namespace {

// One message as the window procedure saw it. The window handle is left out because the tests have
// one window at a time, so message and parameters identify everything they compare.
struct Received {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};
// Filled by recordingProc and shared by all tests. drain() empties it before pumping; a test that
// pumps by hand has to clear it itself before it looks at it.
std::vector<Received> received;

// Answers every message with 0 and passes nothing on to a default procedure. A WM_CLOSE is
// therefore only noted and the window stays, which lets the event table push a close and go on
// with the same window.
LRESULT CALLBACK recordingProc(HWND, UINT message, WPARAM wParam, LPARAM lParam) {
    received.push_back({message, wParam, lParam});
    return 0;
}

// The tests only hand this value on and compare nothing against it; what counts is that
// registering, creating and unregistering all name the same instance.
HINSTANCE const INSTANCE = reinterpret_cast<HINSTANCE>(static_cast<std::intptr_t>(0x7000));

class Sdl2Platform : public ::testing::Test {
protected:
    // Leaves each test with a registered class, an open window of 320 x 240 client pixels and an
    // empty queue. If an assertion fails here, the test body is skipped but TearDown still runs,
    // so it has to cope with a null window.
    void SetUp() override {
        WNDCLASSEX wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = recordingProc;
        wc.hInstance = INSTANCE;
        wc.lpszClassName = "Probe";
        ASSERT_NE(RegisterClassEx(&wc), 0) << SDL_GetError();
        window = open(WS_OVERLAPPEDWINDOW, 320, 240);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        // Creating the window may queue messages of its own; they are taken out here so that they
        // do not count towards what a test expects.
        drain();
    }
    // The window goes before its class, since UnregisterClass is refused while a window of the
    // class exists. A test that destroys the window itself must store the new handle or null in
    // the member, otherwise the DestroyWindow here fails on a stale handle.
    void TearDown() override {
        if (window) {
            EXPECT_TRUE(DestroyWindow(window));
        }
        EXPECT_TRUE(UnregisterClass("Probe", INSTANCE));
    }

    // Width and height are those of the client area. AdjustWindowRectEx first grows the rectangle
    // by the frame of the style, and the differences of its edges give the outer size that
    // CreateWindowEx wants.
    static HWND open(DWORD style, int width, int height) {
        RECT r{0, 0, width, height};
        AdjustWindowRectEx(&r, style, FALSE, 0);
        // The title is Windows-1250, where F4 is "ô". The literal is split because b and a are hex
        // digits too and would otherwise be read as part of the escape.
        return CreateWindowEx(0, "Probe", "Pr\xF4" "ba", style, 0, 0, r.right - r.left, r.bottom - r.top, nullptr,
                              nullptr, INSTANCE, nullptr);
    }

    // Hands every waiting message to the procedure; returns what arrived.
    static std::vector<Received> drain() {
        // Starting from empty makes the result hold just this call's messages. It is returned as a
        // copy, so a later drain does not change what a test already holds.
        received.clear();
        MSG msg{};
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            // Called as a real message loop would call it. The key tables list key messages alone,
            // so any character message it produced and dispatched would make them fail.
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
        return received;
    }

    HWND window = nullptr;
};

// SDL numbers its windows upwards and does not give a closed window's id to the next one, hence
// the search instead of a fixed id. Ids from 64 on are not found. The pointer is stale once the
// window is destroyed, so tests ask again after reopening.
SDL_Window* sdlWindow() {
    // The only SDL window of the test process.
    for (Uint32 id = 1; id < 64; ++id)
        if (SDL_Window* w = SDL_GetWindowFromID(id)) return w;
    return nullptr;
}

TEST_F(Sdl2Platform, ClientAreaTitleAndHandles) {
    RECT client{};
    ASSERT_TRUE(GetClientRect(window, &client));
    EXPECT_EQ(client.right - client.left, 320);
    EXPECT_EQ(client.bottom - client.top, 240);
    SDL_Window* w = sdlWindow();
    ASSERT_NE(w, nullptr);
    // The title went in as Windows-1250 and is expected in SDL as UTF-8, so this also checks the
    // conversion on the way.
    EXPECT_STREQ(SDL_GetWindowTitle(w), "Prôba");
    int x = -1, y = -1;
    SDL_GetWindowPosition(w, &x, &y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);

    WNDCLASSEX again{};
    again.lpfnWndProc = recordingProc;
    again.hInstance = INSTANCE;
    again.lpszClassName = "Probe";
    EXPECT_EQ(RegisterClassEx(&again), 0) << "a class is registered once";
    EXPECT_FALSE(UnregisterClass("Probe", INSTANCE)) << "not while its window exists";
    EXPECT_EQ(open(WS_OVERLAPPEDWINDOW, 10, 10), nullptr) << "one window at a time";

    // A closed window's handle stays refused, also once another window exists.
    HWND old = window;
    ASSERT_TRUE(DestroyWindow(old));
    window = open(WS_POPUP, 64, 48);
    ASSERT_NE(window, nullptr);
    // Were the old handle value given out again, the two refusals below would be asking about the
    // live window and prove nothing.
    EXPECT_NE(window, old);
    EXPECT_FALSE(GetClientRect(old, &client));
    EXPECT_FALSE(DestroyWindow(old));
    ASSERT_TRUE(GetClientRect(window, &client));
    EXPECT_EQ(client.right, 64);
    EXPECT_EQ(client.bottom, 48);
}

TEST_F(Sdl2Platform, DisplayModesFromTheDisplaysList) {
    SDL_DisplayMode desktop{};
    ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &desktop), 0);
    // The rows are built from the desktop mode because the size and depth of the X screen are not
    // fixed here. Depth is accepted in two ways: a format with 24 colour bits stored in 4 bytes
    // has to pass both as 24 and as 4 * 8 = 32. The other rows each spoil one thing: the depth,
    // the width, or the flags.
    struct Case {
        int width, height, bits;
        DWORD flags;
        LONG result;
    } cases[] = {
        {desktop.w, desktop.h, static_cast<int>(SDL_BITSPERPIXEL(desktop.format)), CDS_FULLSCREEN,
         DISP_CHANGE_SUCCESSFUL},
        {desktop.w, desktop.h, static_cast<int>(SDL_BYTESPERPIXEL(desktop.format)) * 8, CDS_FULLSCREEN,
         DISP_CHANGE_SUCCESSFUL},
        {desktop.w, desktop.h, 8, CDS_FULLSCREEN, DISP_CHANGE_BADMODE},
        {desktop.w + 16, desktop.h, static_cast<int>(SDL_BITSPERPIXEL(desktop.format)), CDS_FULLSCREEN,
         DISP_CHANGE_BADMODE},
        {desktop.w, desktop.h, static_cast<int>(SDL_BITSPERPIXEL(desktop.format)), 0x80, DISP_CHANGE_BADFLAGS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << "x" << c.bits);
        DEVMODE mode{};
        mode.dmSize = sizeof mode;
        mode.dmPelsWidth = static_cast<DWORD>(c.width);
        mode.dmPelsHeight = static_cast<DWORD>(c.height);
        mode.dmBitsPerPel = static_cast<DWORD>(c.bits);
        mode.dmFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT;
        EXPECT_EQ(ChangeDisplaySettings(&mode, c.flags), c.result);
        // Restoring has to succeed after a refused mode as well as after a granted one, and it
        // keeps one row's grant from reaching the next row.
        EXPECT_EQ(ChangeDisplaySettings(nullptr, 0), DISP_CHANGE_SUCCESSFUL);
    }
    // The mode granted goes to the next pop-up window; the restore leaves it.
    DEVMODE mode{};
    mode.dmSize = sizeof mode;
    mode.dmPelsWidth = static_cast<DWORD>(desktop.w);
    mode.dmPelsHeight = static_cast<DWORD>(desktop.h);
    // Without DM_BITSPERPEL the depth field, which is zero here, is not part of the request; the
    // size alone has to be enough.
    mode.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT;
    ASSERT_EQ(ChangeDisplaySettings(&mode, CDS_FULLSCREEN), DISP_CHANGE_SUCCESSFUL);
    // The granted mode is picked up when a window is created, so the window from SetUp has to make
    // room for a new pop-up one.
    ASSERT_TRUE(DestroyWindow(window));
    window = open(WS_POPUP, desktop.w, desktop.h);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(SDL_GetWindowFlags(sdlWindow()) & SDL_WINDOW_FULLSCREEN);
    ShowWindow(window, SW_SHOW);
    EXPECT_EQ(ChangeDisplaySettings(nullptr, 0), DISP_CHANGE_SUCCESSFUL);
    // The same window is still open at this point; only its full-screen state has gone.
    EXPECT_FALSE(SDL_GetWindowFlags(sdlWindow()) & SDL_WINDOW_FULLSCREEN);
}

// The window id stays 0, unlike in the button, wheel and window events below, and the tests still
// expect the key to arrive. Alt and NumLock are told through mod alone, and repeat stays 0 unless
// a test sets it.
SDL_Event keyEvent(Uint32 type, SDL_Keycode sym, SDL_Scancode scancode, Uint16 mod = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = scancode;
    e.key.keysym.mod = mod;
    return e;
}

// The position is fixed at 12, 34, two different numbers, so that the table test notices swapped
// coordinates in lParam.
SDL_Event buttonEvent(Uint32 type, Uint8 button, Uint32 window) {
    SDL_Event e{};
    e.type = type;
    e.button.windowID = window;
    e.button.button = button;
    e.button.x = 12;
    e.button.y = 34;
    return e;
}

SDL_Event wheelEvent(int y, Uint32 direction, Uint32 window) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.windowID = window;
    e.wheel.y = y;
    e.wheel.direction = direction;
    return e;
}

// data1 and data2 are the width and height for SDL_WINDOWEVENT_SIZE_CHANGED; the other window
// events used here leave them 0.
SDL_Event windowEvent(Uint8 event, Uint32 window, int data1 = 0, int data2 = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = window;
    e.window.event = event;
    e.window.data1 = data1;
    e.window.data2 = data2;
    return e;
}

// The delta is the signed high word of an unsigned parameter. One notch back has 0xFF88 there,
// which must come out as -120 and not as 65416; the widening to 64 bits keeps the sign.
std::int64_t wheelDelta(WPARAM w) { return GET_WHEEL_DELTA_WPARAM(w); }

TEST_F(Sdl2Platform, EventsBecomeWindowMessages) {
    // The id plus 100 serves in the table as the id of some other window, whose events must not
    // reach this one.
    const Uint32 id = SDL_GetWindowID(sdlWindow());
    // Letters follow the keyboard layout: the key at the Y position that types z gives 'Z'. Where
    // the layout offers no Latin letter or digit, the position decides: keycode 0xE9 on the 2 key
    // gives '2', and 0x444 on the A key gives 'A'.
    struct Case {
        const char* what;
        SDL_Event event;
        // Order counts, and an empty list means that nothing may arrive. A size is packed as in
        // lParam, height in the high word: 640 x 480 is (480 << 16) | 640. For WM_ACTIVATE, 1 <<
        // 16 is an inactive window with the minimized word set, and 1 is an active one.
        std::vector<std::pair<UINT, std::int64_t>> expected;  // message and its key, delta or size
    } cases[] = {
        {"letter down", keyEvent(SDL_KEYDOWN, SDLK_w, SDL_SCANCODE_W), {{WM_KEYDOWN, 'W'}}},
        {"letter up", keyEvent(SDL_KEYUP, SDLK_w, SDL_SCANCODE_W), {{WM_KEYUP, 'W'}}},
        {"letter of the layout", keyEvent(SDL_KEYDOWN, SDLK_z, SDL_SCANCODE_Y), {{WM_KEYDOWN, 'Z'}}},
        {"top-row digit by position", keyEvent(SDL_KEYDOWN, 0xE9, SDL_SCANCODE_2), {{WM_KEYDOWN, '2'}}},
        {"zero by position", keyEvent(SDL_KEYDOWN, SDLK_0, SDL_SCANCODE_0), {{WM_KEYDOWN, '0'}}},
        {"non-Latin letter by position", keyEvent(SDL_KEYDOWN, 0x444, SDL_SCANCODE_A), {{WM_KEYDOWN, 'A'}}},
        {"F1", keyEvent(SDL_KEYDOWN, SDLK_F1, SDL_SCANCODE_F1), {{WM_KEYDOWN, VK_F1}}},
        {"F12", keyEvent(SDL_KEYDOWN, SDLK_F12, SDL_SCANCODE_F12), {{WM_KEYDOWN, VK_F12}}},
        {"F14", keyEvent(SDL_KEYDOWN, SDLK_F14, SDL_SCANCODE_F14), {{WM_KEYDOWN, VK_F14}}},
        {"Escape", keyEvent(SDL_KEYDOWN, SDLK_ESCAPE, SDL_SCANCODE_ESCAPE), {{WM_KEYDOWN, VK_ESCAPE}}},
        {"Page Down", keyEvent(SDL_KEYDOWN, SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN), {{WM_KEYDOWN, VK_NEXT}}},
        {"Backspace", keyEvent(SDL_KEYDOWN, SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE), {{WM_KEYDOWN, VK_BACK}}},
        {"space", keyEvent(SDL_KEYDOWN, SDLK_SPACE, SDL_SCANCODE_SPACE), {{WM_KEYDOWN, VK_SPACE}}},
        {"Shift", keyEvent(SDL_KEYDOWN, SDLK_RSHIFT, SDL_SCANCODE_RSHIFT), {{WM_KEYDOWN, VK_SHIFT}}},
        {"letter with Alt", keyEvent(SDL_KEYDOWN, SDLK_l, SDL_SCANCODE_L, KMOD_LALT), {{WM_SYSKEYDOWN, 'L'}}},
        {"Alt itself", keyEvent(SDL_KEYDOWN, SDLK_LALT, SDL_SCANCODE_LALT), {{WM_SYSKEYDOWN, VK_MENU}}},
        {"F10", keyEvent(SDL_KEYDOWN, SDLK_F10, SDL_SCANCODE_F10), {{WM_SYSKEYDOWN, VK_F10}}},
        {"F10 up", keyEvent(SDL_KEYUP, SDLK_F10, SDL_SCANCODE_F10), {{WM_SYSKEYUP, VK_F10}}},
        {"Ctrl", keyEvent(SDL_KEYDOWN, SDLK_RCTRL, SDL_SCANCODE_RCTRL), {{WM_KEYDOWN, VK_CONTROL}}},
        {"keypad plus", keyEvent(SDL_KEYDOWN, SDLK_KP_PLUS, SDL_SCANCODE_KP_PLUS), {{WM_KEYDOWN, VK_ADD}}},
        {"keypad minus", keyEvent(SDL_KEYDOWN, SDLK_KP_MINUS, SDL_SCANCODE_KP_MINUS), {{WM_KEYDOWN, VK_SUBTRACT}}},
        {"key without a code", keyEvent(SDL_KEYDOWN, SDLK_CAPSLOCK, SDL_SCANCODE_CAPSLOCK), {}},
        {"keypad plus with NumLock", keyEvent(SDL_KEYDOWN, SDLK_KP_PLUS, SDL_SCANCODE_KP_PLUS, KMOD_NUM),
         {{WM_KEYDOWN, VK_ADD}}},
        {"keypad Enter", keyEvent(SDL_KEYDOWN, SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER), {{WM_KEYDOWN, VK_RETURN}}},
        {"left button", buttonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, id), {{WM_LBUTTONDOWN, 0}}},
        {"left button up", buttonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, id), {{WM_LBUTTONUP, 0}}},
        {"right button", buttonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, id), {{WM_RBUTTONDOWN, 0}}},
        {"right button up", buttonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, id), {{WM_RBUTTONUP, 0}}},
        {"middle button", buttonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, id), {}},
        {"button in another window", buttonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, id + 100), {}},
        {"wheel forward", wheelEvent(1, SDL_MOUSEWHEEL_NORMAL, id), {{WM_MOUSEWHEEL, 120}}},
        {"wheel backward", wheelEvent(-1, SDL_MOUSEWHEEL_NORMAL, id), {{WM_MOUSEWHEEL, -120}}},
        {"two notches at once", wheelEvent(2, SDL_MOUSEWHEEL_NORMAL, id), {{WM_MOUSEWHEEL, 240}}},
        {"flipped wheel", wheelEvent(1, SDL_MOUSEWHEEL_FLIPPED, id), {{WM_MOUSEWHEEL, -120}}},
        {"sideways only", wheelEvent(0, SDL_MOUSEWHEEL_NORMAL, id), {}},
        {"close button", windowEvent(SDL_WINDOWEVENT_CLOSE, id), {{WM_CLOSE, 0}}},
        {"close of another window", windowEvent(SDL_WINDOWEVENT_CLOSE, id + 100), {}},
        {"new size", windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, id, 640, 480), {{WM_SIZE, (480 << 16) | 640}}},
        {"minimized", windowEvent(SDL_WINDOWEVENT_MINIMIZED, id), {{WM_ACTIVATE, 1 << 16}, {WM_SIZE, 0}}},
        {"focus", windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED, id), {{WM_ACTIVATE, 1}}},
        {"focus lost", windowEvent(SDL_WINDOWEVENT_FOCUS_LOST, id), {{WM_ACTIVATE, 0}, {WM_KILLFOCUS, 0}}},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The X server may send real events for the window at any time, such as focus changes;
        // whatever has come in up to here is dropped before the row's own event is pushed.
        drain();
        ASSERT_EQ(SDL_PushEvent(&c.event), 1) << SDL_GetError();
        std::vector<Received> got = drain();
        std::vector<std::pair<UINT, std::int64_t>> summary;
        for (const Received& r : got) {
            // Stays 0 for messages whose parameters the table does not compare, which matches the
            // 0 written in the rows for buttons, WM_CLOSE and WM_KILLFOCUS.
            std::int64_t detail = 0;
            if (r.message == WM_KEYDOWN || r.message == WM_KEYUP || r.message == WM_SYSKEYDOWN ||
                r.message == WM_SYSKEYUP || r.message == WM_ACTIVATE)
                detail = static_cast<std::int64_t>(r.wParam);
            if (r.message == WM_MOUSEWHEEL) detail = wheelDelta(r.wParam);
            // A minimized window is marked by wParam; its lParam is not compared, so the row
            // expects 0.
            if (r.message == WM_SIZE) detail = r.wParam == SIZE_MINIMIZED ? 0 : r.lParam;
            if (r.message == WM_LBUTTONDOWN || r.message == WM_RBUTTONDOWN) {
                EXPECT_EQ(LOWORD(r.lParam), 12);
                EXPECT_EQ(HIWORD(r.lParam), 34);
            }
            summary.push_back({r.message, detail});
        }
        EXPECT_EQ(summary, c.expected);
    }
}

// SDL takes a release and a press at the same time for the keyboard's repeat
// and gives the press as a repeat without the release; a repeat sooner than
// any keyboard repeats is a second tap: key-up, then a fresh key-down. A
// repeat later than that stays a repeat (bit 30: the key was down).
TEST_F(Sdl2Platform, SecondTapIsNoRepeat) {
    // Takes the event by value, so press itself remains a first press and can be pushed again.
    auto repeatOf = [](SDL_Event e) {
        e.key.repeat = 1;
        return e;
    };
    // Reduces each message to its kind and bit 30, the previous key state. A key-up has the bit
    // set, because the key was down before it.
    auto summary = [](const std::vector<Received>& got) {
        std::vector<std::pair<UINT, bool>> out;
        for (const Received& r : got) out.push_back({r.message, ((r.lParam >> 30) & 1) != 0});
        return out;
    };
    const SDL_Event press = keyEvent(SDL_KEYDOWN, SDLK_SPACE, SDL_SCANCODE_SPACE);
    const SDL_Event release = keyEvent(SDL_KEYUP, SDLK_SPACE, SDL_SCANCODE_SPACE);
    SDL_Event events[] = {press, repeatOf(press), release};
    for (SDL_Event& e : events) ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    // Three events give four messages: the press is a fresh key-down, the immediate repeat becomes
    // a key-up and another fresh key-down, and the release is the last key-up.
    EXPECT_EQ(summary(drain()), (std::vector<std::pair<UINT, bool>>{
                                    {WM_KEYDOWN, false}, {WM_KEYUP, true}, {WM_KEYDOWN, false}, {WM_KEYUP, true}}));

    SDL_Event first = press;
    ASSERT_EQ(SDL_PushEvent(&first), 1);
    drain();
    // Long enough for the repeat to count as one a held key makes. It then yields a single
    // key-down with bit 30 set and no key-up before it.
    SDL_Delay(150);
    SDL_Event later = repeatOf(press);
    ASSERT_EQ(SDL_PushEvent(&later), 1);
    EXPECT_EQ(summary(drain()), (std::vector<std::pair<UINT, bool>>{{WM_KEYDOWN, true}}));
    // Lets the key go again, so that it is not left held down when the test ends.
    SDL_Event up = release;
    ASSERT_EQ(SDL_PushEvent(&up), 1);
    drain();
}

// The keypad's digits and point by NumLock, as Windows gives them: the
// VK_NUMPAD codes with it on, the navigation keys (and VK_CLEAR for 5) with it
// off, up and down alike.
TEST_F(Sdl2Platform, KeypadFollowsNumLock) {
    struct Case {
        SDL_Keycode sym;
        SDL_Scancode scancode;
        int numLockOn;
        int numLockOff;
    } cases[] = {
        {SDLK_KP_0, SDL_SCANCODE_KP_0, VK_NUMPAD0, VK_INSERT},
        {SDLK_KP_1, SDL_SCANCODE_KP_1, VK_NUMPAD0 + 1, VK_END},
        {SDLK_KP_2, SDL_SCANCODE_KP_2, VK_NUMPAD0 + 2, VK_DOWN},
        {SDLK_KP_3, SDL_SCANCODE_KP_3, VK_NUMPAD0 + 3, VK_NEXT},
        {SDLK_KP_4, SDL_SCANCODE_KP_4, VK_NUMPAD0 + 4, VK_LEFT},
        {SDLK_KP_5, SDL_SCANCODE_KP_5, VK_NUMPAD0 + 5, VK_CLEAR},
        {SDLK_KP_6, SDL_SCANCODE_KP_6, VK_NUMPAD0 + 6, VK_RIGHT},
        {SDLK_KP_7, SDL_SCANCODE_KP_7, VK_NUMPAD0 + 7, VK_HOME},
        {SDLK_KP_8, SDL_SCANCODE_KP_8, VK_NUMPAD0 + 8, VK_UP},
        {SDLK_KP_9, SDL_SCANCODE_KP_9, VK_NUMPAD0 + 9, VK_PRIOR},
        {SDLK_KP_PERIOD, SDL_SCANCODE_KP_PERIOD, VK_DECIMAL, VK_DELETE},
        // The operators do not depend on NumLock.
        {SDLK_KP_PLUS, SDL_SCANCODE_KP_PLUS, VK_ADD, VK_ADD},
        {SDLK_KP_MINUS, SDL_SCANCODE_KP_MINUS, VK_SUBTRACT, VK_SUBTRACT},
    };
    for (const Case& c : cases) {
        for (bool numLock : {true, false}) {
            SCOPED_TRACE(testing::Message() << SDL_GetScancodeName(c.scancode) << (numLock ? " NumLock" : ""));
            const WPARAM expected = static_cast<WPARAM>(numLock ? c.numLockOn : c.numLockOff);
            for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
                // Keycode and scancode are the same in both rounds; only KMOD_NUM in the modifiers
                // tells them apart. The release carries the same modifiers as its press and has to
                // give the same virtual key.
                SDL_Event e = keyEvent(type, c.sym, c.scancode, numLock ? KMOD_NUM : KMOD_NONE);
                ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
                std::vector<Received> got = drain();
                // Stops the test before got[0] is read from an empty list, and also refuses any
                // extra message.
                ASSERT_EQ(got.size(), 1u);
                EXPECT_EQ(got[0].message, static_cast<UINT>(type == SDL_KEYDOWN ? WM_KEYDOWN : WM_KEYUP));
                EXPECT_EQ(got[0].wParam, expected);
            }
        }
    }
}

// An overlapped window has a sizing border and a maximize box: the user can
// resize it, and each new size reaches the procedure as WM_SIZE. A pop-up
// window cannot be resized.
TEST_F(Sdl2Platform, OverlappedWindowIsResizableAndTellsItsNewSize) {
    EXPECT_TRUE(SDL_GetWindowFlags(sdlWindow()) & SDL_WINDOW_RESIZABLE);
    ShowWindow(window, SW_SHOW);
    // Showing the window may bring a WM_SIZE with the old size; it is taken out before the
    // resizing starts.
    drain();

    // From 320 x 240 the window first shrinks in both directions, then grows, so both ways are
    // covered.
    for (POINT size : {POINT{200, 150}, POINT{500, 260}}) {
        SDL_SetWindowSize(sdlWindow(), size.x, size.y);
        LPARAM last = 0;
        // The X server answers in its own time, so this polls for up to 100 rounds of 10 ms, about
        // a second. Sizes reported on the way are overwritten, and the loop ends as soon as the
        // wanted one has come: for 200 x 150 that is (150 << 16) | 200.
        for (int wait = 0; wait < 100 && last != ((size.y << 16) | size.x); ++wait) {
            SDL_Delay(10);
            for (const Received& r : drain())
                if (r.message == WM_SIZE) last = r.lParam;
        }
        // If the wait ran out, last holds the latest size seen, or 0 for none, and the failure
        // message shows it.
        EXPECT_EQ(LOWORD(last), size.x);
        EXPECT_EQ(HIWORD(last), size.y);
        RECT client{};
        ASSERT_TRUE(GetClientRect(window, &client));
        EXPECT_EQ(client.right, size.x);
        EXPECT_EQ(client.bottom, size.y);
    }

    ASSERT_TRUE(DestroyWindow(window));
    window = open(WS_POPUP, 64, 48);
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(SDL_GetWindowFlags(sdlWindow()) & SDL_WINDOW_RESIZABLE);
}

// Sizes no display has are refused at the boundary, without an arithmetic
// overflow: AdjustWindowRectEx leaves such a rectangle as it is and fails,
// CreateWindowEx makes no window of such a size.
TEST_F(Sdl2Platform, SizesBeyondAnyDisplayAreRefused) {
    // Only one window may exist at a time. With the one from SetUp still open, CreateWindowEx
    // would return null for that reason and the size check would go untested.
    ASSERT_TRUE(DestroyWindow(window));
    // Tells TearDown that there is nothing left to destroy.
    window = nullptr;
    const int MAX = std::numeric_limits<int>::max();
    const int MIN = std::numeric_limits<int>::min();
    // The rows fail for different reasons. Adding a frame to the largest int would overflow, and
    // the smallest int is negative. 40000 is far from overflowing but beyond the limit of 32767.
    // MAX - 8 grows by 8 to exactly MAX, so a check for overflow alone would let it through.
    struct Case {
        int width, height;
    } cases[] = {{MAX, 600}, {800, MAX}, {MAX, MAX}, {MIN, 600}, {800, MIN}, {40000, 600}, {MAX - 8, 600}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        for (DWORD style : {WS_OVERLAPPEDWINDOW, WS_POPUP}) {
            RECT r{0, 0, c.width, c.height};
            // Refusal must leave all four edges untouched, also for the pop-up style.
            EXPECT_FALSE(AdjustWindowRectEx(&r, style, FALSE, 0));
            EXPECT_EQ(r.left, 0);
            EXPECT_EQ(r.top, 0);
            EXPECT_EQ(r.right, c.width);
            EXPECT_EQ(r.bottom, c.height);
            // The sizes go in directly, without AdjustWindowRectEx, because CreateWindowEx has to
            // refuse them by itself.
            EXPECT_EQ(CreateWindowEx(0, "Probe", "Pr\xF4" "ba", style, 0, 0, c.width, c.height, nullptr, nullptr,
                                     INSTANCE, nullptr),
                      nullptr);
        }
    }
    // The largest size that is still taken.
    RECT r{0, 0, 32767 - 8, 600};
    // The limit applies to the grown rectangle: 32759 + 8 = 32767 is still accepted.
    EXPECT_TRUE(AdjustWindowRectEx(&r, WS_OVERLAPPEDWINDOW, FALSE, 0));
    EXPECT_EQ(r.right, 32767);
}

TEST_F(Sdl2Platform, QuitComesAfterWaitingMessagesAndReachesNoProcedure) {
    SDL_Event close = windowEvent(SDL_WINDOWEVENT_CLOSE, SDL_GetWindowID(sdlWindow()));
    SDL_PushEvent(&close);
    MSG msg{};
    // SetUp emptied the queue, so the pushed close is expected as the next message. It is only
    // taken out here, not dispatched.
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_CLOSE));
    PostQuitMessage(5);
    // PeekMessage returns true for WM_QUIT as for any other message; a loop has to look at the
    // message itself to see the end. The exit code travels in wParam.
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(msg.wParam, 5u);
    // Drops whatever SetUp's drain recorded, so that the check below speaks about the quit message
    // alone.
    received.clear();
    EXPECT_EQ(DispatchMessage(&msg), 0);
    EXPECT_TRUE(received.empty());
}

TEST_F(Sdl2Platform, ContextWithDepthAndDoubleBufferLoadsTheTable) {
    HDC dc = GetDC(window);
    ASSERT_NE(dc, nullptr);
    PIXELFORMATDESCRIPTOR pfd{};
    pfd.nSize = sizeof pfd;
    pfd.nVersion = 1;
    pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    pfd.iPixelType = PFD_TYPE_RGBA;
    pfd.cColorBits = 16;
    pfd.cDepthBits = 24;
    int format = ChoosePixelFormat(dc, &pfd);
    ASSERT_NE(format, 0);
    ASSERT_TRUE(SetPixelFormat(dc, format, &pfd));
    EXPECT_FALSE(SetPixelFormat(dc, format, &pfd)) << "a window's format is set once";

    // An earlier context in the same process may have filled the table. Clearing it makes the null
    // check below show that creating a context does not load anything, and the one after it that
    // making it current does.
    glTable = GLTable{};
    HGLRC rc = wglCreateContext(dc);
    ASSERT_NE(rc, nullptr) << SDL_GetError();
    EXPECT_EQ(SDL_GL_GetCurrentContext(), nullptr) << "a new context is not yet current";
    EXPECT_EQ(glTable.glGetString, nullptr);
    ASSERT_TRUE(wglMakeCurrent(dc, rc));
    ASSERT_NE(glTable.glGetString, nullptr) << "making it current loads the table";
    ASSERT_NE(glTable.glGetString(GL_VERSION), nullptr);

    GLint depthBits = 0, doubleBuffer = 0, profile = 0;
    glTable.glGetIntegerv(GL_DEPTH_BITS, &depthBits);
    glTable.glGetIntegerv(GL_DOUBLEBUFFER, &doubleBuffer);
    glTable.glGetIntegerv(GL_CONTEXT_PROFILE_MASK, &profile);
    // The requested depth is a minimum; a driver may give more.
    EXPECT_GE(depthBits, 24);
    EXPECT_EQ(doubleBuffer, 1);
    // Holds while EMBM_GL is unset or names one of the compatibility kinds; "core" and "es" ask
    // for other contexts.
    EXPECT_TRUE(profile & GL_CONTEXT_COMPATIBILITY_PROFILE_BIT) << profile;

    // For a name the table knows, the caller must get the table's own entry, so that calls through
    // the pointer and calls through the table end in the same function.
    EXPECT_EQ(reinterpret_cast<void*>(wglGetProcAddress("glActiveTextureARB")), glTableEntry("glActiveTextureARB"));
    EXPECT_NE(wglGetProcAddress("glGenFramebuffers"), nullptr) << "names outside the table come from the driver";
    // The swap passes the table's swap entry first, where a layer draws what it holds back.
    ASSERT_NE(glTable.embmBeforeSwapBuffers, nullptr) << "the loader fills the swap entry";
    // Static, because the lambda below has to convert to a plain function pointer and so cannot
    // capture a local. The reset on the next line keeps the count right when the test is run
    // repeatedly in one process.
    static int swapEntryCalls;
    swapEntryCalls = 0;
    glTable.embmBeforeSwapBuffers = [] { ++swapEntryCalls; };
    EXPECT_TRUE(SwapBuffers(dc));
    EXPECT_EQ(swapEntryCalls, 1);

    // The context is released from the thread before it is deleted. After that both the handle
    // and, further down, the released DC have to be refused rather than used again.
    ASSERT_TRUE(wglMakeCurrent(nullptr, nullptr));
    EXPECT_EQ(SDL_GL_GetCurrentContext(), nullptr);
    EXPECT_TRUE(wglDeleteContext(rc));
    EXPECT_FALSE(wglDeleteContext(rc));
    EXPECT_FALSE(wglMakeCurrent(dc, rc));
    EXPECT_EQ(ReleaseDC(window, dc), 1);
    EXPECT_EQ(ReleaseDC(window, dc), 0);
    EXPECT_FALSE(SwapBuffers(dc));
    EXPECT_EQ(swapEntryCalls, 1) << "no swap, no swap entry";
}

TEST_F(Sdl2Platform, CursorCountAndScreenPosition) {
    // The count starts at 0 and the cursor shows while it is not negative. Two hides bring it to
    // -2, so one show, giving -1, is not enough; the second reaches 0 and the cursor returns. The
    // calls balance, which leaves the count as it was found.
    EXPECT_EQ(ShowCursor(FALSE), -1);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    EXPECT_EQ(ShowCursor(FALSE), -2);
    EXPECT_EQ(ShowCursor(TRUE), -1);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    EXPECT_EQ(ShowCursor(TRUE), 0);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);

    // The X server keeps the pointer on the screen, so the second target needs a screen more than
    // 900 pixels high.
    for (POINT target : {POINT{100, 200}, POINT{7, 900}}) {
        ASSERT_TRUE(SetCursorPos(target.x, target.y));
        POINT p{};
        ASSERT_TRUE(GetCursorPos(&p));
        EXPECT_EQ(p.x, target.x);
        EXPECT_EQ(p.y, target.y);
    }
}



// EMBM_GL decides which kind of context the window asks for; the loader then
// sees the kind the driver gave and puts the shader layer where it draws.
TEST(Sdl2Contexts, EachValueOfTheSwitchGivesItsKindOfContext) {
    // kind is what the driver must have given, and layer whether the shader layer is expected to
    // be installed. Compatibility appears with and without the layer, so the kind alone does not
    // decide it.
    const struct {
        const char* value;
        GLContextKind kind;
        bool layer;
    } cases[] = {
        {nullptr, GLContextKind::Compatibility, false},
        {"fixed", GLContextKind::Compatibility, false},
        {"shaders", GLContextKind::Compatibility, true},
        {"core", GLContextKind::Core, true},
        {"es", GLContextKind::Es, true},
    };
    WNDCLASSEX wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = recordingProc;
    wc.hInstance = INSTANCE;
    wc.lpszClassName = "Kinds";
    ASSERT_NE(RegisterClassEx(&wc), 0) << SDL_GetError();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value ? c.value : "(unset)");
        // The switch is set before the window is created, and every round makes a new window, DC
        // and context, so nothing carries over from the previous value. setenv cannot express
        // "unset", hence the separate branch for null.
        if (c.value)
            setenv("EMBM_GL", c.value, 1);
        else
            unsetenv("EMBM_GL");
        HWND window = CreateWindowEx(0, "Kinds", "Kinds", WS_POPUP, 0, 0, 64, 64, nullptr, nullptr, INSTANCE, nullptr);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        HDC dc = GetDC(window);
        PIXELFORMATDESCRIPTOR pfd{};
        pfd.nSize = sizeof pfd;
        pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
        pfd.iPixelType = PFD_TYPE_RGBA;
        ASSERT_TRUE(SetPixelFormat(dc, ChoosePixelFormat(dc, &pfd), &pfd));
        HGLRC rc = wglCreateContext(dc);
        ASSERT_NE(rc, nullptr) << SDL_GetError();
        ASSERT_TRUE(wglMakeCurrent(dc, rc));
        // Asked only after wglMakeCurrent, since making the context current is what runs the
        // loader that fills in these facts.
        EXPECT_EQ(glPathInUse().facts.kind, c.kind);
        EXPECT_EQ(glPathInUse().layerInstalled, c.layer);
        EXPECT_TRUE(wglMakeCurrent(nullptr, nullptr));
        EXPECT_TRUE(wglDeleteContext(rc));
        ReleaseDC(window, dc);
        EXPECT_TRUE(DestroyWindow(window));
    }
    // The environment belongs to the whole process; later tests should get the default kind again.
    unsetenv("EMBM_GL");
    EXPECT_TRUE(UnregisterClass("Kinds", INSTANCE));
}

}  // namespace

namespace {

void pushDrop(Uint32 type, Uint32 windowId, const char* file) {
    SDL_Event event{};
    event.type = type;
    event.drop.windowID = windowId;
    // SDL allocates a drop's text; whoever takes the event frees it.
    event.drop.file = file ? SDL_strdup(file) : nullptr;
    SDL_PushEvent(&event);
}

// Builds the sequence SDL sends for one drop: a begin, one event per file, a complete. Only the
// file events carry text, and all of them carry the same window id.
void pushWholeDrop(Uint32 windowId, std::initializer_list<const char*> files) {
    pushDrop(SDL_DROPBEGIN, windowId, nullptr);
    for (const char* file : files) pushDrop(SDL_DROPFILE, windowId, file);
    pushDrop(SDL_DROPCOMPLETE, windowId, nullptr);
}

}  // namespace

// Whether the X window carries XdndAware, the property a file manager looks
// for before it offers a drop.
bool tellsItTakesDrops(SDL_Window* window) {
    SDL_SysWMinfo info;
    // SDL reads the version out of the structure to learn which layout the caller was built with,
    // and the query fails if it is not filled in.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    Display* display = info.info.x11.display;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // Reads at most one item of any type. A window without the property gives the type None and no
    // items. The request goes over SDL's own connection, where X handles requests in order, so a
    // change SDL has just made is already visible.
    XGetWindowProperty(display, info.info.x11.window, XInternAtom(display, "XdndAware", False), 0, 1, False,
                       AnyPropertyType, &type, &format, &count, &after, &data);
    if (data) XFree(data);
    return type != None && count == 1;
}

// The window system hears that the window takes drops only from
// DragAcceptFiles on, and no more after DragAcceptFiles(FALSE).
TEST_F(Sdl2Platform, WindowTakesDropsOnlyOnceItSaysSo) {
    SDL_Window* sdl = sdlWindow();
    ASSERT_NE(sdl, nullptr);
    EXPECT_FALSE(tellsItTakesDrops(sdl)) << "a new window takes no drops";
    DragAcceptFiles(window, TRUE);
    EXPECT_TRUE(tellsItTakesDrops(sdl));
    DragAcceptFiles(window, FALSE);
    EXPECT_FALSE(tellsItTakesDrops(sdl));
    // Switched on again so that the old window goes away while taking drops; otherwise the check
    // on the next window could not show that the setting is not inherited.
    DragAcceptFiles(window, TRUE);
    ASSERT_TRUE(DestroyWindow(window));
    window = open(WS_OVERLAPPEDWINDOW, 320, 240);
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(tellsItTakesDrops(sdlWindow())) << "the next window starts without drops";
}

// The files of one drop are one WM_DROPFILES, and only once the window said
// it takes files; the paths keep SDL's UTF-8 bytes.
TEST_F(Sdl2Platform, DroppedFilesBecomeOneMessageOnceAccepted) {
    const Uint32 id = SDL_GetWindowID(sdlWindow());
    // C3 A1 is "á" in UTF-8, so the path has 16 characters but 17 bytes. The lengths checked below
    // are in bytes.
    const char* const obrazok = "/tmp/obr\xC3\xA1zok.jpg";
    pushWholeDrop(id, {obrazok});
    // Other messages may arrive meanwhile, so only the absence of WM_DROPFILES is required, not an
    // empty list.
    for (const Received& r : drain()) EXPECT_NE(r.message, static_cast<UINT>(WM_DROPFILES)) << "before DragAcceptFiles";

    DragAcceptFiles(window, TRUE);
    pushWholeDrop(id, {obrazok, "/tmp/second.bmp"});
    pushWholeDrop(id + 100, {"/tmp/elsewhere.jpg"});
    std::vector<Received> drops;
    for (const Received& r : drain())
        if (r.message == WM_DROPFILES) drops.push_back(r);
    ASSERT_EQ(drops.size(), 1u) << "one message for the drop on this window, none for another window";
    // wParam carries the drop's handle. It is queried after the message was dispatched and stays
    // usable until DragFinish below.
    HDROP drop = reinterpret_cast<HDROP>(drops[0].wParam);
    // The index 0xFFFFFFFF asks for the number of files instead of a name.
    EXPECT_EQ(DragQueryFile(drop, 0xFFFFFFFF, nullptr, 0), 2u);
    // Without a buffer the call gives the length of the name, not counting the terminator.
    EXPECT_EQ(DragQueryFile(drop, 0, nullptr, 0), std::strlen(obrazok));
    char path[64];
    EXPECT_EQ(DragQueryFile(drop, 0, path, sizeof path), std::strlen(obrazok));
    EXPECT_STREQ(path, obrazok);
    // A buffer of 8 holds 7 characters and the terminator, and the return value is the 7 copied,
    // not the full length of the name.
    EXPECT_EQ(DragQueryFile(drop, 1, path, 8), 7u) << "cut to the buffer, terminator included";
    EXPECT_STREQ(path, "/tmp/se");
    // Two files have the indexes 0 and 1, so 2 is past the end and gives 0.
    EXPECT_EQ(DragQueryFile(drop, 2, path, sizeof path), 0u);
    DragFinish(drop);

    DragAcceptFiles(window, FALSE);
    pushWholeDrop(id, {obrazok});
    for (const Received& r : drain()) EXPECT_NE(r.message, static_cast<UINT>(WM_DROPFILES)) << "after refusing files";
}

// A CBT hook is kept for message boxes only, one at a time; a dialog item's
// text reaches only the box being opened.
TEST_F(Sdl2Platform, OnlyACbtHookIsKept) {
    // Only needed as a valid procedure to register; no message box is opened here.
    HOOKPROC procedure = [](int, WPARAM, LPARAM) -> LRESULT { return 0; };
    EXPECT_EQ(SetWindowsHookEx(2 /* WH_KEYBOARD */, procedure, nullptr, GetCurrentThreadId()), nullptr);
    HHOOK hook = SetWindowsHookEx(WH_CBT, procedure, nullptr, GetCurrentThreadId());
    ASSERT_NE(hook, nullptr);
    // Refused while the first hook is held, so whoever sets a hook has to remove it before another
    // can be set.
    EXPECT_EQ(SetWindowsHookEx(WH_CBT, procedure, nullptr, GetCurrentThreadId()), nullptr);
    // The window is valid, but it is not a message box being opened, so the text has nowhere to
    // go.
    EXPECT_FALSE(SetDlgItemText(window, IDYES, "Earth texture")) << "no box is opening";
    EXPECT_TRUE(UnhookWindowsHookEx(hook));
    EXPECT_FALSE(UnhookWindowsHookEx(hook));
}
