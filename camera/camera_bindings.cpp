// The key binding table and the held test of an action.
#include "camera/camera.h"

#include "state/key_state.h"

void Camera::bindKeys() {
    for (auto& row : bindings)
        for (unsigned char& key : row) key = NO_KEY;

    bindings[Reset][0] = 'R';
    bindings[MoveForward][0] = VK_UP;
    bindings[MoveBackward][0] = VK_DOWN;
    bindings[MoveUp][0] = VK_HOME;
    bindings[MoveDown][0] = VK_END;
    bindings[MoveRight][0] = VK_INSERT;
    bindings[MoveLeft][0] = VK_DELETE;
    bindings[Farther][0] = VK_ADD;
    bindings[Closer][0] = VK_SUBTRACT;
    bindings[RollRight][0] = 'E';
    bindings[RollLeft][0] = 'Q';
    bindings[TurnLeft][0] = VK_LEFT;
    bindings[TurnRight][0] = VK_RIGHT;
    bindings[LookUp][0] = VK_PRIOR;
    bindings[LookDown][0] = VK_NEXT;
    bindings[Slow][0] = VK_SHIFT;

    bindings[MoveForward][2] = 'W';
    bindings[MoveBackward][2] = 'S';
    bindings[MoveRight][1] = 'D';
    bindings[MoveLeft][1] = 'A';

    // In q3 mode the mouse buttons act as keys: forward and backward, or in
    // the orbit modes closer (left) and farther (right).
    if (mouseCaptured) bindMouseButtonsAsKeys();
}

void Camera::bindMouseButtonsAsKeys() {
    if (orbit) {
        bindings[MoveForward][1] = NO_KEY;
        bindings[MoveBackward][1] = NO_KEY;
        bindings[Farther][1] = VK_RBUTTON;
        bindings[Closer][1] = VK_LBUTTON;
    } else {
        bindings[Farther][1] = NO_KEY;
        bindings[Closer][1] = NO_KEY;
        bindings[MoveForward][1] = VK_LBUTTON;
        bindings[MoveBackward][1] = VK_RBUTTON;
    }
}

bool Camera::held(CameraAction action) const {
    for (unsigned char key : bindings[action]) {
        // An empty slot is never held, whatever entry 255 of KeyState holds
        // (some keyboards report virtual-key code 255).
        if (key != NO_KEY && keyState.keys[key] != 0) return true;
    }
    return false;
}
