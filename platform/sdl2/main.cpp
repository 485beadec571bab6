// The program's start on systems without WinMain.
//
// What it does: WinMain runs the program (SDL is brought up by the platform
// layer on first use) and SDL is shut down after it; WinMain's result is the
// exit status. What it lacks: the command line is not passed on (the program
// has no options) and the show command is always SW_SHOW.
#include <SDL.h>

#include "shell/win_main.h"

int main(int, char**) {
    static char instance;  // any distinct value names the program instance
    static char commandLine[] = "";
    SDL_SetMainReady();
    int exitCode = WinMain(reinterpret_cast<HINSTANCE>(&instance), nullptr, commandLine, SW_SHOW);
    SDL_Quit();
    return exitCode;
}
