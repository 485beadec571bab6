// One frame: the sphere-map pass, the main pass of the current phase, the
// screen-space quads and the text, with the commands at their places.
#include "platform/win32.h"

#include "camera/camera.h"
#include "geometry/plane.h"
#include "geometry/skybox.h"
#include "geometry/sphere.h"
#include "geometry/sphere_map_pass.h"
#include "platform/gl/gl_api.h"
#include "scene/display_state.h"
#include "scene/scene.h"

namespace {

const Vector3 SCREEN_NORMAL(0.0f, 0.0f, 1.0f);
const int SPHERE_STACKS = 40;
const int SPHERE_SLICES = 40;
const float SKYBOX_HALF_SIZE = 10.0f;
const float CUBE_HALF_SIZE = 0.75f;
const float SPHERE_MAP_OVERLAY_SIDE = 256.0f;

}  // namespace

void Scene::renderFrame() {
    if (!camera || !font) return;
    languageCommand();
    cameraTypeCommand();
    camera->update(fps, displayState.cameraMode);
    renderSphereMapPass();
    sphereMapScreenshotCommand();
    drawMainPass();
    drawScreenQuads();
    drawTextOverlay();
}

void Scene::renderSphereMapPass() {
    SphereMapTarget target;
    target.texture = sphereMapTexture.textureId;
    target.size = sphereMapSize;
    target.framebuffer = sphereMapTexture.framebuffer;
    target.buildMipmaps = sphereMapTexture.mipmapsAfterDrawing;
    renderSphereMap(camera->right, camera->up, camera->forward, cubeMapTexture.textureId, target);
}

void Scene::drawMainPass() {
    // The sphere-map pass left the viewport and the projection at the map's
    // square: resize sets the window's again (with the size unchanged it
    // does nothing else).
    resize(viewportWidth, viewportHeight);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    camera->loadViewMatrix();
    glEnable(GL_TEXTURE_2D);
    phaseCommands();

    const int phase = displayState.phase;
    if (isEmbmPhase(phase)) {
        setUpEmbmUnits(phase);
        drawObject(phase);
        restoreEmbmUnits();
    } else if (isPlainPhase(phase)) {
        glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
        glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
        glEnable(GL_TEXTURE_GEN_S);
        glEnable(GL_TEXTURE_GEN_T);
        glBindTexture(GL_TEXTURE_2D, sphereMapTexture.textureId);
        drawObject(phase);
        glDisable(GL_TEXTURE_GEN_S);
        glDisable(GL_TEXTURE_GEN_T);
    }
    if (phase >= 3) {
        GLuint faces[SKYBOX_FACES];
        for (int i = 0; i < SKYBOX_FACES; ++i) faces[i] = skyboxFaces[i].textureId;
        drawSkybox(faces, SKYBOX_HALF_SIZE);
    }
}

// Phases 3-5 show the sphere, 6-8 the square, 9-11 the cube. The square and
// the cube send coordinates for all three units in every technique; with the
// driver's sphere-map generation on unit 0 its coordinates replace theirs.
void Scene::drawObject(int phase) {
    switch ((phase - 3) / 3) {
    case 0:
        if (isPlainPhase(phase))
            drawUnitSphere(SPHERE_STACKS, SPHERE_SLICES);
        else
            drawEmbmSphere(SPHERE_STACKS, SPHERE_SLICES);
        break;
    case 1:
        drawEmbmPlane(4, 4, Vector3(-1.0f, -1.0f, 0.0f), Vector3(0.0f, 0.0f, 1.0f), Vector3(2.0f, 0.0f, 0.0f),
                      Vector3(0.0f, 2.0f, 0.0f));
        break;
    case 2:
        drawEmbmCube(4, 4, CUBE_HALF_SIZE);
        break;
    default:
        break;
    }
}

void Scene::drawScreenQuads() {
    beginOverlay();
    const float w = overlayWidth();
    const float h = overlayHeight();
    const int phase = displayState.phase;
    if (phase == 1) {
        // The sphere map as a square of the full height, centred.
        glBindTexture(GL_TEXTURE_2D, sphereMapTexture.textureId);
        drawQuad(Vector3((w - h) * 0.5f, 0.0f, 0.0f), SCREEN_NORMAL, Vector3(h, 0.0f, 0.0f), Vector3(0.0f, h, 0.0f));
    } else if (phase == 2) {
        // The bump texture over the whole screen, tinted yellow.
        glColor3f(1.0f, 1.0f, 0.0f);
        glBindTexture(GL_TEXTURE_2D, bumpTexture.textureId);
        drawQuad(Vector3(0.0f, 0.0f, 0.0f), SCREEN_NORMAL, Vector3(w, 0.0f, 0.0f), Vector3(0.0f, h, 0.0f));
        glColor3f(1.0f, 1.0f, 1.0f);
    }
    sphereMapOverlayCommand();
    if (displayState.showSphereMap) {
        glBindTexture(GL_TEXTURE_2D, sphereMapTexture.textureId);
        drawQuad(Vector3(0.0f, 0.0f, 0.0f), SCREEN_NORMAL, Vector3(SPHERE_MAP_OVERLAY_SIDE, 0.0f, 0.0f),
                 Vector3(0.0f, SPHERE_MAP_OVERLAY_SIDE, 0.0f));
    }
    bumpinessCommands();
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    // The back buffer holds the finished picture, without text.
    pictureScreenshotCommand();
}

void Scene::beginOverlay() {
    if (overlayDisablesLighting) glDisable(GL_LIGHTING);
    if (overlayFillsPolygons) glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    if (!overlayLeavesTextureOff) glEnable(GL_TEXTURE_2D);
    glDisable(GL_DEPTH_TEST);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0.0, overlayWidth(), 0.0, overlayHeight(), -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}
