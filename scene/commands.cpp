// The Scene's keyboard commands. Each acts when its KeyState entry is set and
// clears that entry, so every key-down message (auto-repeat included)
// triggers it once.
#include "camera/camera.h"
#include "platform/win32.h"
#include "scene/command_keys.h"
#include "scene/display_state.h"
#include "scene/scene.h"
#include "state/data_folder.h"
#include "state/key_state.h"
#include "state/settings.h"

namespace {

const float BUMPINESS_STEP_UP = 1.3f;
const float BUMPINESS_STEP_DOWN = 0.7692308f;  // 1 / 1.3 in single precision

// True when the key's entry is set; the entry is then cleared.
bool takeKey(int key) {
    if (!keyState.keys[key]) return false;
    keyState.keys[key] = 0;
    return true;
}

int nextCameraMode(int mode) {
    switch (mode) {
    case CAMERA_WALK: return CAMERA_WALK_ORBIT;
    case CAMERA_WALK_ORBIT: return CAMERA_FLY_ORBIT;
    default: return CAMERA_WALK;
    }
}

}  // namespace

// Ctrl+L. Only L is cleared: L held without Ctrl waits for Ctrl.
void Scene::languageCommand() {
    if (keyState.keys[KEY_L] && keyState.keys[VK_CONTROL]) {
        keyState.keys[KEY_L] = 0;
        settings.english = !settings.english;
    }
}

void Scene::cameraTypeCommand() {
    if (!takeKey(KEY_V)) return;
    displayState.cameraMode = nextCameraMode(displayState.cameraMode);
    camera->orbit = (displayState.cameraMode & ORBIT_BIT) != 0;
    camera->bindKeys();
    camera->reset();
}

void Scene::sphereMapScreenshotCommand() {
    if (takeKey(VK_F11)) saveSphereMapScreenshot();
}

// Space and backspace in the same frame cancel out.
void Scene::phaseCommands() {
    if (takeKey(VK_SPACE)) displayState.phase = displayState.phase >= PHASE_COUNT ? 1 : displayState.phase + 1;
    if (takeKey(VK_BACK)) displayState.phase = displayState.phase <= 1 ? PHASE_COUNT : displayState.phase - 1;
}

void Scene::sphereMapOverlayCommand() {
    if (takeKey(KEY_G)) displayState.showSphereMap = !displayState.showSphereMap;
}

void Scene::bumpinessCommands() {
    if (takeKey(KEY_M)) {
        displayState.bumpiness *= BUMPINESS_STEP_UP;
        rebuildBumpTexture();
    }
    if (takeKey(KEY_N)) {
        displayState.bumpiness *= BUMPINESS_STEP_DOWN;
        rebuildBumpTexture();
    }
}

// The file is read again at every press; a failure is reported by the loader
// and the previous bump texture stays.
void Scene::rebuildBumpTexture() {
    const PicturePath bump(OwnPicture::HeightMap);
    bumpTexture.buildNormalMap(bump.c_str(), true, 1, false, displayState.bumpiness, nullptr, false);
}

void Scene::pictureScreenshotCommand() {
    // The whole client area, which the user may have resized.
    if (takeKey(VK_F12)) saveScreenshot(0, 0, viewportWidth, viewportHeight);
}

void Scene::mouseModeCommand() {
    if (!takeKey(KEY_C)) return;
    if (displayState.mouseModeQ3)
        camera->enter3dsMode();
    else
        camera->enterQ3Mode();
    displayState.mouseModeQ3 = !displayState.mouseModeQ3;
}
