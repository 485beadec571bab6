/*
 * Puts one line together on the stack and passes it to writePlainLine; the two public functions
 * only pick the format and collect the arguments.
 */
#include "state/plain_message.h"

#include <cstdarg>
#include <cstdio>

#include "platform/plain_line.h"
#include "state/settings.h"

namespace {

// Room for two full paths and the words around them.
constexpr int LINE_CAPACITY = 10000;

void tellFormatted(const char* format, std::va_list arguments) {
    char line[LINE_CAPACITY] = "embm: ";
    // The length of "embm: " without its terminator, which the text overwrites; a text too long
    // for the rest is cut.
    const int prefix = 6;
    std::vsnprintf(line + prefix, sizeof line - prefix, format, arguments);
    writePlainLine(line);
}

}  // namespace

void tellUser(const char* english, const char* slovak, ...) {
    std::va_list arguments;
    va_start(arguments, slovak);
    tellFormatted(settings.english ? english : slovak, arguments);
    va_end(arguments);
}

void tellUserInEnglish(const char* english, ...) {
    std::va_list arguments;
    va_start(arguments, english);
    tellFormatted(english, arguments);
    va_end(arguments);
}
