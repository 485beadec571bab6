#include "shell/window.h"

#include <cstring>

#include "platform/win32.h"
#include "state/load_failed.h"
#include "shell/opening_lines.h"
#include "shell/scene_calls.h"
#include "shell/scene_rebuild.h"
#include "state/settings.h"
#include "state/shell_state.h"
#include "state/startup_steps.h"
#include "shell/window_proc.h"

const char* const WINDOW_CLASS_NAME = "OpenGL";

namespace {

const char* const CLASS_NAME = WINDOW_CLASS_NAME;
const char* const DISPLAY_MODE_CAPTION = "Chyba pri inicializacii grafickeho rezimu";

// The messages have no owner: the window may already be gone.
// Each box has its plain line first (opening_lines.h).
void openingError(const char* text, OpeningStep step) {
    explainOpeningFailure(step);
    MessageBox(nullptr, text, "ERROR", MB_OK | MB_ICONEXCLAMATION);
}
void tearDownError(const char* text, const char* english, const char* slovak) {
    explainTearDownFailure(english, slovak);
    MessageBox(nullptr, text, "ERROR", MB_OK | MB_ICONINFORMATION);
}

// Tears down what was built so far, then tells why the opening failed.
bool failAfterTearDown(const char* text, OpeningStep step) {
    killGLWindow();
    openingError(text, step);
    return false;
}

const char* displayChangeText(LONG result) {
    switch (result) {
        case DISP_CHANGE_RESTART: return "The computer must be restarted in order for the graphics mode to work.";
        case DISP_CHANGE_BADFLAGS: return "An invalid set of flags was passed in.";
        case DISP_CHANGE_BADMODE: return "The graphics mode is not supported.";
        case DISP_CHANGE_FAILED: return "The display driver failed the specified graphics mode.";
        default: return nullptr;
    }
}

}  // namespace

bool registerWindowClass() {
    WNDCLASSEX windowClass;
    std::memset(&windowClass, 0, sizeof windowClass);
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = CS_HREDRAW | CS_VREDRAW | CS_OWNDC;
    windowClass.lpfnWndProc = windowProc;
    windowClass.cbClsExtra = 0;
    windowClass.cbWndExtra = 0;
    windowClass.hInstance = shellState.instanceHandle;
    windowClass.hIcon = nullptr;
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    windowClass.hbrBackground = nullptr;
    windowClass.lpszMenuName = nullptr;
    windowClass.lpszClassName = CLASS_NAME;
    windowClass.hIconSm = nullptr;
    return RegisterClassEx(&windowClass) != 0;
}

// Switches the display to width x height x colorBits. On failure asks whether
// to go on in a window; false when the program is to end.
bool enterFullscreenOrAsk(int width, int height, int colorBits) {
    DEVMODE mode;
    std::memset(&mode, 0, sizeof mode);
    mode.dmSize = sizeof mode;
    mode.dmPelsWidth = static_cast<DWORD>(width);
    mode.dmPelsHeight = static_cast<DWORD>(height);
    mode.dmBitsPerPel = static_cast<DWORD>(colorBits);
    mode.dmFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT;
    LONG result = ChangeDisplaySettings(&mode, CDS_FULLSCREEN);
    if (result == DISP_CHANGE_SUCCESSFUL) return true;

    explainDisplayModeFailure();
    if (const char* text = displayChangeText(result))
        MessageBox(nullptr, text, DISPLAY_MODE_CAPTION, MB_OK | MB_ICONSTOP);
    // A box that could not be shown at all (MessageBox answers 0) goes on in
    // a window, as Yes does.
    const int answer = MessageBox(nullptr, "Chyba pri inicializacii grafickeho rezimu. Chcete pokracovat v okne?",
                                  "Chyba", MB_YESNO | MB_ICONEXCLAMATION);
    if (answer == IDYES || answer == 0) {
        settings.fullscreen = false;
        return true;
    }
    explainDisplayModeDeclined();
    MessageBox(nullptr, "Program se uzavrie.", "ERROR", MB_OK | MB_ICONSTOP);
    return false;
}

namespace {

PIXELFORMATDESCRIPTOR pixelFormatFor(int colorBits) {
    PIXELFORMATDESCRIPTOR descriptor;
    std::memset(&descriptor, 0, sizeof descriptor);
    descriptor.nSize = sizeof descriptor;
    descriptor.nVersion = 1;
    descriptor.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    descriptor.iPixelType = PFD_TYPE_RGBA;
    descriptor.cColorBits = static_cast<BYTE>(colorBits);
    descriptor.cDepthBits = 24;
    descriptor.iLayerType = PFD_MAIN_PLANE;
    return descriptor;
}

}  // namespace

PIXELFORMATDESCRIPTOR programPixelFormat(int colorBits) { return pixelFormatFor(colorBits); }

bool createGLWindow(const char* title, int width, int height, int colorBits, bool fullscreen) {
    settings.fullscreen = fullscreen;
    if (!registerWindowClass()) {
        openingError("Chyba pri registracii triedy okna.", OpeningStep::RegisterClass);
        return false;
    }

    // The class stays registered when the user declines to go on.
    if (settings.fullscreen && !enterFullscreenOrAsk(width, height, colorBits)) return false;

    DWORD exStyle;
    DWORD style;
    if (settings.fullscreen) {
        exStyle = WS_EX_APPWINDOW;
        style = WS_POPUP;
    } else {
        exStyle = WS_EX_APPWINDOW | WS_EX_WINDOWEDGE;
        style = WS_OVERLAPPEDWINDOW;
    }

    // The outer size that leaves a client area of exactly width x height.
    RECT rect{0, 0, width, height};
    AdjustWindowRectEx(&rect, style, FALSE, exStyle);
    shellState.windowHandle =
        CreateWindowEx(exStyle, CLASS_NAME, title, style | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0, 0,
                       rect.right - rect.left, rect.bottom - rect.top, nullptr, nullptr, shellState.instanceHandle,
                       nullptr);
    if (!shellState.windowHandle) return failAfterTearDown("Chyba pri tvorbe okna.", OpeningStep::CreateWindow);
    // A picture dropped on the window replaces one of the Scene's.
    DragAcceptFiles(shellState.windowHandle, TRUE);
    startupStep("window");
    // Decoding once the window exists: begun earlier it competes with the
    // making of the window (the loading of the driver) and delays the splash.
    readSceneFilesAhead();

    shellState.deviceContext = GetDC(shellState.windowHandle);
    if (!shellState.deviceContext) return failAfterTearDown("Nejde vytvorit GL Device Context.", OpeningStep::DeviceContext);

    // The format the system offers is taken as it is.
    const PIXELFORMATDESCRIPTOR descriptor = pixelFormatFor(colorBits);
    int format = ChoosePixelFormat(shellState.deviceContext, &descriptor);
    if (!format) return failAfterTearDown("Nejde n\xE1jst PixelFormat.", OpeningStep::ChoosePixelFormat);
    if (!SetPixelFormat(shellState.deviceContext, format, &descriptor))
        return failAfterTearDown("Nejde nastavit PixelFormat.", OpeningStep::SetPixelFormat);

    shellState.renderingContext = wglCreateContext(shellState.deviceContext);
    if (!shellState.renderingContext) return failAfterTearDown("Nejde vytvorit GL Rendering Context.", OpeningStep::CreateContext);
    if (!wglMakeCurrent(shellState.deviceContext, shellState.renderingContext))
        return failAfterTearDown("Nejde aktivovat GL Rendering Context.", OpeningStep::MakeCurrent);
    startupStep("context");

    ShowWindow(shellState.windowHandle, SW_SHOW);
    SetForegroundWindow(shellState.windowHandle);
    SetFocus(shellState.windowHandle);
    startupStep("window shown");

    Scene* scene = newScene();
    shellState.currentScene = scene;
    if (scene && !loadFailed) return true;

    if (scene) destroyScene(scene);
    shellState.currentScene = nullptr;
    return failAfterTearDown("Chyba pri vytvarani sceny.", OpeningStep::Scene);
}

void killGLWindow() {
    if (settings.fullscreen) ChangeDisplaySettings(nullptr, 0);

    if (shellState.renderingContext) {
        if (!wglMakeCurrent(nullptr, nullptr)) tearDownError("DC a RC chyba.", "the current context", "aktualneho kontextu");
        if (!wglDeleteContext(shellState.renderingContext)) tearDownError("Chyba: Delete Rendering Context.", "the rendering context", "kontextu OpenGL");
        shellState.renderingContext = nullptr;
    }
    // The handles are cleared also after a successful release, so that a
    // later tear-down (a failed reopening) never releases them a second time.
    if (shellState.deviceContext) {
        if (!ReleaseDC(shellState.windowHandle, shellState.deviceContext))
            tearDownError("Chyba: Uvolnenia Device Context.", "the device context", "plochy na kreslenie");
        shellState.deviceContext = nullptr;
    }
    if (shellState.windowHandle) {
        if (!DestroyWindow(shellState.windowHandle)) tearDownError("Chyba: hWnd.", "the window", "okna");
        shellState.windowHandle = nullptr;
    }
    if (!UnregisterClass(CLASS_NAME, shellState.instanceHandle)) {
        tearDownError("Nejde odregistrovat okno.", "the window class", "triedy okna");
        shellState.instanceHandle = nullptr;
    }
}
