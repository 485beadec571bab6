#include "tests/shell/scene_probe.h"

#include <deque>
#include <set>
#include <vector>

#include "platform/double/win32_double.h"
#include "state/load_failed.h"
#include "shell/scene_calls.h"

namespace {

std::deque<sceneprobe::Creation> script;
std::function<void()> creationHook;
std::set<Scene*> living;
char slots[256];
int nextSlot = 0;
bool wrongUse = false;
int readAheadStops = 0;
std::vector<int> windowsAtReadAhead;

bool exists(Scene* scene) {
    if (living.count(scene)) return true;
    // Stays set until reset(), so one check at the end of a test covers every call made during it.
    wrongUse = true;
    return false;
}

}  // namespace

namespace sceneprobe {

void reset() {
    script.clear();
    creationHook = nullptr;
    living.clear();
    nextSlot = 0;
    wrongUse = false;
    readAheadStops = 0;
    windowsAtReadAhead.clear();
}
void scriptCreations(std::initializer_list<Creation> outcomes) { script.assign(outcomes.begin(), outcomes.end()); }
void onCreation(std::function<void()> hook) { creationHook = std::move(hook); }
int alive() { return static_cast<int>(living.size()); }
bool misused() { return wrongUse; }
std::vector<int> readAheadsStarted() { return windowsAtReadAhead; }
int readAheadsStopped() { return readAheadStops; }

}  // namespace sceneprobe

// Reading ahead is counted, not logged: the double's log shows the Win32
// calls and the Scene's own four.
void readSceneFilesAhead() {
    windowsAtReadAhead.push_back(static_cast<int>(win32double::callsNamed("CreateWindowEx").size()));
}
void stopReadingSceneFiles() { ++readAheadStops; }

// The Scene is opaque here: a distinct address stands for each one.
Scene* createScene() {
    // The set-up needs the context current.
    win32double::note("createScene", {win32double::currentContext() != nullptr});
    // As the real set-up, each creation starts with a clean flag.
    loadFailed = false;
    if (creationHook) creationHook();
    sceneprobe::Creation outcome = sceneprobe::Creation::Succeeds;
    if (!script.empty()) {
        outcome = script.front();
        script.pop_front();
    }
    if (outcome == sceneprobe::Creation::ReturnsNull) return nullptr;
    if (outcome == sceneprobe::Creation::SetsLoadFailed) loadFailed = true;
    Scene* scene = reinterpret_cast<Scene*>(&slots[nextSlot++ % sizeof slots]);
    living.insert(scene);
    return scene;
}

void destroyScene(Scene* scene) {
    win32double::note("destroyScene");
    if (exists(scene)) living.erase(scene);
}

void resizeScene(Scene* scene, int width, int height) {
    win32double::note("resizeScene", {width, height});
    exists(scene);
}

void setSceneDpi(Scene* scene, int dpiX, int dpiY) {
    win32double::note("setSceneDpi", {dpiX, dpiY});
    exists(scene);
}

void renderScene(Scene* scene) {
    win32double::note("renderScene");
    exists(scene);
}
