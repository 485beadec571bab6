// The values of cameraMode: the low eight bits choose the rotation model, the
// orbit bit makes the camera turn about its centre.
#pragma once

constexpr int ORBIT_BIT = 0x100;
constexpr int ROTATION_MODEL_MASK = 0xFF;

// Rotation models (any other low byte turns as CAMERA_WALK).
constexpr int CAMERA_WALK = 1;
constexpr int CAMERA_WALK_2 = 2;
constexpr int CAMERA_FLY = 3;

constexpr int CAMERA_WALK_ORBIT = CAMERA_WALK | ORBIT_BIT;      // 257, the start mode
constexpr int CAMERA_WALK_2_ORBIT = CAMERA_WALK_2 | ORBIT_BIT;  // 258
constexpr int CAMERA_FLY_ORBIT = CAMERA_FLY | ORBIT_BIT;        // 259
