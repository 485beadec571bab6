#include "scene/scene_files.h"

#include <string>

#include "state/data_folder.h"
#include "texture/picture_prefetch.h"

namespace {

PicturePrefetch reading;

}  // namespace

PicturePath::PicturePath(OwnPicture which)
    : own(ownPicture(which)), inData(which == OwnPicture::EarthTexture ? BASE_PATH : BUMP_PATH) {}

void startReadingSceneFiles() {
    finishReadingSceneFiles();
    // The paths the loaders will ask for: in the data folder the shell found.
    const std::string font = DataPath(FONT_PATH).c_str();
    const std::string base = PicturePath(OwnPicture::EarthTexture).c_str();
    const std::string bump = PicturePath(OwnPicture::HeightMap).c_str();
    const std::string directory = DataPath(SKYBOX_DIRECTORY).c_str();
    const std::string dotExtension = std::string(".") + SKYBOX_EXTENSION;
    auto face = [&](const char* word) { return directory + word + dotExtension; };
    const std::string faces[] = {face("right"), face("left"), face("top"), face("back"), face("front")};
    const std::string bottom = face("bottom");
    const std::string down = face("down");
    // Each face is loaded twice, as a skybox face and as a cube-map face;
    // "down." stands in for a "bottom." file that gives no picture.
    // The earth and the faces are mipmapped: their lower levels are made on
    // the same threads.
    PicturePrefetch::Request requests[] = {
        {font.c_str(), 1},
        {base.c_str(), 1, nullptr, 0, true},
        {bump.c_str(), 1},
        {faces[0].c_str(), 2, nullptr, 0, true},
        {faces[1].c_str(), 2, nullptr, 0, true},
        {faces[2].c_str(), 2, nullptr, 0, true},
        {bottom.c_str(), 2, down.c_str(), 2, true},
        {faces[3].c_str(), 2, nullptr, 0, true},
        {faces[4].c_str(), 2, nullptr, 0, true},
    };
    reading.start(requests, static_cast<int>(sizeof requests / sizeof requests[0]));
    activePicturePrefetch = &reading;
}

void finishReadingSceneFiles() {
    activePicturePrefetch = nullptr;
    reading.finish();
}

int sceneFileThreads() { return reading.runningThreads(); }
