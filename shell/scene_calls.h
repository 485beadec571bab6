// The shell's only contact with the Scene: create it, forward a resize, render
// a frame, release and free it. The tests of the shell link a recording
// version of these four instead of the real Scene.
#pragma once

class Scene;

// The new Scene after its whole set-up, or null when it could not be made.
Scene* createScene();
// Releases what the Scene holds and frees it.
void destroyScene(Scene* scene);
void resizeScene(Scene* scene, int width, int height);
void renderScene(Scene* scene);
