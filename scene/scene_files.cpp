#include "scene/scene_files.h"

#include <string>

#include "scene/surroundings.h"
#include "state/data_folder.h"
#include "texture/panorama_read_ahead.h"
#include "texture/picture_prefetch.h"

namespace {

PicturePrefetch reading;
PanoramaReadAhead panoramaReading;

}  // namespace

PicturePath::PicturePath(OwnPicture which)
    : own(ownPicture(which)), inData(which == OwnPicture::EarthTexture ? BASE_PATH : BUMP_PATH) {}

void startReadingSceneFiles() {
    finishReadingSceneFiles();
    // The paths the loaders will ask for: in the data folder the shell found.
    const std::string font = DataPath(FONT_PATH).c_str();
    const std::string base = PicturePath(OwnPicture::EarthTexture).c_str();
    const std::string bump = PicturePath(OwnPicture::HeightMap).c_str();
    PicturePrefetch::Request requests[PicturePrefetch::MAX_FILES] = {
        {font.c_str(), 1},
        {base.c_str(), 1, nullptr, 0, true},
        {bump.c_str(), 1},
    };
    int count = 3;
    // The person's own surroundings: a panorama made into faces on a thread
    // of its own, or six face pictures read once each (the cube map gets
    // copies of the skybox's).
    const char* panorama = ownPicture(OwnPicture::Panorama);
    if (panorama) {
        panoramaReading.start(panorama, PANORAMA_FACE_SIZE);
        activePanoramaReadAhead = &panoramaReading;
    } else if (ownFacesChosen()) {
        for (int i = 0; i < OWN_FACE_KINDS; ++i) requests[count++] = {ownPicture(ownFace(i)), 1};
    }
    const std::string directory = DataPath(SKYBOX_DIRECTORY).c_str();
    const std::string dotExtension = std::string(".") + SKYBOX_EXTENSION;
    auto face = [&](const char* word) { return directory + word + dotExtension; };
    const std::string faces[] = {face("right"), face("left"), face("top"), face("back"), face("front")};
    const std::string bottom = face("bottom");
    const std::string down = face("down");
    if (!panorama && !ownFacesChosen()) {
        // Each face is loaded twice, as a skybox face and as a cube-map face;
        // "down." stands in for a "bottom." file that gives no picture.
        // The earth and the faces are mipmapped: their lower levels are made
        // on the same threads.
        const PicturePrefetch::Request dataFaces[] = {
            {faces[0].c_str(), 2, nullptr, 0, true},
            {faces[1].c_str(), 2, nullptr, 0, true},
            {faces[2].c_str(), 2, nullptr, 0, true},
            {bottom.c_str(), 2, down.c_str(), 2, true},
            {faces[3].c_str(), 2, nullptr, 0, true},
            {faces[4].c_str(), 2, nullptr, 0, true},
        };
        for (const PicturePrefetch::Request& request : dataFaces) requests[count++] = request;
    }
    reading.start(requests, count);
    activePicturePrefetch = &reading;
}

void finishReadingSceneFiles() {
    activePicturePrefetch = nullptr;
    activePanoramaReadAhead = nullptr;
    reading.finish();
    panoramaReading.finish();
}

int sceneFileThreads() { return reading.runningThreads() + (panoramaReading.running() ? 1 : 0); }
