// A scripted, recording implementation of the Win32 subset of
// platform/win32.h, linked into the tests instead of the SDL2 one.
//
// Every call is logged with its arguments; any named call can be made to fail;
// message boxes are answered from a script; queued messages are delivered by
// PeekMessage/DispatchMessage to the registered window procedure; the cursor,
// its display count and the clocks are plain state the test can set and read.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/win32.h"

namespace win32double {

struct Call {
    std::string name;             // the Win32 name without A suffix: "MessageBox"
    std::vector<std::int64_t> args;  // scalar arguments in order (handles as integers)
    std::string text;             // MessageBox text, CreateWindowEx title, ...
    std::string caption;          // MessageBox caption, CreateWindowEx class name
};

// Forgets everything: log, failures, scripts, queued messages, registered
// class, cursor (at 0, 0, display count 0), clocks.
void reset();

const std::vector<Call>& calls();
std::vector<Call> callsNamed(const std::string& name);
std::vector<std::string> callNames();

// From now on the named function reports failure (null handle, FALSE, 0, or
// for ChangeDisplaySettings the result set below).
void failCall(const std::string& name);

// The result ChangeDisplaySettings gives for a mode request (not for the
// restore with a null mode). Default DISP_CHANGE_SUCCESSFUL.
void setDisplayChangeResult(LONG result);

// Answers for the next message boxes, in order; once used up, every box
// answers IDOK (for MB_OK) or IDYES (for MB_YESNO).
void answerMessageBoxes(const std::vector<int>& answers);

// Queues a message for the window (delivered in order by PeekMessage).
void queueMessage(UINT message, WPARAM wParam, LPARAM lParam);

// Cursor: position in screen coordinates (SetCursorPos moves it, the test moves
// it as the user would), and the Win32 display count (visible while >= 0).
void moveCursor(int x, int y);
POINT cursorPosition();
int cursorDisplayCount();

// Clocks: the performance counter (available by default, 1,000,000 counts per
// second) and timeGetTime; both advance only when the test says so.
void setPerformanceCounterAvailable(bool available);
void advanceClock(double seconds);
void setMilliseconds(DWORD value);

// The window procedure registered with the last RegisterClassEx, and the last
// window created (null when none).
WNDPROC windowProcedure();
HWND window();

}  // namespace win32double
