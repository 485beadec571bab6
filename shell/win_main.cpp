// Program entry and frame loop: every waiting message first, then one frame and
// a buffer swap; Escape ends the program after its frame, F1 rebuilds window,
// context and Scene in the other display mode, and a dropped picture the
// Scene alone.
#include "shell/win_main.h"

#include <cstring>

#include "shell/command_line.h"
#include "shell/data_folder_search.h"
#include "shell/dropped_picture.h"
#include "shell/no_data_folder.h"
#include "shell/own_picture_check.h"
#include "state/own_pictures.h"
#include "state/key_state.h"
#include "shell/opening_lines.h"
#include "shell/scene_calls.h"
#include "shell/scene_rebuild.h"
#include "state/settings.h"
#include "state/shell_state.h"
#include "state/startup_steps.h"
#include "shell/window.h"

namespace {

const char* const TITLE = "Environment mapped bump mapping (EMBM)";
// The exit status when the window or the Scene could not be made, at start or
// at F1; the reason has been shown by then.
const int FAILED_TO_OPEN = 1;

// No, and a box that could not be shown at all (MessageBox answers 0), keep
// the program in a window.
void askFullscreen() {
    int answer = settings.english ? MessageBox(nullptr, "Would You Like To Run In Fullscreen Mode?",
                                               "Start FullScreen?", MB_YESNO | MB_ICONQUESTION)
                                  : MessageBox(nullptr, "Cela obrazovka?",
                                               "Nastavenie obrazovky (pocas behu pomocou F1)",
                                               MB_YESNO | MB_ICONQUESTION);
    if (answer == IDNO || answer == 0) settings.fullscreen = false;
}

// The Scene's files are decoded while the context is made and the splash is
// drawn (the window starts the reading); a set-up takes them, and an opening
// that fails before it frees them.
bool openWindow() {
    const bool opened = createGLWindow(TITLE, settings.width, settings.height, settings.colorBits, settings.fullscreen);
    stopReadingSceneFiles();
    return opened;
}

// A file named on the command line becomes the surroundings once it is read
// and of a panorama's shape; otherwise the box says why (in the language of
// the settings) and the data folder's faces stay.
void takeSurroundingsOf(const char* path) {
    if (!path) return;
    const bool fits = std::strlen(path) < OWN_PICTURE_PATH_CAPACITY;
    if (ownPanoramaReadable(nullptr, path, fits)) setOwnPicture(OwnPicture::Panorama, path);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int) {
    // --info makes a context, with the instance as the opening does.
    shellState.instanceHandle = instance;
    int commandLineStatus = 0;
    if (commandLineEnds(commandLine, commandLineStatus)) return commandLineStatus;
    // Without data/ nothing can start: said before any question is asked.
    if (!findDataFolder()) {
        reportNoDataFolder();
        return FAILED_TO_OPEN;
    }
    const bool ask = loadSettings();
    if (ask) askFullscreen();
    takeSurroundingsOf(commandLineSurroundings());
    startupStep("settings");
    if (!openWindow()) return FAILED_TO_OPEN;

    // Escape is a normal end (0); closing the window ends with WM_QUIT's code.
    int exitCode = 0;
    MSG msg{};
    bool done = false;
    bool frameShown = false;
    while (!done) {
        if (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                exitCode = static_cast<int>(msg.wParam);
                break;
            }
            TranslateMessage(&msg);
            DispatchMessage(&msg);
            continue;
        }

        const bool rendered = shellState.windowActive && shellState.currentScene;
        if (rendered) renderScene(shellState.currentScene);
        if (keyState.keys[VK_ESCAPE]) {
            done = true;
        } else {
            SwapBuffers(shellState.deviceContext);
            if (rendered && !frameShown) {
                frameShown = true;
                startupStep("first frame");
            }
        }

        if (keyState.keys[VK_F1]) {
            keyState.keys[VK_F1] = 0;
            releaseCurrentScene();
            killGLWindow();
            settings.fullscreen = !settings.fullscreen;
            if (!openWindow()) return FAILED_TO_OPEN;
        }
        // As after F1: the phase, the modes and the bumpiness are kept.
        if (!done && droppedPictureWaits() && !applyDroppedPicture(remakeScene)) {
            killGLWindow();
            explainOpeningFailure(OpeningStep::Scene);
            MessageBox(nullptr, "Chyba pri vytvarani sceny.", "ERROR", MB_OK | MB_ICONEXCLAMATION);
            return FAILED_TO_OPEN;
        }
        if (rendered) keyState.frameDone();
    }

    releaseCurrentScene();
    killGLWindow();
    return exitCode;
}
