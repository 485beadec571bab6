// The plain line on standard error, converted to UTF-8.
#include <cstdio>

#include "platform/plain_line.h"
#include "platform/sdl2/cp1250.h"

void writePlainLine(const char* text) {
    std::fprintf(stderr, "%s\n", cp1250ToUtf8(text ? text : "").c_str());
    std::fflush(stderr);
}
