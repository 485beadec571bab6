// The double's plain line: logged as a call "PlainLine" with its text, in
// order with the message boxes.
#include "platform/double/double_state.h"
#include "platform/plain_line.h"

using namespace win32double;

void writePlainLine(const char* text) { record("PlainLine").text = text ? text : ""; }
