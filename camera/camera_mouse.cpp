// The two mouse modes: q3 (cursor hidden and pinned, its displacement turns
// the camera, the buttons act as keys) and 3ds (free cursor, button drags
// turn or move, the wheel changes the orbit distance).
//
// The cursor's display count stays balanced: entering q3 mode hides once
// (not again when a drag has already hidden it), leaving it shows once; a
// drag hides once when it starts and shows once when it ends.
#include "camera/camera.h"
#include "camera/camera_amounts.h"
#include "state/key_state.h"
#include "state/shell_state.h"

namespace {

// The cursor position, or `fallback` when it cannot be read.
POINT cursorOr(POINT fallback) {
    POINT point = fallback;
    if (!GetCursorPos(&point)) point = fallback;
    return point;
}

float pixelsToTurn(LONG from, LONG to) {
    return static_cast<float>(static_cast<long long>(to) - from) * MOUSE_TURN_PER_PIXEL;
}

}  // namespace

void Camera::enterQ3Mode() {
    if (mode3ds || !mouseCaptured) {
        savedCursor = cursorOr(savedCursor);
        if (!dragging) ShowCursor(FALSE);
    }
    POINT pin = pinPoint();
    SetCursorPos(pin.x, pin.y);
    bindMouseButtonsAsKeys();
    keyState.keys[VK_LBUTTON] = 0;
    keyState.keys[VK_RBUTTON] = 0;
    mouseCaptured = true;
    mode3ds = false;
}

void Camera::enter3dsMode() {
    // Leaving q3 mode shows the cursor where it was when q3 mode began. A
    // drag already in progress in 3ds mode ends here the way an update would
    // end it, so that its hide does not outlive it.
    if (mouseCaptured || dragging) {
        SetCursorPos(savedCursor.x, savedCursor.y);
        ShowCursor(TRUE);
    }
    if (orbit) {
        bindings[Farther][1] = NO_KEY;
        bindings[Closer][1] = NO_KEY;
    } else {
        bindings[MoveForward][1] = NO_KEY;
        bindings[MoveBackward][1] = NO_KEY;
    }
    dragging = false;
    keyState.keys[VK_LBUTTON] = 0;
    keyState.keys[VK_RBUTTON] = 0;
    mouseCaptured = false;
    mode3ds = true;
}

// The window moved since the last look (the window manager placed it, the
// user dragged it): the pinned cursor, or a drag's anchor, moves with it, so
// that the move is not taken for a motion of the mouse and the cursor never
// stays pinned outside the window.
void Camera::followWindow() {
    const POINT origin = clientOrigin();
    if (origin.x == windowOrigin.x && origin.y == windowOrigin.y) return;
    const LONG dx = origin.x - windowOrigin.x, dy = origin.y - windowOrigin.y;
    windowOrigin = origin;
    if (dragging) {
        savedCursor.x += dx;
        savedCursor.y += dy;
    }
    if (mouseCaptured) {
        const POINT pin = pinPoint();
        SetCursorPos(pin.x, pin.y);
    } else if (dragging) {
        SetCursorPos(savedCursor.x, savedCursor.y);
    }
}

// Moving the mouse right turns right, moving it down looks down; the cursor
// goes back to the pin point. While another window has the focus the cursor
// is the user's: nothing turns and nothing pins it; when the focus comes
// back it is pinned again before it turns anything.
void Camera::turnByCapturedCursor(CameraAmounts& a) {
    if (!shellState.windowFocused) {
        pinnedInFocus = false;
        return;
    }
    const POINT pin = pinPoint();
    if (!pinnedInFocus) {
        pinnedInFocus = true;
        SetCursorPos(pin.x, pin.y);
        return;
    }
    const POINT cursor = cursorOr(pin);
    const float turnX = pixelsToTurn(pin.x, cursor.x);
    if (invertMouseX) {
        a.yaw += turnX;
    } else {
        a.yaw -= turnX;
    }
    a.pitch -= pixelsToTurn(pin.y, cursor.y);
    SetCursorPos(pin.x, pin.y);
}

// A button drags only while it is down at the frame: a click shorter than a
// frame (which KeyState keeps for that frame) starts no drag, and a button
// whose entry the mode change cleared drags only after a new press.
void Camera::applyDragAndWheel(CameraAmounts& a) {
    const bool left = keyState.keys[VK_LBUTTON] != 0 && keyState.down[VK_LBUTTON] != 0;
    const bool rightButton = keyState.keys[VK_RBUTTON] != 0 && keyState.down[VK_RBUTTON] != 0;
    if (dragging) {
        const POINT cursor = cursorOr(savedCursor);
        const float dx = pixelsToTurn(savedCursor.x, cursor.x);
        const float dy = pixelsToTurn(savedCursor.y, cursor.y);
        if (left && rightButton) {
            // Drag up moves forward, sideways rolls.
            if (swapDragVertical) {
                a.up -= DRAG_MOVE_FACTOR * dy;
            } else {
                a.forward -= DRAG_MOVE_FACTOR * dy;
            }
            a.roll += dx;
        } else if (left) {
            a.yaw -= dx;
            a.pitch -= dy;
        } else if (rightButton) {
            a.side += DRAG_MOVE_FACTOR * dx;
            if (swapDragVertical) {
                a.forward -= DRAG_MOVE_FACTOR * dy;
            } else {
                a.up -= DRAG_MOVE_FACTOR * dy;
            }
        } else {
            dragging = false;
            ShowCursor(TRUE);
        }
        SetCursorPos(savedCursor.x, savedCursor.y);
    } else if (left || rightButton) {
        // The drag starts here; this frame moves nothing.
        dragging = true;
        savedCursor = cursorOr(savedCursor);
        ShowCursor(FALSE);
    }

    if (keyState.keys[WHEEL_FORWARD_ENTRY] != 0) {
        distance -= 1.0f;
        keyState.keys[WHEEL_FORWARD_ENTRY] = 0;
    }
    if (keyState.keys[WHEEL_BACKWARD_ENTRY] != 0) {
        distance += 1.0f;
        keyState.keys[WHEEL_BACKWARD_ENTRY] = 0;
    }
    if (distance < 0.0f) distance = 0.0f;
}
