// The one Scene: owns everything the demonstration draws with (font, timer,
// camera, textures) and draws the frames. Created by createGLWindow with the
// rendering context current; released before the window closes. A failed
// set-up is signalled through loadFailed, not by the constructor.
#pragma once

#include "scene/scene_files.h"
#include "state/timer.h"
#include "texture/skybox_faces.h"
#include "texture/texture.h"

class Font;
class Camera;

constexpr int FPS_TEXT_SIZE = 116;
// One row of text across the 800-unit text space.
constexpr int SCREENSHOT_NOTE_SIZE = 73;

class Scene {
public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // Frees the font, the camera and the textures; safe after any set-up,
    // however early it stopped, and safe to call twice.
    void release();
    // Stores the client size and sets the perspective for it; a new size
    // also moves the q3 pin point and fits the sphere map to it.
    void resize(int width, int height);
    // One whole frame, without the buffer swap.
    void renderFrame();
    // The frame's first step: the sphere map of the camera's orientation
    // drawn into sphereMapTexture.
    void renderSphereMapPass();

    void initGLState();
    void setPerspective(int width, int height);
    // The window's dots per inch across and down (96 where a pixel is a
    // pixel of the desktop's scale): the overlay is laid out in 96-dpi units,
    // so that it keeps its size on the screen at any pixel density.
    void setDpi(int dpiX, int dpiY);
    // Screen-space projection over the client area, in 96-dpi units.
    void beginOverlay();
    // Saves the frame-buffer rectangle with lower-left corner (x, y) under the
    // first free screenshot name in the start folder; where that folder
    // does not take it (cannot be written, full, every name taken), in the
    // pictures folder, which is then said on standard error and for a few
    // seconds on screen (screenshotNote), as is a shot no folder took.
    void saveScreenshot(int x, int y, int width, int height);
    // The sphere map that this frame's pass made (F11).
    void saveSphereMapScreenshot();

    Font* font = nullptr;
    Timer timer;
    Camera* camera = nullptr;
    float fps = 200.0f;
    float fpsTime = 0.0f;
    float fpsFrames = 0.0f;
    float fpsShown = 0.0f;
    float farPlane = 100.0f;
    bool overlayDisablesLighting = false;
    bool overlayLeavesTextureOff = false;
    bool overlayFillsPolygons = false;
    bool keepSystemCursor = true;
    Texture baseTexture;
    Texture bumpTexture;
    Texture sphereMapTexture;
    Texture skyboxFaces[SKYBOX_FACES];
    Texture cubeMapTexture;
    int sphereMapSize = 128;
    // The side asked for in the settings; sphereMapSize is that side fitted
    // to the client area and the driver.
    int configuredSphereMapSize = 128;
    int textureFilter = 1;
    char fpsText[FPS_TEXT_SIZE] = {};
    // Where the last screenshot went when not into the start folder, shown
    // below the status lines while screenshotNoteSeconds lasts.
    char screenshotNote[SCREENSHOT_NOTE_SIZE] = {};
    float screenshotNoteSeconds = 0.0f;
    int viewportWidth = 0;
    int viewportHeight = 0;
    int dpiX = 96;
    int dpiY = 96;

private:
    bool checkRequiredCapabilities();
    void drawSplash();
    void loadResources();
    void createCamera();
    // Runs the frames' drawing once through the GL binding's warm-up
    // (scene/drawing_states.cpp), drawing nothing.
    void registerDrawingStates();
    void fitSphereMapSize(int width, int height);
    void followClientSize(int width, int height);
    void windowSize(int& width, int& height) const;
    // The client area in the overlay's 96-dpi units.
    float overlayWidth() const;
    float overlayHeight() const;

    // initGLState hid the cursor (keepSystemCursor false), release shows it.
    bool systemCursorHidden = false;

    // Commands, in the order the frame takes them.
    void languageCommand();
    void cameraTypeCommand();
    void sphereMapScreenshotCommand();
    void phaseCommands();
    void sphereMapOverlayCommand();
    void bumpinessCommands();
    void pictureScreenshotCommand();
    void mouseModeCommand();
    void rebuildBumpTexture();

    // Pieces of the frame.
    void drawMainPass();
    void setUpEmbmUnits(int phase);
    void restoreEmbmUnits();
    void drawObject(int phase);
    void drawScreenQuads();
    void drawTextOverlay();
    void drawStatusLines();
    void drawHelpPage();
};
