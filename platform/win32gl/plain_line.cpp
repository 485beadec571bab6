// The plain line on standard error as it is (a console started from shows
// it; a program started from Explorer has none and loses it, as it should).
#include <cstdio>

#include "platform/plain_line.h"

void writePlainLine(const char* text) {
    std::fprintf(stderr, "%s\n", text ? text : "");
    std::fflush(stderr);
}
