// The shell's only contact with the Scene: read its files ahead, create it,
// forward a resize, render a frame, release and free it. The tests of the
// shell link a recording version of these instead of the real Scene.
#pragma once

class Scene;

// Starts decoding the Scene's files on worker threads, to be taken by the
// next set-up; the shell calls it once the window that the Scene will draw
// into exists.
void readSceneFilesAhead();
// Joins those threads and frees what no set-up took (nothing to do after a
// set-up, which does so itself).
void stopReadingSceneFiles();
// The new Scene after its whole set-up, or null when it could not be made.
Scene* createScene();
// Releases what the Scene holds and frees it.
void destroyScene(Scene* scene);
void resizeScene(Scene* scene, int width, int height);
// The window's new dots per inch, across and down.
void setSceneDpi(Scene* scene, int dpiX, int dpiY);
void renderScene(Scene* scene);
