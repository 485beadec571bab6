// ChangeDisplaySettings over the browser's Fullscreen API.
//
// What it does: a request for a mode asks the browser to show the page's
// stage in full screen and waits for its answer: granted, the next pop-up
// window fills the screen with a drawing buffer of the mode's size (the
// browser scales it, as a display shows a lower mode); refused (the browser
// wants a key press or click just before, or has no full screen),
// DISP_CHANGE_BADMODE, so the program asks whether to go on in a window. The
// restore (no mode) leaves full screen.
// What it lacks: colour depths and refresh rates (the browser's are taken);
// CDS_* flags other than CDS_FULLSCREEN give DISP_CHANGE_BADFLAGS.
#include <emscripten.h>

#include "platform/web/web_state.h"

using namespace web;

EM_ASYNC_JS(int, embmEnterFullscreen, (), { return (await embmPage.enterFullscreen()) ? 1 : 0; });
EM_JS(void, embmLeaveFullscreen, (), { embmPage.leaveFullscreen(); });

LONG ChangeDisplaySettingsA(DEVMODEA* mode, DWORD flags) {
    State& s = state();
    if (!mode) {
        s.fullscreenMode = false;
        embmLeaveFullscreen();
        return DISP_CHANGE_SUCCESSFUL;
    }
    if (flags & ~static_cast<DWORD>(CDS_FULLSCREEN)) return DISP_CHANGE_BADFLAGS;
    const DWORD wanted = DM_PELSWIDTH | DM_PELSHEIGHT;
    if ((mode->dmFields & wanted) != wanted || mode->dmPelsWidth == 0 || mode->dmPelsHeight == 0)
        return DISP_CHANGE_BADMODE;
    if (!embmEnterFullscreen()) return DISP_CHANGE_BADMODE;
    s.fullscreenMode = true;
    return DISP_CHANGE_SUCCESSFUL;
}
