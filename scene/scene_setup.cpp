// Scene set-up, release, the fixed GL state and the perspective.
#include "platform/win32.h"

#include <new>

#include "camera/camera.h"
#include "font/font.h"
#include "platform/gl/gl_api.h"
#include "platform/gl/gl_capabilities.h"
#include "scene/display_state.h"
#include "scene/scene_texts.h"
#include "scene/scene.h"
#include "state/plain_message.h"
#include "scene/surroundings.h"
#include "state/data_folder.h"
#include "state/load_failed.h"
#include "state/render_settings.h"
#include "state/settings.h"
#include "state/shell_state.h"
#include "state/startup_steps.h"
#include "texture/skybox_faces.h"

namespace {

const int DEFAULT_SPHERE_MAP_SIZE = 128;
// The largest side drawn through the sphere map's own framebuffer. The pass
// runs every frame over side x side pixels: at 1024 it carries the detail of
// the 512-pixel cube faces and costs a few milliseconds on a software
// driver; a side of 8192 took 743 MB and brought the frame rate to 6.
const int LARGEST_FRAMEBUFFER_SPHERE_MAP = 1024;

// Whatever the set-up did not take from the read-ahead is freed when it ends,
// however early; no decoding thread outlives it.
struct ReadAheadEnds {
    ReadAheadEnds() = default;
    ReadAheadEnds(const ReadAheadEnds&) = delete;
    ReadAheadEnds& operator=(const ReadAheadEnds&) = delete;
    ~ReadAheadEnds() { finishReadingSceneFiles(); }
};

}  // namespace

Scene::Scene() {
    ReadAheadEnds readAheadEnds;
    // Every set-up is judged on its own: a bump file that went missing at an
    // M or N press and is back by the next F1 must not end the program.
    loadFailed = false;
    timer.restart();

    if (!discoverGLCapabilities()) {
        loadFailed = true;
        return;
    }
    loadRenderSettings(DataPath(SETTINGS_PATH).c_str(), sphereMapSize, textureFilter);
    configuredSphereMapSize = sphereMapSize;
    if (!checkRequiredCapabilities()) {
        loadFailed = true;
        return;
    }
    startupStep("capabilities");

    font = new (std::nothrow) Font(DataPath(FONT_PATH).c_str(), loadFailed);
    if (!font) loadFailed = true;
    if (loadFailed) return;

    drawSplash();
    startupStep("splash");
    loadResources();
    createCamera();
    if (!loadFailed) initGLState();
    startupStep("camera and GL state");
    if (!loadFailed) {
        registerDrawingStates();
        startupStep("drawing states");
    }
}

Scene::~Scene() { release(); }

bool Scene::checkRequiredCapabilities() {
    MissingCapability missing;
    if (!glCaps.hasMultitexture)
        missing = MissingCapability::Multitexture;
    else if (glCaps.textureUnits < 3)
        missing = MissingCapability::ThreeUnits;
    else if (!glCaps.hasTextureEnvCombine)
        missing = MissingCapability::EnvCombine;
    else if (!glCaps.hasEnvmapBumpmap)
        missing = MissingCapability::EnvmapBumpmap;
    else
        return true;
    tellUser("this OpenGL driver lacks what the demo needs (%s); a newer driver, or Mesa's, has it. "
             "embm --info shows what this one offers.",
             "tento ovladac OpenGL nema, co demo potrebuje (%s); novsi ovladac, alebo Mesa, to ma. "
             "embm --info ukaze, co ponuka tento.",
             missingCapabilityText(missing, settings.english));
    MessageBox(shellState.windowHandle, missingCapabilityText(missing, settings.english), "ERROR", MB_OK);
    return false;
}

void Scene::drawSplash() {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_TEXTURE_2D);
    font->beginText();
    SplashLine lines[SPLASH_LINE_COUNT];
    splashLines(settings.english, lines);
    for (const SplashLine& line : lines) font->printAt(line.x, line.y, line.text, 0, line.scaleX, line.scaleY);
    font->endText();
    SwapBuffers(shellState.deviceContext);
}

void Scene::windowSize(int& width, int& height) const {
    width = settings.width;
    height = settings.height;
    if (settings.fullscreen) return;
    RECT client = {0, 0, settings.width, settings.height};
    if (GetClientRect(shellState.windowHandle, &client)) {
        width = client.right;
        height = client.bottom;
    }
}

// The side of the sphere map must fit the driver's texture limit. Where the
// map is copied from the lower-left square of the back buffer it must fit
// the client area (width x height) as well; drawn through its own
// framebuffer it need not, and is held to an affordable side instead. A
// configured side that does not fit is reduced to the largest power of two
// that does.
void Scene::fitSphereMapSize(int width, int height) {
    sphereMapSize = configuredSphereMapSize > 0 ? configuredSphereMapSize : DEFAULT_SPHERE_MAP_SIZE;
    int limit = glCaps.maxTextureSize > 0 ? glCaps.maxTextureSize : sphereMapSize;
    if (width > 0 && width < limit) limit = width;
    if (height > 0 && height < limit) limit = height;
    if (sphereMapSize <= limit) return;
    int side = 1;
    while (side <= limit / 2) side *= 2;
    sphereMapSize = side;
}

void Scene::loadResources() {
    int width = 0, height = 0;
    windowSize(width, height);
    const bool ownFramebuffer = glCaps.framebufferObject;
    fitSphereMapSize(ownFramebuffer ? LARGEST_FRAMEBUFFER_SPHERE_MAP : width,
                     ownFramebuffer ? LARGEST_FRAMEBUFFER_SPHERE_MAP : height);
    sphereMapTexture.createRenderTarget(sphereMapSize, sphereMapSize, false, textureFilter);
    if (ownFramebuffer && !sphereMapTexture.framebuffer) {
        // The driver refused the framebuffer: the map is copied after all.
        const int side = sphereMapSize;
        fitSphereMapSize(width, height);
        if (sphereMapSize != side)
            sphereMapTexture.createRenderTarget(sphereMapSize, sphereMapSize, false, textureFilter);
    }
    startupStep("sphere-map target");
    baseTexture.loadFromFile(PicturePath(OwnPicture::EarthTexture).c_str(), false, 3, false);
    startupStep("base texture");
    // Built with the kept bumpiness, so that after F1 the surface looks as it
    // did and the next M or N continues from what is shown.
    bumpTexture.buildNormalMap(PicturePath(OwnPicture::HeightMap).c_str(), true, 1, false, displayState.bumpiness, nullptr, false);
    startupStep("bump texture");
    loadSurroundings(skyboxFaces, cubeMapTexture, textureFilter);
}

// A new Camera starts in q3 mode with the orbit bit set; the kept camera and
// mouse modes (which survive F1) are handed to it so that the overlay and the
// camera always agree.
void Scene::createCamera() {
    camera = new (std::nothrow) Camera();
    if (!camera) {
        loadFailed = true;
        return;
    }
    camera->orbit = (displayState.cameraMode & ORBIT_BIT) != 0;
    camera->bindKeys();
    if (!displayState.mouseModeQ3) camera->enter3dsMode();
}

void Scene::release() {
    if (font) {
        delete font;
        font = nullptr;
    }
    if (camera) {
        delete camera;
        camera = nullptr;
    }
    if (systemCursorHidden) {
        ShowCursor(TRUE);
        systemCursorHidden = false;
    }
    cubeMapTexture.release();
    for (Texture& face : skyboxFaces) face.release();
    sphereMapTexture.release();
    bumpTexture.release();
    baseTexture.release();
}

void Scene::initGLState() {
    if (!keepSystemCursor) {
        ShowCursor(FALSE);
        systemCursorHidden = true;
    }
    int width = 0, height = 0;
    windowSize(width, height);
    resize(width, height);

    glEnable(GL_TEXTURE_2D);
    glShadeModel(GL_SMOOTH);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClearDepth(1.0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);

    const GLfloat ambient[4] = {0.2f, 0.2f, 0.2f, 1.0f};
    const GLfloat diffuse[4] = {0.8f, 0.8f, 0.8f, 1.0f};
    const GLfloat position[4] = {0.0f, 0.0f, 1.0f, 0.0f};
    const GLfloat white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
    glLightfv(GL_LIGHT0, GL_POSITION, position);
    glEnable(GL_LIGHT0);
    glMaterialfv(GL_FRONT, GL_AMBIENT_AND_DIFFUSE, white);
    glCullFace(GL_BACK);
    glColor3f(1.0f, 1.0f, 1.0f);
}

void Scene::resize(int width, int height) {
    const bool changed = width != viewportWidth || height != viewportHeight;
    viewportWidth = width;
    viewportHeight = height;
    setPerspective(width, height);
    if (changed) followClientSize(width, height);
}

// A new client area (not a minimized window, which has none): the q3 pin
// point moves to its centre, and a sphere map copied from the back buffer is
// fitted to it again, from the configured side, so that a smaller window
// still holds the whole map and a larger one gets the configured side back.
// One drawn through its own framebuffer does not depend on the window.
void Scene::followClientSize(int width, int height) {
    if (width <= 0 || height <= 0) return;
    if (camera) camera->setViewSize(width, height);
    if (!sphereMapTexture.textureId || sphereMapTexture.framebuffer) return;
    const int previous = sphereMapSize;
    fitSphereMapSize(width, height);
    if (sphereMapSize != previous)
        sphereMapTexture.createRenderTarget(sphereMapSize, sphereMapSize, false, textureFilter);
}

void Scene::setDpi(int x, int y) {
    dpiX = x > 0 ? x : 96;
    dpiY = y > 0 ? y : 96;
}

float Scene::overlayWidth() const { return static_cast<float>(viewportWidth) * 96.0f / static_cast<float>(dpiX); }

float Scene::overlayHeight() const { return static_cast<float>(viewportHeight) * 96.0f / static_cast<float>(dpiY); }

void Scene::setPerspective(int width, int height) {
    if (height == 0) height = 1;
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(45.0, static_cast<GLdouble>(width) / static_cast<GLdouble>(height), 0.1, farPlane);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}
