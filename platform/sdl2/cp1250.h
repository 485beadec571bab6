// Windows-1250 (Central European) text to UTF-8, for the window system's
// strings: the program's texts are Windows-1250 bytes.
#pragma once

#include <string>

#include "platform/cp1250_table.h"

// Bytes below 0x80 stay as they are; 0x80-0xFF become their Unicode
// characters; the five bytes the code page leaves undefined become U+FFFD.
std::string cp1250ToUtf8(const char* text);
