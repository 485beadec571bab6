// The program-wide display state: what the frame shows and how the camera and
// the mouse behave. It is not part of the Scene, so it survives the F1
// window/full-screen toggle that rebuilds the Scene.
#pragma once

#include "camera/camera_modes.h"

struct DisplayState {
    int phase = 8;                // 1..11, what the main pass shows
    int cameraMode = CAMERA_WALK_ORBIT;  // handed to the camera update
    float bumpiness = 1.0f;       // scale of the bump texture
    bool mouseModeQ3 = true;      // true: q3 mouse mode, false: 3ds mouse mode
    bool showSphereMap = false;   // the 256 x 256 sphere-map quad in the lower-left corner
};

extern DisplayState displayState;

constexpr int PHASE_COUNT = 11;

// Phases 4, 5, 7, 8, 10, 11 draw with the three bump-mapping units.
inline bool isEmbmPhase(int phase) { return phase >= 3 && phase <= 11 && phase % 3 != 0; }
// Phases 5, 8, 11 add the reflection to the earth texture.
inline bool isEarthPhase(int phase) { return phase >= 5 && phase <= 11 && phase % 3 == 2; }
// Phases 3, 6, 9 use the driver's own sphere-map coordinate generation.
inline bool isPlainPhase(int phase) { return phase >= 3 && phase <= 11 && phase % 3 == 0; }
