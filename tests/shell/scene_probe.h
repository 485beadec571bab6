// The Scene as the shell's tests see it: the calls of shell/scene_calls.h
// log themselves into the Win32 double's log ("createScene", "destroyScene",
// "resizeScene" w h, "setSceneDpi" x y, "renderScene"), so that their order
// against the Win32 calls shows, and a creation can be scripted to fail.
#pragma once

#include <functional>
#include <vector>

namespace sceneprobe {

enum class Creation { Succeeds, ReturnsNull, SetsLoadFailed };

// Forgets scripts and counts; every creation succeeds.
void reset();
// The outcome of the next creations, in order; after them, success.
void scriptCreations(std::initializer_list<Creation> outcomes);
// Runs during every creation (a Scene set-up shows its own messages there).
void onCreation(std::function<void()> hook);
// Scenes created and not yet destroyed.
int alive();
// True when a call reached a Scene that did not exist.
bool misused();
// For every call of readSceneFilesAhead, how many windows had been created
// before it; and how often stopReadingSceneFiles was called.
std::vector<int> readAheadsStarted();
int readAheadsStopped();

}  // namespace sceneprobe
