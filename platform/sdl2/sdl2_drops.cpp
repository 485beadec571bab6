// Dropped files over SDL2.
//
// What it does: DragAcceptFiles turns SDL's file-drop events on or off (SDL
// then tells the window system, on X11 through XdndAware, whether the window
// takes drops); the files SDL reports between the start and the end of one
// drop on the window become one HDROP, posted as WM_DROPFILES. The paths
// are SDL's bytes (UTF-8), which fopen takes as they are; DragQueryFile and
// DragFinish read and free the HDROP.
// What it lacks: the drop point (DragQueryPoint); dropped text is ignored.
#include "platform/sdl2/sdl2_state.h"

using namespace sdl2;

namespace sdl2 {

void stopTakingDrops() {
    State& s = state();
    s.acceptsFiles = false;
    s.droppedFiles.clear();
    if (!s.videoReady) return;
    SDL_EventState(SDL_DROPFILE, SDL_DISABLE);
    SDL_EventState(SDL_DROPTEXT, SDL_DISABLE);
}

void translateDrop(const SDL_DropEvent& drop) {
    State& s = state();
    const bool ours = s.window && (drop.windowID == 0 || drop.windowID == SDL_GetWindowID(s.window));
    switch (drop.type) {
        case SDL_DROPBEGIN:
            s.droppedFiles.clear();
            break;
        case SDL_DROPFILE:
            if (drop.file && ours && s.acceptsFiles) s.droppedFiles.emplace_back(drop.file);
            break;
        case SDL_DROPCOMPLETE:
            if (ours && s.acceptsFiles && !s.droppedFiles.empty())
                post(windowHandle(), WM_DROPFILES, reinterpret_cast<WPARAM>(win32subset::newDrop(s.droppedFiles)), 0);
            s.droppedFiles.clear();
            break;
        default:
            break;
    }
    // SDL allocates the text of file and text events; it is the taker's.
    if (drop.file) SDL_free(drop.file);
}

}  // namespace sdl2

void DragAcceptFiles(HWND window, BOOL accept) {
    State& s = state();
    if (!windowFor(window)) return;
    if (!accept) return stopTakingDrops();
    s.acceptsFiles = true;
    SDL_EventState(SDL_DROPFILE, SDL_ENABLE);
}

UINT DragQueryFileA(HDROP drop, UINT index, LPSTR buffer, UINT size) {
    return win32subset::dragQueryFile(drop, index, buffer, size);
}

void DragFinish(HDROP drop) { win32subset::dragFinish(drop); }
