// The Win32 double behaves as the shell's tests rely on: messages reach the
// registered procedure in order, failures and answers follow the script, the
// client area is what the adjusted window rectangle leaves, clocks move only
// when told.
#include <gtest/gtest.h>

#include "platform/double/win32_double.h"

namespace {

// A window procedure is a plain function and cannot capture anything, so it reports through this
// list, which SetUp empties before each test.
std::vector<UINT> delivered;

// The 5 has no meaning of its own; it lets a test see that DispatchMessage hands back what the
// procedure returned.
LRESULT CALLBACK recordingProc(HWND, UINT message, WPARAM, LPARAM) {
    delivered.push_back(message);
    return 5;
}

// Width and height are those of the client area. The adjusted rectangle may start at negative
// coordinates, so the window's size is taken from differences, not from right and bottom alone.
// The class is registered on every call, so a second call needs a reset first.
HWND openWindow(DWORD style, int width, int height) {
    WNDCLASSEX wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = recordingProc;
    wc.lpszClassName = "Probe";
    EXPECT_NE(RegisterClassEx(&wc), 0);
    RECT r{0, 0, width, height};
    AdjustWindowRectEx(&r, style, FALSE, 0);
    return CreateWindowEx(0, "Probe", "t", style, 0, 0, r.right - r.left, r.bottom - r.top, nullptr, nullptr,
                          nullptr, nullptr);
}

class Win32DoubleTest : public ::testing::Test {
protected:
    void SetUp() override {
        win32double::reset();
        delivered.clear();
    }
};

TEST_F(Win32DoubleTest, QueuedMessagesReachTheProcedureInOrderAndQuitEndsThem) {
    HWND w = openWindow(WS_OVERLAPPEDWINDOW, 320, 200);
    ASSERT_NE(w, nullptr);
    win32double::queueMessage(WM_KEYDOWN, VK_F1, 0);
    win32double::queueMessage(WM_SIZE, 0, 0);
    // The exit code travels as the quit message's wParam, checked below.
    PostQuitMessage(3);
    MSG msg{};
    std::vector<LRESULT> results;
    // The quit message is removed from the queue but ends the loop before being dispatched, so msg
    // still holds it afterwards and the procedure never sees it.
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE) && msg.message != WM_QUIT)
        results.push_back(DispatchMessage(&msg));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(msg.wParam, 3u);
    EXPECT_EQ(delivered, (std::vector<UINT>{WM_KEYDOWN, WM_SIZE}));
    EXPECT_EQ(results, (std::vector<LRESULT>{5, 5}));
    EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(Win32DoubleTest, IdleHookFeedsTheNextInputWhenTheQueueRunsDry) {
    openWindow(WS_POPUP, 10, 10);
    int idle = 0;
    win32double::setIdleHook([&] {
        // The hook runs when PeekMessage finds the queue empty. The first peek counts to 1 and
        // returns false; the second counts to 2, queues WM_CLOSE and returns that message in the
        // same call.
        if (++idle == 2) win32double::queueMessage(WM_CLOSE, 0, 0);
    });
    MSG msg{};
    EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_CLOSE));
}

TEST_F(Win32DoubleTest, ClientAreaIsWhatTheAdjustedRectangleLeaves) {
    for (DWORD style : {static_cast<DWORD>(WS_OVERLAPPEDWINDOW), static_cast<DWORD>(WS_POPUP)}) {
        // Forgets the class of the round before; otherwise openWindow's registration of Probe
        // would fail.
        win32double::reset();
        HWND w = openWindow(style, 640, 480);
        RECT client{};
        ASSERT_TRUE(GetClientRect(w, &client));
        // A client rectangle starts at 0, 0, so right and bottom are its width and height.
        EXPECT_EQ(client.right, 640);
        EXPECT_EQ(client.bottom, 480);
    }
    RECT framed{0, 0, 640, 480};
    AdjustWindowRectEx(&framed, WS_OVERLAPPEDWINDOW, FALSE, 0);
    EXPECT_GT(framed.right - framed.left, 640);
    EXPECT_GT(framed.bottom - framed.top, 480);
}

TEST_F(Win32DoubleTest, NamedFailuresAndScriptedAnswers) {
    // The named failure lasts until succeedCall takes it back.
    win32double::failCall("GetDC");
    HWND w = openWindow(WS_POPUP, 10, 10);
    EXPECT_EQ(GetDC(w), nullptr);
    win32double::succeedCall("GetDC");
    EXPECT_NE(GetDC(w), nullptr);

    // Only one answer is scripted. Once it is used up, a yes/no box answers IDYES and a plain one
    // IDOK.
    win32double::answerMessageBoxes({IDNO});
    EXPECT_EQ(MessageBox(nullptr, "q", "c", MB_YESNO), IDNO);
    EXPECT_EQ(MessageBox(nullptr, "q", "c", MB_YESNO), IDYES);
    EXPECT_EQ(MessageBox(nullptr, "m", "c", MB_OK), IDOK);
    auto boxes = win32double::callsNamed("MessageBox");
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0].text, "q");
    EXPECT_EQ(boxes[0].args[1], static_cast<std::int64_t>(MB_YESNO));

    win32double::setDisplayChangeResult(DISP_CHANGE_BADMODE);
    DEVMODE mode{};
    EXPECT_EQ(ChangeDisplaySettings(&mode, CDS_FULLSCREEN), DISP_CHANGE_BADMODE);
    EXPECT_FALSE(win32double::displayModeChanged());
    // A null mode asks for the desktop's own settings again; it succeeds even after the scripted
    // refusal.
    EXPECT_EQ(ChangeDisplaySettings(nullptr, 0), DISP_CHANGE_SUCCESSFUL);
}

TEST_F(Win32DoubleTest, ClassMustBeRegisteredOnceAndWindowNeedsIt) {
    HWND w = openWindow(WS_POPUP, 10, 10);
    WNDCLASSEX again{};
    again.lpszClassName = "Probe";
    EXPECT_EQ(RegisterClassEx(&again), 0);
    EXPECT_TRUE(DestroyWindow(w));
    // The handle is no longer valid after the first call, so destroying it twice must fail.
    EXPECT_FALSE(DestroyWindow(w));
    EXPECT_TRUE(UnregisterClass("Probe", nullptr));
    EXPECT_FALSE(UnregisterClass("Probe", nullptr));
    EXPECT_EQ(CreateWindowEx(0, "Probe", "t", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr), nullptr);
}

TEST_F(Win32DoubleTest, ClocksAndCursor) {
    LARGE_INTEGER f{}, a{}, b{};
    ASSERT_TRUE(QueryPerformanceFrequency(&f));
    QueryPerformanceCounter(&a);
    // The last value before the 32-bit clock wraps: 250 ms later it reads 249, yet the unsigned
    // difference is still 250.
    win32double::setMilliseconds(0xFFFFFFFFu);
    DWORD before = timeGetTime();
    win32double::advanceClock(0.25);
    QueryPerformanceCounter(&b);
    // A quarter of a second is a quarter of the ticks counted per second, and both clocks move by
    // the same advance.
    EXPECT_EQ(b.QuadPart - a.QuadPart, f.QuadPart / 4);
    EXPECT_EQ(static_cast<DWORD>(timeGetTime() - before), 250u);
    EXPECT_LT(timeGetTime(), before);  // wrapped

    win32double::setPerformanceCounterAvailable(false);
    EXPECT_FALSE(QueryPerformanceFrequency(&f));

    // ShowCursor returns a display counter, not a state: it starts at 0, and each call moves it by
    // one.
    EXPECT_EQ(ShowCursor(FALSE), -1);
    EXPECT_EQ(ShowCursor(FALSE), -2);
    EXPECT_EQ(ShowCursor(TRUE), -1);
    SetCursorPos(40, 30);
    POINT p{};
    GetCursorPos(&p);
    EXPECT_EQ(p.x, 40);
    EXPECT_EQ(p.y, 30);
}

}  // namespace
