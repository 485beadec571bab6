// The free camera: eye position, orthonormal frame, orbit centre and distance,
// key bindings and the two mouse modes ("q3": captured cursor, "3ds": drags).
#pragma once

#include "camera/camera_modes.h"
#include "math/matrix4.h"
#include "math/vector3.h"
#include "platform/win32.h"

// One row of `bindings` per action, in this order.
enum CameraAction {
    Reset,
    MoveForward,
    MoveBackward,
    MoveUp,
    MoveDown,
    MoveRight,
    MoveLeft,
    Farther,
    Closer,
    RollRight,
    RollLeft,
    TurnLeft,
    TurnRight,
    LookUp,
    LookDown,
    Slow,
    CameraActionCount
};


// A binding slot without a key.
constexpr unsigned char NO_KEY = 255;

struct CameraAmounts;

class Camera {
public:
    // Starts in q3 mode (cursor saved, hidden and pinned), binds the keys,
    // resets, then takes the slightly tilted start view about the origin.
    Camera();
    // In q3 mode, or during a 3ds drag, puts the cursor back where it was
    // saved and shows it.
    virtual ~Camera();
    Camera(const Camera&) = delete;
    Camera& operator=(const Camera&) = delete;

    // The reset pose at (0, 0, 10) looking down -Z, orbit distance 3; in q3
    // mode the cursor goes to the pin point.
    void reset();
    // Fills `bindings` for the current mouse mode and `orbit`.
    void bindKeys();
    // Loads the view matrix with glLoadMatrixf (GL_MODELVIEW must be current).
    void loadViewMatrix();
    // The view matrix: rows right, up, -forward; translation the rotated,
    // negated eye.
    Matrix4 viewMatrix() const;

    // One frame of keyboard and mouse motion; ends with loadViewMatrix.
    void update(float framesPerSecond, int cameraMode);

    // The rotation models, angles in radians.
    void rotateWalk(float pitch, float yaw, float roll);
    void rotateWalk2(float pitch, float yaw, float roll);
    void rotateFly(float pitch, float yaw, float roll);

    void enterQ3Mode();
    void enter3dsMode();

    // True when the KeyState entry of any key bound to the action is set.
    bool held(CameraAction action) const;
    // The q3 pin point: the centre of the window's client area in screen
    // coordinates, wherever the window is; its size at first the configured
    // window size, then whatever size the Scene passes on. Without a window
    // the client area is taken to start at the screen's corner.
    POINT pinPoint() const;
    // A new client size: in q3 mode the cursor goes to the new pin point, and
    // a drag's anchor stays inside the client area.
    void setViewSize(int width, int height);

    Vector3 position;
    Vector3 forward;
    Vector3 up;
    Vector3 right;
    Vector3 center;
    float distance = 0.0f;
    unsigned char bindings[CameraActionCount][3];
    bool invertMouseX;
    bool forwardFollowsPitch;
    bool forwardChangesDistance;
    bool orbit;
    bool centerLocked;
    bool swapDragVertical;
    POINT savedCursor;
    bool dragging;
    bool mouseCaptured;
    bool mode3ds;

private:
    int viewWidth;
    int viewHeight;
    // Where the client area's top-left corner was on the screen at the last
    // look; the pinned cursor and a drag's anchor move with it.
    POINT windowOrigin;
    // The cursor was put at the pin point while the window had the focus;
    // cleared while another window has it.
    bool pinnedInFocus = true;
    static POINT clientOrigin();
    void followWindow();
    // The second keys of the four actions the mouse buttons drive in q3 mode.
    void bindMouseButtonsAsKeys();
    void turnByCapturedCursor(CameraAmounts& amounts);
    void applyDragAndWheel(CameraAmounts& amounts);
    void yawAboutWorldY(float yaw);
};
