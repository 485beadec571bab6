#include "shell/command_line.h"

#include <cstdio>
#include <cstring>

#include "shell/info_report.h"

#ifndef EMBM_VERSION
#define EMBM_VERSION "unknown"
#endif

namespace {

const char* const USAGE =
    "Usage: embm [--help | --version | --info]\n";

const char* const HELP =
    "Environment-mapped bump mapping: a sphere, a square and a cube reflect a\n"
    "skybox through a sphere map, bumped by a texture computed from a height map.\n"
    "\n"
    "  --help     print this text and end\n"
    "  --version  print the version and end\n"
    "  --info     print what the program finds here (the OpenGL driver, the way\n"
    "             it draws and why, the limits, the data folder, the settings)\n"
    "             and end; a bug report wants it\n"
    "\n"
    "The settings (data/init.txt) and the pictures are read from data/ in the\n"
    "folder the program is started from; without one there, from data/ beside\n"
    "the program, then from the installed share/embm/data. Hold H in the\n"
    "program for its keys; Escape ends it. F11 and F12 save screenNNN.bmp in the\n"
    "start folder, or in the pictures folder when the start folder is not\n"
    "writable.\n";

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

enum class Word { None, Help, Version, Info, Unknown };

// The next word from *cursor, which moves past it.
Word nextWord(const char*& cursor) {
    while (isBlank(*cursor)) ++cursor;
    if (!*cursor) return Word::None;
    const char* start = cursor;
    while (*cursor && !isBlank(*cursor)) ++cursor;
    const size_t length = static_cast<size_t>(cursor - start);
    if (length == 6 && std::strncmp(start, "--help", 6) == 0) return Word::Help;
    if (length == 9 && std::strncmp(start, "--version", 9) == 0) return Word::Version;
    if (length == 6 && std::strncmp(start, "--info", 6) == 0) return Word::Info;
    return Word::Unknown;
}

}  // namespace

bool commandLineEnds(const char* commandLine, int& exitCode) {
    if (!commandLine) return false;
    Word first = Word::None;
    for (const char* cursor = commandLine;;) {
        const Word word = nextWord(cursor);
        if (word == Word::None) break;
        if (word == Word::Unknown) {
            std::fputs(USAGE, stderr);
            std::fputs("Try 'embm --help' for more.\n", stderr);
            exitCode = COMMAND_LINE_USAGE_ERROR;
            return true;
        }
        if (first == Word::None) first = word;
    }
    if (first == Word::None) return false;
    if (first == Word::Info) {
        exitCode = runInfoReport();
        return true;
    }
    if (first == Word::Help) {
        std::fputs(USAGE, stdout);
        std::fputs(HELP, stdout);
    } else {
        std::printf("embm %s\n", EMBM_VERSION);
    }
    std::fflush(stdout);
    exitCode = 0;
    return true;
}
