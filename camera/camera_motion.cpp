// The per-frame update and the three rotation models.
#include <cmath>
#include <initializer_list>

#include "camera/camera.h"
#include "camera/camera_amounts.h"

namespace {

constexpr float MOVE_SPEED = 5.0f;       // world units per second
constexpr float SLOW_MOVE_SPEED = 1.0f;  // with Slow held
constexpr float TURN_FACTOR = 0.3f;      // turn speed in radians per world unit of speed
constexpr float PI = 3.14159265f;

// Units per frame for the frame rate. A rate that is not a positive number,
// or so small that the step would be infinite, moves nothing.
float stepPerFrame(float base, float framesPerSecond) {
    if (!(framesPerSecond > 0.0f)) return 0.0f;
    float step = base / framesPerSecond;
    return std::isfinite(step) ? step : 0.0f;
}

}  // namespace

void Camera::update(float framesPerSecond, int cameraMode) {
    CameraAmounts a;
    const bool orbiting = (cameraMode & ORBIT_BIT) != 0;
    const float speed = stepPerFrame(held(Slow) ? SLOW_MOVE_SPEED : MOVE_SPEED, framesPerSecond);

    if (held(Reset)) reset();

    if (held(MoveForward)) a.forward = speed;
    if (held(MoveBackward)) a.forward -= speed;
    if (held(MoveUp)) a.up = speed;
    if (held(MoveDown)) a.up -= speed;
    if (held(MoveRight)) a.side = speed;
    if (held(MoveLeft)) a.side -= speed;

    if (orbiting) {
        if (held(Farther)) distance += speed;
        if (held(Closer)) distance -= speed;
        if (forwardChangesDistance) {
            distance -= a.forward;
            a.forward = 0.0f;
        }
        if (distance < 0.0f) distance = 0.0f;
    }

    const float turn = TURN_FACTOR * speed;
    if (held(RollRight)) a.roll = turn;
    if (held(RollLeft)) a.roll -= turn;
    if (held(TurnLeft)) a.yaw = turn;
    if (held(TurnRight)) a.yaw -= turn;
    if (held(LookUp)) a.pitch = turn;
    if (held(LookDown)) a.pitch -= turn;

    followWindow();
    if (mouseCaptured) turnByCapturedCursor(a);
    if (mode3ds) applyDragAndWheel(a);

    // Translation along the axes as they were before this frame's turn.
    Vector3 step(a.forward * forward.x + a.up * up.x + a.side * right.x,
                 a.forward * forward.y + a.up * up.y + a.side * right.y,
                 a.forward * forward.z + a.up * up.z + a.side * right.z);
    Vector3& moved = orbiting ? center : position;
    if (!orbiting || !centerLocked) moved.set(moved.x + step.x, moved.y + step.y, moved.z + step.z);
    if (!forwardFollowsPitch) moved.y -= a.forward * forward.y;

    switch (cameraMode & ROTATION_MODEL_MASK) {
        case 2:
            rotateWalk2(a.pitch, a.yaw, a.roll);
            break;
        case 3:
            rotateFly(a.pitch, a.yaw, a.roll);
            break;
        default:
            rotateWalk(a.pitch, a.yaw, a.roll);
            break;
    }

    if (orbiting) position = center - distance * forward;

    loadViewMatrix();
}

// Each of forward, right and up turns about the world Y axis (right-handed,
// a positive yaw turns -Z toward -X).
void Camera::yawAboutWorldY(float yaw) {
    const float angle = yaw * RAD_TO_DEG * DEG_TO_RAD;
    const float cs = std::cos(angle);
    const float sn = std::sin(angle);
    for (Vector3* v : {&forward, &right, &up}) v->set(cs * v->x + sn * v->z, v->y, cs * v->z - sn * v->x);
}

void Camera::rotateWalk(float pitch, float yaw, float /*roll*/) {
    yawAboutWorldY(yaw);

    // Pitch about right, stopping exactly at straight up or straight down.
    // A pitch of half a turn or more passes the pole it heads for whatever
    // the trial shows; the pole is always the one the pitch turns toward,
    // so that a large pitch (a fast flick, a slow frame) never lands on the
    // opposite one.
    const float pitchDegrees = pitch * RAD_TO_DEG;
    Vector3 trial = forward;
    trial.rotate(pitchDegrees, right);
    if (trial.x * forward.x < 0.0f || trial.z * forward.z < 0.0f || std::fabs(pitch) >= PI) {
        // The trial went over a pole: turn up by what is left to the pole,
        // then look straight along the world axis.
        const float poleY = pitch > 0.0f ? 1.0f : -1.0f;
        const float sign = poleY;
        const float cosine = std::fmax(-1.0f, std::fmin(1.0f, poleY * forward.y));
        up.rotate(sign * std::acos(cosine) * RAD_TO_DEG, right);
        forward.set(0.0f, poleY, 0.0f);
    } else if ((forward.y == 1.0f && pitch > 0.0f) || (forward.y == -1.0f && pitch < 0.0f)) {
        // Already at the pole and pitching further: stay.
    } else {
        forward.rotate(pitchDegrees, right);
        up.rotate(pitchDegrees, right);
    }

    forward.normalize();
    right.normalize();
    up.normalize();
}

void Camera::rotateWalk2(float pitch, float yaw, float /*roll*/) {
    yawAboutWorldY(yaw);
    const float pitchDegrees = pitch * RAD_TO_DEG;
    forward.rotate(pitchDegrees, right);
    up.rotate(pitchDegrees, right);
    forward.normalize();
    right.normalize();
    up.normalize();
}

void Camera::rotateFly(float pitch, float yaw, float roll) {
    const float yawDegrees = yaw * RAD_TO_DEG;
    forward.rotate(yawDegrees, up);
    right.rotate(yawDegrees, up);
    right.normalize();

    const float pitchDegrees = pitch * RAD_TO_DEG;
    forward.rotate(pitchDegrees, right);
    up.rotate(pitchDegrees, right);
    forward.normalize();

    const float rollDegrees = roll * RAD_TO_DEG;
    right.rotate(rollDegrees, forward);
    up.rotate(rollDegrees, forward);
    right.normalize();
    up.normalize();
}
