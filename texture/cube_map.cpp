// The environment cube map built from six face files.
#include "texture/texture.h"

#include <cstdint>

#include "image/image_readers.h"
#include "platform/gl/gl_capabilities.h"
#include "texture/image_fitting.h"
#include "texture/missing_file.h"
#include "texture/owned_text.h"
#include "texture/picture_prefetch.h"
#include "texture/side_by_side.h"
#include "texture/texture_upload.h"

namespace {

// A row of the face table. `word` is the middle of a file name and brings its own dot: directory
// "sky/", word "right." and extension "jpg" join to "sky/right.jpg".
struct CubeFace {
    const char* word;
    GLenum target;
    bool rotated;  // turned by 180 degrees before the upload
};

constexpr int CUBE_FACES = 6;
// Index of the "bottom." row in FACES, the one face with a second file name; it has to move with
// that row if the table is reordered.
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

// What a face needs before its upload, made without GL: the picture fitted,
// its transfer format chosen, turned where the face table says so, and its
// lower levels where the filter reads them (null: the upload makes them).
struct PreparedFace {
    TransferFormat format;
    std::uint8_t* chain = nullptr;
    bool fitted = false;
};

// The working pictures, their paths and preparations; whatever is left is
// freed on return.
struct FaceSet {
    Image images[CUBE_FACES];
    ReadAheadLevels levels[CUBE_FACES];
    char* paths[CUBE_FACES] = {};
    PreparedFace prepared[CUBE_FACES];
    ~FaceSet() {
        for (int i = 0; i < CUBE_FACES; ++i) {
            releasePixels(images[i]);
            releaseLevels(levels[i]);
            freeText(paths[i]);
            delete[] prepared[i].chain;
        }
    }
};

// The read-ahead's levels are those of the picture before it is turned; they
// are turned with it.
void prepareFace(Image& face, ReadAheadLevels& levels, bool rotated, int maxSize, bool compress, bool mipmapped,
                 PreparedFace& out) {
    out.fitted = fitToSquare(face, maxSize);
    if (!out.fitted) return releaseLevels(levels);
    chooseTransferFormat(face, compress, out.format);
    // Taken before the turn, while the face still stands the way the read-ahead's levels do.
    std::uint8_t* readAhead = mipmapped ? takeLevelsFor(levels, face) : nullptr;
    releaseLevels(levels);
    if (rotated) {
        rotate180(face);
        rotateLevels180(readAhead, face.width, face.height, face.bytesPerPixel);
    }
    // makeMipChain reads the face after its turn, so its levels need no turning of their own.
    // FaceSet frees the chain with delete[].
    if (mipmapped) out.chain = readAhead ? readAhead : makeMipChain(face);
}

// Shared by the six jobs, which only read it; each writes to the image, levels and preparation of
// its own index, so they need no lock between them.
struct FacePreparation {
    FaceSet* faces;
    int maxSize;
    bool compress;
    bool mipmapped;
};

void prepareFaceJob(int i, void* context) {
    FacePreparation& p = *static_cast<FacePreparation*>(context);
    prepareFace(p.faces->images[i], p.faces->levels[i], FACES[i].rotated, p.maxSize, p.compress, p.mipmapped,
                p.faces->prepared[i]);
}

bool prepareFaces(FaceSet& faces, int filterMode, bool compress) {
    FacePreparation preparation{&faces, glCaps.maxCubeMapSize, compress, isMipmappedMode(filterMode)};
    // `preparation` lives on this stack frame and the results are read straight afterwards, so all
    // jobs must have ended when this call returns.
    runSideBySide(CUBE_FACES, prepareFaceJob, &preparation);
    for (const PreparedFace& face : faces.prepared)
        if (!face.fitted) return false;
    return true;
}

// The prepared faces as the texture's new cube map, under a fresh name.
void uploadFaces(GLuint& textureId, const FaceSet& faces, int filterMode) {
    // Both loaders come here after their last check that can fail, so a failed load leaves the old
    // texture in place.
    replaceTextureName(textureId, GL_TEXTURE_CUBE_MAP_ARB);
    setWrapModes(GL_TEXTURE_CUBE_MAP_ARB, false);
    setFilters(GL_TEXTURE_CUBE_MAP_ARB, filterMode);
    for (int i = 0; i < CUBE_FACES; ++i)
        uploadPrepared(FACES[i].target, GL_TEXTURE_CUBE_MAP_ARB, faces.images[i], faces.prepared[i].format,
                       filterMode, faces.prepared[i].chain);
}

void lowercaseAscii(char* text) {
    for (; *text; ++text)
        if (*text >= 'A' && *text <= 'Z') *text = static_cast<char>(*text - 'A' + 'a');
}

}  // namespace

// Reads and prepares all six faces before it changes the texture or the stored names. A null
// directory means a reload from the stored path and extension. The directory is joined as it is,
// so it has to end with its separator.
bool Texture::loadCubeMap(const char* directory, const char* faceExtension, int filterMode,
                          bool compress) {
    if (!glCaps.hasCubeMap) return false;
    bool storeNames = directory != nullptr;
    if (!directory) {
        directory = path;
        faceExtension = extension;
    }
    if (!directory || !faceExtension) return false;

    // The path keeps the extension as the caller spelled it, since file names may be
    // case-sensitive; the reader gets the lowercased copy beside it.
    char* lowercased = copyText(faceExtension);
    if (!lowercased) return false;
    lowercaseAscii(lowercased);

    FaceSet faces;
    bool allRead = true;
    for (int i = 0; i < CUBE_FACES; ++i) {
        faces.paths[i] = joinText(directory, FACES[i].word, faceExtension);
        if (faces.paths[i]) faces.images[i] = readTexturePicture(faces.paths[i], lowercased, &faces.levels[i]);
        // The first path is freed before its slot is reused. When both files are missing, the
        // "down." path is the one reported.
        if (i == BOTTOM_FACE && faces.paths[i] && !faces.images[i].pixels) {
            freeText(faces.paths[i]);
            faces.paths[i] = joinText(directory, BOTTOM_FALLBACK_WORD, faceExtension);
            if (faces.paths[i]) faces.images[i] = readTexturePicture(faces.paths[i], lowercased, &faces.levels[i]);
        }
        if (!faces.paths[i]) allRead = false;  // out of memory: no path to report
    }
    freeText(lowercased);
    if (!allRead) return false;

    // Goes through all faces instead of stopping at the first gap, so the user gets a report for
    // each missing file.
    for (int i = 0; i < CUBE_FACES; ++i) {
        if (!faces.images[i].pixels) {
            reportMissingFile(faces.paths[i]);
            allRead = false;
        }
    }
    if (!allRead) return false;

    if (!prepareFaces(faces, filterMode, compress)) return false;

    if (storeNames) {
        replaceText(path, directory);
        replaceText(extension, faceExtension);
    }

    uploadFaces(textureId, faces, filterMode);
    uploaded = Level0{};
    return true;
}

// Takes over the six pictures, given in the order of FACES: the caller's pixel pointers become
// null even when the load fails, and FaceSet frees what they pointed to. The stored path and
// extension stay as they were.
bool Texture::loadCubeMapPictures(Image pictures[6], int filterMode, bool compress) {
    FaceSet faces;
    bool allThere = true;
    for (int i = 0; i < CUBE_FACES; ++i) {
        faces.images[i] = pictures[i];
        pictures[i].pixels = nullptr;
        if (!faces.images[i].pixels) allThere = false;
    }
    if (!glCaps.hasCubeMap || !allThere) return false;
    if (!prepareFaces(faces, filterMode, compress)) return false;

    uploadFaces(textureId, faces, filterMode);
    uploaded = Level0{};
    return true;
}
