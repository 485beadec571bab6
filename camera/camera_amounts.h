// The six per-frame amounts of a camera update: movements in world units
// along forward, up and right, turns in radians (yaw left, pitch up, roll
// right). All start at zero every frame.
#pragma once

struct CameraAmounts {
    float forward = 0.0f;
    float up = 0.0f;
    float side = 0.0f;
    float yaw = 0.0f;
    float pitch = 0.0f;
    float roll = 0.0f;
};

// Turn per pixel of mouse motion, in radians, and the movement per pixel of a
// drag as a multiple of it.
constexpr float MOUSE_TURN_PER_PIXEL = 0.005f;
constexpr float DRAG_MOVE_FACTOR = 10.0f;
