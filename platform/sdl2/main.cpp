// The program's start on systems without WinMain.
//
// What it does: the arguments after the program's name are passed on as
// WinMain's command line, separated by blanks; WinMain runs the program (SDL
// is brought up by the platform layer on first use) and SDL is shut down
// after it; WinMain's result is the exit status. An argument with blanks in
// it goes in double quotes, as Windows writes it. What it lacks: a double
// quote inside an argument is not kept, and the show command is always
// SW_SHOW. SIGTERM and SIGINT end it in every state (sdl2_signals.h).
#include <SDL.h>

#include <cstring>

#include "platform/sdl2/sdl2_signals.h"
#include "platform/win32.h"

int main(int argc, char** argv) {
    static char instance;  // any distinct value names the program instance
    static char commandLine[4096];
    size_t length = 0;
    for (int i = 1; i < argc; ++i) {
        const size_t word = std::strlen(argv[i]);
        const bool quoted = std::strpbrk(argv[i], " \t") != nullptr;
        // A command line too long to hold is no command line the program has.
        if (length + word + 4 > sizeof commandLine) {
            std::strcpy(commandLine, "--too-long");
            length = std::strlen(commandLine);
            break;
        }
        if (length > 0) commandLine[length++] = ' ';
        if (quoted) commandLine[length++] = '"';
        std::memcpy(commandLine + length, argv[i], word);
        length += word;
        if (quoted) commandLine[length++] = '"';
    }
    commandLine[length] = '\0';
    sdl2::watchEndSignals();
    SDL_SetMainReady();
    int exitCode = WinMain(reinterpret_cast<HINSTANCE>(&instance), nullptr, commandLine, SW_SHOW);
    SDL_Quit();
    return exitCode;
}
