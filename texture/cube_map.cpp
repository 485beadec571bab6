// The environment cube map built from six face files.
#include "texture/texture.h"

#include "image/image_readers.h"
#include "platform/gl/gl_capabilities.h"
#include "texture/image_fitting.h"
#include "texture/missing_file.h"
#include "texture/owned_text.h"
#include "texture/picture_prefetch.h"
#include "texture/texture_upload.h"

namespace {

struct CubeFace {
    const char* word;
    GLenum target;
    bool rotated;  // turned by 180 degrees before the upload
};

constexpr int CUBE_FACES = 6;
constexpr int BOTTOM_FACE = 3;

const CubeFace FACES[CUBE_FACES] = {
    {"right.", GL_TEXTURE_CUBE_MAP_POSITIVE_X_ARB, true},
    {"left.", GL_TEXTURE_CUBE_MAP_NEGATIVE_X_ARB, true},
    {"top.", GL_TEXTURE_CUBE_MAP_POSITIVE_Y_ARB, false},
    {"bottom.", GL_TEXTURE_CUBE_MAP_NEGATIVE_Y_ARB, false},
    {"back.", GL_TEXTURE_CUBE_MAP_POSITIVE_Z_ARB, true},
    {"front.", GL_TEXTURE_CUBE_MAP_NEGATIVE_Z_ARB, true},
};
const char* const BOTTOM_FALLBACK_WORD = "down.";

// The working pictures and their paths; whatever is left is freed on return.
struct FaceSet {
    Image images[CUBE_FACES];
    char* paths[CUBE_FACES] = {};
    ~FaceSet() {
        for (int i = 0; i < CUBE_FACES; ++i) {
            releasePixels(images[i]);
            freeText(paths[i]);
        }
    }
};

void lowercaseAscii(char* text) {
    for (; *text; ++text)
        if (*text >= 'A' && *text <= 'Z') *text = static_cast<char>(*text - 'A' + 'a');
}

}  // namespace

bool Texture::loadCubeMap(const char* directory, const char* faceExtension, int filterMode,
                          bool compress) {
    if (!glCaps.hasCubeMap) return false;
    bool storeNames = directory != nullptr;
    if (!directory) {
        directory = path;
        faceExtension = extension;
    }
    if (!directory || !faceExtension) return false;

    char* lowercased = copyText(faceExtension);
    if (!lowercased) return false;
    lowercaseAscii(lowercased);

    FaceSet faces;
    bool allRead = true;
    for (int i = 0; i < CUBE_FACES; ++i) {
        faces.paths[i] = joinText(directory, FACES[i].word, faceExtension);
        if (faces.paths[i]) faces.images[i] = readTexturePicture(faces.paths[i], lowercased);
        if (i == BOTTOM_FACE && faces.paths[i] && !faces.images[i].pixels) {
            freeText(faces.paths[i]);
            faces.paths[i] = joinText(directory, BOTTOM_FALLBACK_WORD, faceExtension);
            if (faces.paths[i]) faces.images[i] = readTexturePicture(faces.paths[i], lowercased);
        }
        if (!faces.paths[i]) allRead = false;  // out of memory: no path to report
    }
    freeText(lowercased);
    if (!allRead) return false;

    for (int i = 0; i < CUBE_FACES; ++i) {
        if (!faces.images[i].pixels) {
            reportMissingFile(faces.paths[i]);
            allRead = false;
        }
    }
    if (!allRead) return false;

    for (int i = 0; i < CUBE_FACES; ++i)
        if (!fitToSquare(faces.images[i], glCaps.maxCubeMapSize)) return false;

    if (storeNames) {
        replaceText(path, directory);
        replaceText(extension, faceExtension);
    }

    replaceTextureName(textureId, GL_TEXTURE_CUBE_MAP_ARB);
    uploaded = Level0{};
    setWrapModes(GL_TEXTURE_CUBE_MAP_ARB, false);
    setFilters(GL_TEXTURE_CUBE_MAP_ARB, filterMode);
    for (int i = 0; i < CUBE_FACES; ++i) {
        Image& face = faces.images[i];
        TransferFormat format;
        chooseTransferFormat(face, compress, format);
        if (FACES[i].rotated) rotate180(face);
        uploadImage(FACES[i].target, GL_TEXTURE_CUBE_MAP_ARB, face, format, filterMode);
    }
    return true;
}
