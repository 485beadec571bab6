// The states the frames draw with, told to the GL binding at set-up: the
// frame's own drawing, every phase in turn, passed through a warm-up that
// draws nothing, so that a layer building one program per state (the
// shader layer) builds them now and no frame waits for a compile. Twice
// round the phases: the first round starts from the set-up's units, the
// second from the combiner the bump-mapping phases leave behind. The help
// page is on (its veil and lines; the status lines come first). What the
// frames read and change besides GL (the keys, the phase, the frame-rate
// clock and figures) is kept and put back, and the commands find no key.
// On the fixed pipeline there is nothing to build and nothing is run. States
// whose program the driver refused are said on standard error, once: the
// frames draw without them.
#include "platform/win32.h"

#include <cstdio>
#include <cstring>

#include "platform/gl/shader_layer.h"
#include "platform/gl/shader_layer_warm_up.h"
#include "scene/command_keys.h"
#include "scene/display_state.h"
#include "scene/scene.h"
#include "state/key_state.h"

void Scene::registerDrawingStates() {
    if (!camera || !font || !beginShaderLayerWarmUp()) return;
    const KeyState keys = keyState;
    const DisplayState display = displayState;
    const Timer frameClock = timer;
    const float figures[4] = {fps, fpsTime, fpsFrames, fpsShown};
    const float noteSeconds = screenshotNoteSeconds;
    char text[FPS_TEXT_SIZE];
    std::memcpy(text, fpsText, sizeof text);

    keyState = KeyState{};
    keyState.keys[KEY_H] = 1;
    for (int round = 0; round < 2; ++round) {
        renderSphereMapPass();
        for (int phase = 1; phase <= PHASE_COUNT; ++phase) {
            displayState.phase = phase;
            drawMainPass();
            drawScreenQuads();
            drawTextOverlay();
        }
    }
    const int refused = endShaderLayerWarmUp();
    if (refused > 0) {
        // The driver's message up to its first line's end.
        const char* message = shaderLayerLastProgramError();
        const int length = static_cast<int>(std::strcspn(message, "\r\n"));
        std::fprintf(stderr, "embm: the GL driver refused the programs of %d drawing states, which are not drawn: %.*s\n",
                     refused, length < 200 ? length : 200, message);
        std::fflush(stderr);
    }

    keyState = keys;
    displayState = display;
    timer = frameClock;
    fps = figures[0];
    fpsTime = figures[1];
    fpsFrames = figures[2];
    fpsShown = figures[3];
    screenshotNoteSeconds = noteSeconds;
    std::memcpy(fpsText, text, sizeof text);
}
