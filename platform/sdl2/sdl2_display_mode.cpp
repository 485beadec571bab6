// ChangeDisplaySettings over SDL2.
//
// What it does: a request is granted only for a mode the display lists with
// that width, height and colour depth (24-bit modes also answer a request for
// 32 bits, as Windows counts them); otherwise DISP_CHANGE_BADMODE, as under
// Xvfb with its single mode. A granted mode is taken by the next pop-up
// window, which SDL shows full screen in it; the restore (no mode) puts the
// desktop mode back.
// What it lacks: no registry and no CDS_* flags besides CDS_FULLSCREEN (0 and
// CDS_FULLSCREEN are accepted, others give DISP_CHANGE_BADFLAGS); the
// refresh rate is not chosen; the first display only.
#include "platform/sdl2/sdl2_state.h"

using namespace sdl2;

namespace {

bool depthMatches(Uint32 format, DWORD bits) {
    return SDL_BITSPERPIXEL(format) == bits || SDL_BYTESPERPIXEL(format) * 8u == bits;
}

}  // namespace

LONG ChangeDisplaySettingsA(DEVMODEA* mode, DWORD flags) {
    State& s = state();
    if (!mode) {
        s.fullscreenMode = false;
        if (s.window && (SDL_GetWindowFlags(s.window) & SDL_WINDOW_FULLSCREEN)) SDL_SetWindowFullscreen(s.window, 0);
        return DISP_CHANGE_SUCCESSFUL;
    }
    if (flags & ~static_cast<DWORD>(CDS_FULLSCREEN)) return DISP_CHANGE_BADFLAGS;
    if (!ensureVideo()) return DISP_CHANGE_FAILED;

    const DWORD wanted = DM_PELSWIDTH | DM_PELSHEIGHT;
    if ((mode->dmFields & wanted) != wanted) return DISP_CHANGE_BADMODE;
    const bool checkDepth = (mode->dmFields & DM_BITSPERPEL) != 0;
    int count = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < count; ++i) {
        SDL_DisplayMode listed{};
        if (SDL_GetDisplayMode(0, i, &listed) != 0) continue;
        if (listed.w != static_cast<int>(mode->dmPelsWidth) || listed.h != static_cast<int>(mode->dmPelsHeight))
            continue;
        if (checkDepth && !depthMatches(listed.format, mode->dmBitsPerPel)) continue;
        s.mode = listed;
        s.fullscreenMode = true;
        return DISP_CHANGE_SUCCESSFUL;
    }
    return DISP_CHANGE_BADMODE;
}
