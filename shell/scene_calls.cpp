/*
 * Passes each call straight to the Scene or its file reader; the functions that take a Scene need
 * a non-null pointer.
 */
#include "shell/scene_calls.h"

#include <new>

#include "scene/scene.h"
#include "scene/scene_files.h"

void readSceneFilesAhead() { startReadingSceneFiles(); }

void stopReadingSceneFiles() { finishReadingSceneFiles(); }

// nothrow turns a failed allocation of the Scene into null instead of an exception.
Scene* createScene() { return new (std::nothrow) Scene; }

void destroyScene(Scene* scene) {
    scene->release();
    delete scene;
}

void resizeScene(Scene* scene, int width, int height) { scene->resize(width, height); }

void setSceneDpi(Scene* scene, int dpiX, int dpiY) { scene->setDpi(dpiX, dpiY); }

void renderScene(Scene* scene) { scene->renderFrame(); }
