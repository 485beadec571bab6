// The Scene built again between two frames on the window and context that
// are there, as F1 builds it: the program-wide display state (phase, camera
// mode, bumpiness, mouse mode, overlay, language) stays, the Scene's own
// (camera place, textures, font) is made anew.
#pragma once

class Scene;

// Releases and frees the current Scene, if any; none is drawn until the next.
void releaseCurrentScene();

// A new Scene, told the window's dots per inch where the system gave them
// (a Scene made again on the same window keeps the overlay's size).
Scene* newScene();

// Releases the current Scene and makes a new one on the current context,
// its files read ahead as at an opening. False (and no Scene) when it could
// not be made; nothing is shown.
bool remakeScene();

// remakeScene, and when it fails the program ends as a failed F1 ends it: "Chyba pri vytvarani sceny." has been
// shown and the program is asked to end (WM_QUIT with status 1), as a failed
// F1 ends it.
bool rebuildScene();

// The rendering context came back empty after the system took it: made
// current again (which loads the GL table from it anew), then the Scene is
// rebuilt on it. False when either fails; the program is then asked to end.
bool rebuildSceneOnRestoredContext();
