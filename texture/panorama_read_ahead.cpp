/*
 * Turns a panorama into six faces on a worker thread and hands them over by moving pixel pointers.
 * `taken` gates the handover: start() clears it before launching the worker, take() and finish()
 * join before touching the faces and then set it. readPanoramaFaces() does the same work on the
 * calling thread when take() declines.
 */
#include "texture/panorama_read_ahead.h"

#include <cstring>
#include <system_error>

#include "image/image_readers.h"
#include "texture/texture_upload.h"

PanoramaReadAhead* activePanoramaReadAhead = nullptr;

namespace {

bool makeFaces(const char* path, int faceSize, Image faces[PANORAMA_FACES]) {
    char extension[5];
    extensionOf(path, extension);
    Image panorama = readImageByExtension(path, extension);
    bool made = false;
    if (panorama.pixels && hasTransferFormat(panorama.bytesPerPixel))
        made = panoramaToFaces(panorama, faceSize, faces);
    releasePixels(panorama);
    return made;
}

}  // namespace

PanoramaReadAhead::~PanoramaReadAhead() { finish(); }

void PanoramaReadAhead::work(PanoramaReadAhead& self) { makeFaces(self.path, self.faceSize, self.faces); }

void PanoramaReadAhead::start(const char* file, int side) {
    finish();
    // The terminator needs room too: 4095 characters fit the 4096 bytes, 4096 do not.
    if (!file || std::strlen(file) >= sizeof path) return;
    std::strcpy(path, file);
    faceSize = side;
    taken = false;
    try {
        worker = std::thread(work, std::ref(*this));
    } catch (const std::system_error&) {
        taken = true;  // the set-up makes the faces itself
    }
}

bool PanoramaReadAhead::take(const char* file, int side, Image out[PANORAMA_FACES]) {
    // A mismatch leaves the worker and its faces for a later matching call.
    if (taken || !file || side != faceSize || std::strcmp(file, path) != 0) return false;
    if (worker.joinable()) worker.join();
    for (int face = 0; face < PANORAMA_FACES; ++face) {
        releasePixels(out[face]);
        out[face] = faces[face];
        // Ownership has moved to `out`; clearing the pointer keeps finish() from freeing those
        // pixels.
        faces[face].pixels = nullptr;
    }
    taken = true;
    return true;
}

void PanoramaReadAhead::finish() {
    if (worker.joinable()) worker.join();
    for (Image& face : faces) releasePixels(face);
    taken = true;
}

bool readPanoramaFaces(const char* path, int faceSize, Image faces[PANORAMA_FACES]) {
    // A refused file still counts as taken, so it fails here without a second decode.
    if (activePanoramaReadAhead && activePanoramaReadAhead->take(path, faceSize, faces))
        return faces[0].pixels != nullptr;
    return path && makeFaces(path, faceSize, faces);
}
