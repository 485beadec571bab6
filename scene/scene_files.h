// The picture files of a Scene set-up (below the data folder of
// state/data_folder.h), and their decoding ahead of it on worker threads,
// from the moment the shell knows it will build a Scene until the set-up has
// loaded them.
#pragma once

#include "state/data_folder.h"
#include "state/own_pictures.h"

constexpr const char* FONT_PATH = "data/font.bmp";
constexpr const char* BASE_PATH = "data/base.jpg";
// The height map of the bump texture, read again at every M or N press.
constexpr const char* BUMP_PATH = "data/bump.jpg";
constexpr const char* SKYBOX_DIRECTORY = "data/opengl/";
constexpr const char* SKYBOX_EXTENSION = "jpg";

// The file of the earth texture (BASE_PATH) or of the height map (BUMP_PATH):
// the person's own picture when one was chosen (state/own_pictures.h),
// otherwise the data folder's.
struct PicturePath {
    explicit PicturePath(OwnPicture which);
    const char* c_str() const { return own ? own : inData.c_str(); }
    const char* own;
    DataPath inData;
};

// Starts decoding every file the next set-up loads (a read-ahead still
// running is finished first); the set-up's loaders take the pictures from it.
void startReadingSceneFiles();
// Joins every decoding thread and frees what was not taken; the loaders read
// files themselves again. Safe when nothing runs.
void finishReadingSceneFiles();
// Decoding threads still running (0 once finished).
int sceneFileThreads();
