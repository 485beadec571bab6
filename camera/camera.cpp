// Construction, reset, the view matrix and destruction of the Camera.
#include "camera/camera.h"

#include "platform/gl/gl_api.h"
#include "state/settings.h"
#include "state/shell_state.h"

Camera::Camera()
    : invertMouseX(false),
      forwardFollowsPitch(true),
      forwardChangesDistance(false),
      orbit(true),
      centerLocked(false),
      swapDragVertical(false),
      savedCursor{0, 0},
      dragging(false),
      mouseCaptured(false),
      mode3ds(false),
      viewWidth(settings.width),
      viewHeight(settings.height),
      windowOrigin(clientOrigin()) {
    for (auto& row : bindings)
        for (unsigned char& key : row) key = NO_KEY;
    enterQ3Mode();
    bindKeys();
    reset();
    // The start view: slightly turned and tilted, orbiting the origin closely.
    // The frame is orthonormal to two decimals; the first update normalises it.
    center.set(0.0f, 0.0f, 0.0f);
    forward.set(0.19f, 0.47f, -0.86f);
    right.set(0.98f, 0.0f, 0.22f);
    up.set(-0.10f, 0.88f, 0.45f);
    distance = 1.74f;
}

Camera::~Camera() {
    // q3 mode hides the cursor, and so does a 3ds drag in progress (which
    // would otherwise leave it hidden for good); either way it shows once.
    if (mouseCaptured || dragging) {
        SetCursorPos(savedCursor.x, savedCursor.y);
        ShowCursor(TRUE);
    }
}

POINT Camera::clientOrigin() {
    POINT origin{0, 0};
    if (!ClientToScreen(shellState.windowHandle, &origin)) origin = POINT{0, 0};
    return origin;
}

POINT Camera::pinPoint() const {
    const POINT origin = clientOrigin();
    return POINT{origin.x + viewWidth / 2, origin.y + viewHeight / 2};
}

// A minimized window (a size of 0) keeps the last pin point. In q3 mode the
// cursor moves to the new pin point at once, so that the move is not taken
// for a turn of the mouse.
void Camera::setViewSize(int width, int height) {
    if (width <= 0 || height <= 0) return;
    if (width == viewWidth && height == viewHeight) return;
    viewWidth = width;
    viewHeight = height;
    if (dragging) {
        const POINT origin = clientOrigin();
        const LONG right = origin.x + width - 1, bottom = origin.y + height - 1;
        savedCursor.x = savedCursor.x < origin.x ? origin.x : savedCursor.x > right ? right : savedCursor.x;
        savedCursor.y = savedCursor.y < origin.y ? origin.y : savedCursor.y > bottom ? bottom : savedCursor.y;
        if (!mouseCaptured) SetCursorPos(savedCursor.x, savedCursor.y);
    }
    if (mouseCaptured) {
        POINT pin = pinPoint();
        SetCursorPos(pin.x, pin.y);
    }
}

void Camera::reset() {
    if (mouseCaptured) {
        POINT pin = pinPoint();
        SetCursorPos(pin.x, pin.y);
    }
    position.set(0.0f, 0.0f, 10.0f);
    forward.set(0.0f, 0.0f, -1.0f);
    right.set(1.0f, 0.0f, 0.0f);
    up.set(0.0f, 1.0f, 0.0f);
    center.set(0.0f, 0.0f, 0.0f);
    distance = 3.0f;
}

Matrix4 Camera::viewMatrix() const {
    Matrix4 view;
    view.setRotationRows(right, up, -forward);
    float* m = view.m;
    const float px = position.x, py = position.y, pz = position.z;
    m[12] = -(m[0] * px + m[4] * py + m[8] * pz);
    m[13] = -(m[1] * px + m[5] * py + m[9] * pz);
    m[14] = -(m[2] * px + m[6] * py + m[10] * pz);
    return view;
}

void Camera::loadViewMatrix() {
    Matrix4 view = viewMatrix();
    glLoadMatrixf(view.m);
}
