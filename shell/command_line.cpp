/*
 * Splits the command line into words and decides whether the program starts or only prints
 * something and ends. commandLineEnds reads the whole line before it acts, so one bad word
 * anywhere gives the usage error; otherwise the first of --help, --version and --info decides. A
 * file given with --surroundings is kept in a static buffer, which commandLineSurroundings hands
 * out after the parsing.
 */
#include "shell/command_line.h"

#include <cstdio>
#include <cstring>

#include "shell/info_report.h"

#ifndef EMBM_VERSION
#define EMBM_VERSION "unknown"
#endif

namespace {

const char* const USAGE =
    "Usage: embm [--help | --version | --info]\n"
    "       embm [--surroundings FILE]\n";

const char* const HELP =
    "Environment-mapped bump mapping: a sphere, a square and a cube reflect a\n"
    "skybox through a sphere map, bumped by a texture computed from a height map.\n"
    "\n"
    "  --help     print this text and end\n"
    "  --version  print the version and end\n"
    "  --info     print what the program finds here (the OpenGL driver, the way\n"
    "             it draws and why, the limits, the data folder, the settings)\n"
    "             and end; a bug report wants it\n"
    "  --surroundings FILE\n"
    "             a panorama twice as wide as high (JPEG, BMP or TGA) becomes the\n"
    "             skybox that everything reflects, in place of data/opengl/;\n"
    "             a name with blanks goes in double quotes\n"
    "\n"
    "The settings (data/init.txt) and the pictures are read from data/ in the\n"
    "folder the program is started from; without one there, from data/ beside\n"
    "the program, then from the installed share/embm/data. Hold H in the\n"
    "program for its keys; Escape ends it. F11 and F12 save screenNNN.bmp in the\n"
    "start folder, or in the pictures folder when the start folder is not\n"
    "writable.\n";

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

enum class Word { None, Help, Version, Info, Surroundings, Unknown };

char surroundings[4096];

// The next word from *cursor, which moves past it: blanks end it except
// between double quotes, which are dropped. `text` receives it (cut to fit;
// `fits` says whether it did).
bool nextText(const char*& cursor, char* text, size_t capacity, bool& fits) {
    while (isBlank(*cursor)) ++cursor;
    // Only blanks were left: text and fits are not written.
    if (!*cursor) return false;
    size_t length = 0;
    bool quoted = false;
    fits = true;
    for (; *cursor && (quoted || !isBlank(*cursor)); ++cursor) {
        // A quote switches the mode anywhere in a word, so "my sky.jpg" gives my sky.jpg, and ""
        // gives an empty word that still counts as found. A quote left open runs to the end of the
        // line.
        if (*cursor == '"') {
            quoted = !quoted;
            continue;
        }
        // One place is kept for the terminator. Characters that do not fit are still passed over,
        // so the next call starts at the next word.
        if (length + 1 < capacity) text[length++] = *cursor;
        else fits = false;
    }
    text[length] = '\0';
    return true;
}

Word nextWord(const char*& cursor) {
    // The longest option has 14 characters, so a word that overflows this cannot be one.
    char word[32];
    bool fits = false;
    if (!nextText(cursor, word, sizeof word, fits)) return Word::None;
    if (!fits) return Word::Unknown;
    if (std::strcmp(word, "--help") == 0) return Word::Help;
    if (std::strcmp(word, "--version") == 0) return Word::Version;
    if (std::strcmp(word, "--info") == 0) return Word::Info;
    if (std::strcmp(word, "--surroundings") == 0) return Word::Surroundings;
    return Word::Unknown;
}

}  // namespace

const char* commandLineSurroundings() { return surroundings[0] ? surroundings : nullptr; }

bool commandLineEnds(const char* commandLine, int& exitCode) {
    surroundings[0] = '\0';
    if (!commandLine) return false;
    Word first = Word::None;
    for (const char* cursor = commandLine;;) {
        Word word = nextWord(cursor);
        if (word == Word::None) break;
        if (word == Word::Surroundings) {
            bool fits = false;
            // A missing file, an empty "" or a path of 4096 characters or more falls through to
            // the usage error. A later --surroundings overwrites an earlier one.
            if (nextText(cursor, surroundings, sizeof surroundings, fits) && fits && surroundings[0]) continue;
            word = Word::Unknown;
        }
        if (word == Word::Unknown) {
            // A file accepted earlier in the line is dropped as well.
            surroundings[0] = '\0';
            std::fputs(USAGE, stderr);
            std::fputs("Try 'embm --help' for more.\n", stderr);
            exitCode = COMMAND_LINE_USAGE_ERROR;
            return true;
        }
        // For --version --help the version is printed. A valid --surroundings does not get here,
        // so with it alone first stays None and the program starts.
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
