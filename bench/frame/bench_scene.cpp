/*
 * Prepares the working directory and global settings, then builds, draws and destroys a Scene for
 * the harnesses.
 */
#include "bench_scene.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "platform/gl/gl_api.h"
#include "scene/scene.h"
#include "state/load_failed.h"
#include "state/settings.h"

bool enterDataDirectory() {
    const char* source = std::getenv("EMBM_SOURCE_DIR");
    // An empty EMBM_SOURCE_DIR counts as unset.
    if (chdir(source && *source ? source : EMBM_DEFAULT_SOURCE_DIR) != 0) {
        std::perror("chdir to the repository root");
        return false;
    }
    return true;
}

Scene* createBenchScene() {
    settings.width = 800;
    settings.height = 600;
    settings.fullscreen = true;
    Scene* scene = new Scene;
    // Failure shows in this global flag, since new still returns a Scene that must be released.
    if (loadFailed) {
        std::fprintf(stderr, "the Scene could not be set up\n");
        destroyBenchScene(scene);
        return nullptr;
    }
    return scene;
}

void destroyBenchScene(Scene* scene) {
    if (!scene) return;
    scene->release();
    delete scene;
}

void renderFinished(Scene& scene) {
    scene.renderFrame();
    // Blocks until the GL has executed the frame, so a caller's clock covers the drawing, not just
    // its queueing.
    glFinish();
}
