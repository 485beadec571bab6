/*
 * Replaces shellState.currentScene, releasing the old Scene before the next is created.
 * remakeScene fails quietly; rebuildScene adds the plain line, the box and the quit message
 * through giveUp.
 */
#include "shell/scene_rebuild.h"

#include "platform/win32.h"
#include "shell/opening_lines.h"
#include "shell/scene_calls.h"
#include "state/load_failed.h"
#include "state/shell_state.h"

namespace {

// The exit status of a program whose window or Scene could not be made.
const int FAILED_TO_OPEN = 1;

// The constant false lets callers end with "return giveUp(...)".
bool giveUp(const char* text, OpeningStep step) {
    explainOpeningFailure(step);
    MessageBox(nullptr, text, "ERROR", MB_OK | MB_ICONEXCLAMATION);
    PostQuitMessage(FAILED_TO_OPEN);
    return false;
}

}  // namespace

void releaseCurrentScene() {
    if (shellState.currentScene) destroyScene(shellState.currentScene);
    shellState.currentScene = nullptr;
}

Scene* newScene() {
    Scene* scene = createScene();
    if (scene && shellState.dpiX > 0) setSceneDpi(scene, shellState.dpiX, shellState.dpiY);
    return scene;
}

bool remakeScene() {
    releaseCurrentScene();
    readSceneFilesAhead();
    shellState.currentScene = newScene();
    // After newScene, since stopping first would free files the set-up had yet to take.
    stopReadingSceneFiles();
    // A Scene can exist with loadFailed set; it is then released, not left current.
    if (shellState.currentScene && !loadFailed) return true;
    releaseCurrentScene();
    return false;
}

bool rebuildScene() { return remakeScene() || giveUp("Chyba pri vytvarani sceny.", OpeningStep::Scene); }

bool rebuildSceneOnRestoredContext() {
    releaseCurrentScene();
    if (!shellState.renderingContext) return false;
    if (!wglMakeCurrent(shellState.deviceContext, shellState.renderingContext))
        return giveUp("Nejde aktivovat GL Rendering Context.", OpeningStep::MakeCurrent);
    return rebuildScene();
}
