#include "texture/skybox_faces.h"

#include <cstdint>
#include <cstdio>

#include "texture/missing_file.h"
#include "texture/owned_text.h"
#include "texture/side_by_side.h"
#include "texture/texture_upload.h"
#include "state/regular_file.h"

namespace {

const char* const FACE_WORDS[SKYBOX_FACES] = {"right.", "left.", "top.", "bottom.", "back.", "front."};
constexpr int BOTTOM_FACE = 3;
const char* const BOTTOM_FALLBACK_WORD = "down.";

bool canOpen(const char* file) {
    std::FILE* stream = openRegularFile(file);
    if (!stream) return false;
    std::fclose(stream);
    return true;
}

// One face between its reading and its upload; the file name and the lower
// levels are freed on return.
struct PendingFace {
    char* file = nullptr;
    bool read = false;
    bool fitted = false;
    TransferFormat format;
    std::uint8_t* chain = nullptr;
    ~PendingFace() {
        freeText(file);
        delete[] chain;
    }
};

struct FacePreparation {
    Texture* faces;
    PendingFace* pending;
    bool compress;
    bool mipmapped;
};

// Fitting, the transfer format and the lower levels need no GL.
void prepareFaceJob(int i, void* context) {
    FacePreparation& p = *static_cast<FacePreparation*>(context);
    PendingFace& face = p.pending[i];
    if (!face.read) return;
    Texture& texture = p.faces[i];
    face.fitted = texture.fitToLimits();
    if (!face.fitted) return releaseLevels(texture.readAheadLevels);
    chooseTransferFormat(texture.image, p.compress, face.format);
    if (p.mipmapped)
        face.chain = lowerLevelsOf(texture.image, texture.readAheadLevels);
    else
        releaseLevels(texture.readAheadLevels);
}

// The faces read are prepared side by side and uploaded in face order; true
// when every face read was uploaded.
bool prepareAndUpload(Texture faces[SKYBOX_FACES], PendingFace pending[SKYBOX_FACES], bool repeat, int filterMode,
                      bool compress) {
    bool allLoaded = true;
    FacePreparation preparation{faces, pending, compress, isMipmappedMode(filterMode)};
    runSideBySide(SKYBOX_FACES, prepareFaceJob, &preparation);

    for (int i = 0; i < SKYBOX_FACES; ++i) {
        PendingFace& face = pending[i];
        if (!face.read) continue;
        if (!face.fitted || !faces[i].upload2DPrepared(repeat, filterMode, face.format, face.chain)) {
            allLoaded = false;
            continue;
        }
        replaceText(faces[i].path, face.file);
        releasePixels(faces[i].image);
    }
    return allLoaded;
}

}  // namespace

bool loadSkyboxFaces(const char* directory, const char* extension, Texture faces[SKYBOX_FACES],
                     bool repeat, int filterMode, bool compress) {
    // Read and report in face order first, so the messages keep that order;
    // then the faces are prepared side by side and uploaded in order.
    PendingFace pending[SKYBOX_FACES];
    bool allLoaded = true;
    for (int i = 0; i < SKYBOX_FACES; ++i) {
        char* file = joinText(directory, FACE_WORDS[i], extension);
        // Only a "bottom." file that cannot be opened makes way for "down.";
        // one that opens is used (and reported) even if it cannot be read.
        if (i == BOTTOM_FACE && file && !canOpen(file)) {
            freeText(file);
            file = joinText(directory, BOTTOM_FALLBACK_WORD, extension);
        }
        pending[i].file = file;
        if (!file) {
            allLoaded = false;
            continue;
        }
        pending[i].read = faces[i].loadImage(file);
        if (!pending[i].read) {
            reportMissingFile(file);
            allLoaded = false;
        }
    }

    return prepareAndUpload(faces, pending, repeat, filterMode, compress) && allLoaded;
}

bool loadSkyboxFacePictures(Image pictures[SKYBOX_FACES], const char* const names[SKYBOX_FACES],
                            Texture faces[SKYBOX_FACES], bool repeat, int filterMode, bool compress) {
    PendingFace pending[SKYBOX_FACES];
    bool allNamed = true;
    bool allRead = true;
    for (int i = 0; i < SKYBOX_FACES; ++i) {
        releasePixels(faces[i].image);
        releaseLevels(faces[i].readAheadLevels);
        faces[i].image = pictures[i];
        pictures[i].pixels = nullptr;
        pending[i].read = faces[i].image.pixels != nullptr;
        if (!pending[i].read) allRead = false;
        pending[i].file = copyText(names[i]);
        if (!pending[i].file) allNamed = false;
    }
    return prepareAndUpload(faces, pending, repeat, filterMode, compress) && allNamed && allRead;
}
