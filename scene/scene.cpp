#include "scene/scene.h"

#include "platform/gl/gl_api.h"
#include "scene/gl_capabilities.h"
#include "shell/load_failed.h"

// Until the demo itself lands: discover the capabilities and clear the screen.
Scene::Scene() {
    if (!discoverGLCapabilities()) loadFailed = true;
}

void Scene::release() {}

void Scene::resize(int width, int height) {
    viewportWidth = width;
    viewportHeight = height;
    glViewport(0, 0, width, height > 0 ? height : 1);
}

void Scene::renderFrame() {
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}
