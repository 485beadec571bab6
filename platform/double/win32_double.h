// A scripted, recording implementation of the Win32 subset of
// platform/win32.h, linked into the tests instead of the SDL2 one.
//
// Every call is logged with its arguments; any named call can be made to fail;
// message boxes are answered from a script; queued messages are delivered by
// PeekMessage/DispatchMessage to the registered window procedure; the cursor,
// its display count and the clocks are plain state the test can set and read.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/win32.h"

namespace win32double {

// One logged call. Scalar and handle arguments are stored in the order of the
// Win32 signature; a structure passed by pointer contributes the fields listed
// here, and its whole copy is kept (lastRegisteredClass, ...):
//   RegisterClassEx      cbSize, style, lpfnWndProc, cbClsExtra, cbWndExtra,
//                        hInstance, hIcon, hCursor, hbrBackground,
//                        lpszMenuName, hIconSm; caption = class name
//   UnregisterClass      instance; caption = class name
//   CreateWindowEx       exStyle, style, x, y, width, height, parent, menu,
//                        instance, param; text = title, caption = class name
//   AdjustWindowRectEx   left, top, right, bottom (as passed in), style,
//                        menu, exStyle
//   ClientToScreen       window, x, y (as passed in)
//   ChangeDisplaySettings  mode (0 for none), flags, and for a mode dmSize,
//                        dmFields, dmPelsWidth, dmPelsHeight, dmBitsPerPel
//   ChoosePixelFormat    dc and every descriptor field in declaration order
//   SetPixelFormat       dc, format, descriptor
//   MessageBox           owner, type; text, caption; buttons = the labels
//                        shown, after the CBT hook renamed them
//   DragQueryFile        drop, index, buffer given (1 or 0), size
//   SetDlgItemText       dialog, item; text
//   PeekMessage          window, filterMin, filterMax, removeFlags, and the
//                        message taken (0 when the queue was empty)
//   DispatchMessage, DefWindowProc, TranslateMessage
//                        window, message, wParam, lParam
//   wglGetProcAddress    text = name
// Every other call logs its arguments as they are.
struct Call {
    std::string name;             // the Win32 name without A suffix: "MessageBox"
    std::vector<std::int64_t> args;  // scalar arguments in order (handles as integers)
    std::string text;             // MessageBox text, CreateWindowEx title, ...
    std::string caption;          // MessageBox caption, CreateWindowEx class name
    std::vector<std::string> buttons;  // MessageBox
};

// Forgets everything: log, failures, scripts, queued messages, registered
// class, cursor (at 0, 0, display count 0), clocks.
void reset();

const std::vector<Call>& calls();
std::vector<Call> callsNamed(const std::string& name);
std::vector<std::string> callNames();

// Adds an entry of the test's own to the log (a stand-in Scene logs its
// operations here, so that their order against the Win32 calls shows).
void note(const std::string& name, std::vector<std::int64_t> args = {});

// From now on the named function reports failure (null handle, FALSE, 0, or
// for ChangeDisplaySettings DISP_CHANGE_FAILED). succeedCall undoes it.
void failCall(const std::string& name);
void succeedCall(const std::string& name);
// Only the next call of that name fails.
void failCallOnce(const std::string& name);

// The result ChangeDisplaySettings gives for a mode request (not for the
// restore with a null mode). Default DISP_CHANGE_SUCCESSFUL.
void setDisplayChangeResult(LONG result);

// Answers for the next message boxes, in order; once used up, every box
// answers IDOK (for MB_OK) or IDYES (for MB_YESNO and MB_YESNOCANCEL).
void answerMessageBoxes(const std::vector<int>& answers);

// Files dropped on the window, as a person drops them: queues WM_DROPFILES
// with a fresh HDROP when the current window accepts files
// (DragAcceptFiles), and answers whether it did. Logged as "dropFiles" with
// the number of paths.
bool dropFiles(const std::vector<std::string>& paths);
// Drops handed out and not yet freed with DragFinish.
size_t dropsNotFinished();

// Queues a message for the window (delivered in order by PeekMessage).
void queueMessage(UINT message, WPARAM wParam, LPARAM lParam);
size_t queuedMessageCount();

// Called whenever PeekMessage finds the queue empty, before it answers FALSE;
// it may queue messages (the next input of a scripted session). Empty: none.
void setIdleHook(std::function<void()> hook);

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

// What GetModuleFileName answers for the program (by default it fails, as
// for a program whose path is unknown) and what GetCurrentDirectory answers
// (by default the process's real current directory).
void setModuleFileName(const std::string& path);
void setCurrentDirectory(const std::string& path);

// The format number ChoosePixelFormat answers (default 1).
void setChosenPixelFormat(int format);

// wglGetProcAddress answers `address` for `name` (which may be null) instead
// of the GL table's entry.
void setProcAddress(const std::string& name, PROC address);

// The window procedure registered with the last RegisterClassEx, and the last
// window created (null when none or destroyed).
WNDPROC windowProcedure();
HWND window();
bool classRegistered(const std::string& className);
// True between a successful mode change and the restore with a null mode.
bool displayModeChanged();
// The context made current by the last wglMakeCurrent (null after none).
HGLRC currentContext();

// Copies of the structures passed by pointer in the last such calls.
const WNDCLASSEXA& lastRegisteredClass();
const DEVMODEA& lastDisplayModeRequest();
const PIXELFORMATDESCRIPTOR& lastPixelFormatRequest();

// Moves the window's outer top-left corner to (x, y) on the screen, as a
// window manager does; ClientToScreen follows (the client area starts inside
// the frame).
void moveWindow(int x, int y);

// The frame that AdjustWindowRectEx adds around a client area for a style
// (and that GetClientRect takes off again): nothing for a pop-up window, a
// caption and borders for an overlapped one.
RECT frameFor(DWORD style, DWORD exStyle);

}  // namespace win32double
