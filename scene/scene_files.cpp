#include "scene/scene_files.h"

#include <string>

#include "texture/picture_prefetch.h"

namespace {

PicturePrefetch reading;

}  // namespace

void startReadingSceneFiles() {
    finishReadingSceneFiles();
    const std::string directory = SKYBOX_DIRECTORY;
    const std::string dotExtension = std::string(".") + SKYBOX_EXTENSION;
    auto face = [&](const char* word) { return directory + word + dotExtension; };
    const std::string faces[] = {face("right"), face("left"), face("top"), face("back"), face("front")};
    const std::string bottom = face("bottom");
    const std::string down = face("down");
    // Each face is loaded twice, as a skybox face and as a cube-map face;
    // "down." stands in for a "bottom." file that gives no picture.
    PicturePrefetch::Request requests[] = {
        {FONT_PATH, 1},
        {BASE_PATH, 1},
        {BUMP_PATH, 1},
        {faces[0].c_str(), 2},
        {faces[1].c_str(), 2},
        {faces[2].c_str(), 2},
        {bottom.c_str(), 2, down.c_str(), 2},
        {faces[3].c_str(), 2},
        {faces[4].c_str(), 2},
    };
    reading.start(requests, static_cast<int>(sizeof requests / sizeof requests[0]));
    activePicturePrefetch = &reading;
}

void finishReadingSceneFiles() {
    activePicturePrefetch = nullptr;
    reading.finish();
}

int sceneFileThreads() { return reading.runningThreads(); }
