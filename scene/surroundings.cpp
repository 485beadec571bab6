/*
 * Fills the skybox's face textures and the cube map from the first source that is set: a panorama,
 * six own faces, or the data folder. The first two are decoded into six images and meet in
 * loadFromPictures, which loads them twice; the third is loaded by folder and extension. An own
 * source that cannot be read ends the call with no texture loaded, and the data folder is not
 * tried instead.
 */
#include "scene/surroundings.h"

#include <cstring>

#include "image/image_readers.h"
#include "image/pixel_block.h"
#include "scene/scene_files.h"
#include "state/own_pictures.h"
#include "state/startup_steps.h"
#include "texture/missing_file.h"
#include "texture/panorama_read_ahead.h"
#include "texture/picture_prefetch.h"

namespace {

// The skybox keeps the pictures it is given: the cube map gets copies.
bool copyFaces(const Image from[SKYBOX_FACES], Image to[SKYBOX_FACES]) {
    for (int i = 0; i < SKYBOX_FACES; ++i) {
        to[i] = from[i];
        // The assignment also copied the pointer; clearing it keeps two images from owning one
        // block, even when no copy follows.
        to[i].pixels = nullptr;
        std::size_t bytes = 0;
        // A face without pixels, or whose size is refused, stays empty and is no failure; only a
        // failed allocation is.
        if (!from[i].pixels ||
            !pixelBlockSize(from[i].width, from[i].height, from[i].bytesPerPixel, MAX_PIXEL_BLOCK_BYTES, bytes))
            continue;
        to[i].pixels = allocatePixels(bytes);
        if (!to[i].pixels) return false;
        std::memcpy(to[i].pixels, from[i].pixels, bytes);
    }
    return true;
}

void releaseAll(Image pictures[SKYBOX_FACES]) {
    for (int i = 0; i < SKYBOX_FACES; ++i) releasePixels(pictures[i]);
}

void loadFromPictures(Image pictures[SKYBOX_FACES], const char* const names[SKYBOX_FACES],
                      Texture skyboxFaces[SKYBOX_FACES], Texture& cubeMap, int cubeMapFilter) {
    Image copies[SKYBOX_FACES];
    // Copied before the next call, which takes over the pictures' pixels. If memory runs out, only
    // the cube map is skipped.
    const bool copied = copyFaces(pictures, copies);
    loadSkyboxFacePictures(pictures, names, skyboxFaces, false, 3, false);
    startupStep("skybox faces");
    if (copied) cubeMap.loadCubeMapPictures(copies, cubeMapFilter, false);
    releaseAll(copies);
    startupStep("cube map");
}

}  // namespace

bool ownFacesChosen() {
    for (int i = 0; i < OWN_FACE_KINDS; ++i)
        if (!ownPicture(ownFace(i))) return false;
    return true;
}

void loadSurroundings(Texture skyboxFaces[SKYBOX_FACES], Texture& cubeMap, int cubeMapFilter) {
    Image pictures[SKYBOX_FACES];
    const char* panorama = ownPicture(OwnPicture::Panorama);
    if (panorama) {
        if (!readPanoramaFaces(panorama, PANORAMA_FACE_SIZE, pictures)) {
            reportMissingFile(panorama);
            return;
        }
        const char* const names[SKYBOX_FACES] = {panorama, panorama, panorama, panorama, panorama, panorama};
        return loadFromPictures(pictures, names, skyboxFaces, cubeMap, cubeMapFilter);
    }
    // Five chosen faces are not enough: the data folder's set is then used whole.
    if (ownFacesChosen()) {
        // Read and reported in face order, as the data folder's faces are.
        const char* names[SKYBOX_FACES];
        bool allRead = true;
        for (int i = 0; i < SKYBOX_FACES; ++i) {
            names[i] = ownPicture(ownFace(i));
            char extension[5];
            extensionOf(names[i], extension);
            pictures[i] = readTexturePicture(names[i], extension);
            if (!pictures[i].pixels) {
                reportMissingFile(names[i]);
                allRead = false;
            }
        }
        // The loop goes on past a bad file so that each one is reported; the faces that were read
        // are freed here, because nothing has taken them over.
        if (!allRead) return releaseAll(pictures);
        return loadFromPictures(pictures, names, skyboxFaces, cubeMap, cubeMapFilter);
    }
    const DataPath skybox(SKYBOX_DIRECTORY);
    loadSkyboxFaces(skybox.c_str(), SKYBOX_EXTENSION, skyboxFaces, false, 3, false);
    startupStep("skybox faces");
    cubeMap.loadCubeMap(skybox.c_str(), SKYBOX_EXTENSION, cubeMapFilter, false);
    startupStep("cube map");
}
