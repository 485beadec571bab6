// The set-up the frame harnesses share: the repository root as the working
// directory, a whole Scene at 800 x 600 on an offscreen Mesa context, and a
// frame finished as the buffer swap would finish it.
#pragma once

class Scene;

// Changes into EMBM_SOURCE_DIR, else the repository this was built from.
bool enterDataDirectory();
// The program's settings for the harness (800 x 600, full screen, so the
// viewport is the configured size) and a new Scene in the current context;
// null, with a message, when the Scene could not be set up.
Scene* createBenchScene();
void destroyBenchScene(Scene* scene);
// renderFrame, then glFinish.
void renderFinished(Scene& scene);
