// The program's start on systems without WinMain: SDL is brought up by the
// platform layer on first use, WinMain runs the program, SDL is shut down.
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
