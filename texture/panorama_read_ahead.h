// The surroundings' faces made from a panorama file ahead of the set-up: one
// std::thread decodes the file and turns it into six faces (on threads of
// their own, texture/panorama_faces.h), and frees the panorama as soon as
// the faces are made. The set-up takes the faces; finish() joins the thread
// and frees whatever was not taken, as the picture read-ahead does.
#pragma once

#include <thread>

#include "image/image.h"
#include "texture/panorama_faces.h"

class PanoramaReadAhead {
public:
    static constexpr int PATH_SIZE = 4096;

    PanoramaReadAhead() = default;
    ~PanoramaReadAhead();
    PanoramaReadAhead(const PanoramaReadAhead&) = delete;
    PanoramaReadAhead& operator=(const PanoramaReadAhead&) = delete;

    // Finishes an earlier start, then starts the thread for `path` (a path
    // too long or a thread that cannot be had leaves the work to the set-up).
    void start(const char* path, int faceSize);
    // True when `path` of side `faceSize` was read ahead and not yet taken:
    // `faces` then hold the faces (all empty when the file was refused).
    bool take(const char* path, int faceSize, Image faces[PANORAMA_FACES]);
    void finish();
    bool running() const { return worker.joinable(); }

private:
    static void work(PanoramaReadAhead& self);
    char path[PATH_SIZE] = {};
    int faceSize = 0;
    bool taken = true;
    Image faces[PANORAMA_FACES];
    std::thread worker;
};

// The read-ahead the set-up consults; null when none runs. Main thread only.
extern PanoramaReadAhead* activePanoramaReadAhead;

// The faces of the panorama file at `path`: from the active read-ahead where
// it holds them, otherwise read and made here. False (faces empty) when the
// file gives no picture with a transfer format, or not one of the
// panorama's shape.
bool readPanoramaFaces(const char* path, int faceSize, Image faces[PANORAMA_FACES]);
