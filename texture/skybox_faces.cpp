#include "texture/skybox_faces.h"

#include <cstdio>

#include "texture/owned_text.h"

namespace {

const char* const FACE_WORDS[SKYBOX_FACES] = {"right.", "left.", "top.", "bottom.", "back.", "front."};
constexpr int BOTTOM_FACE = 3;
const char* const BOTTOM_FALLBACK_WORD = "down.";

bool canOpen(const char* file) {
    std::FILE* stream = std::fopen(file, "rb");
    if (!stream) return false;
    std::fclose(stream);
    return true;
}

}  // namespace

bool loadSkyboxFaces(const char* directory, const char* extension, Texture faces[SKYBOX_FACES],
                     bool repeat, int filterMode, bool compress) {
    bool allLoaded = true;
    for (int i = 0; i < SKYBOX_FACES; ++i) {
        char* file = joinText(directory, FACE_WORDS[i], extension);
        // Only a "bottom." file that cannot be opened makes way for "down.";
        // one that opens is used (and reported) even if it cannot be read.
        if (i == BOTTOM_FACE && file && !canOpen(file)) {
            freeText(file);
            file = joinText(directory, BOTTOM_FALLBACK_WORD, extension);
        }
        if (!file || !faces[i].loadFromFile(file, repeat, filterMode, compress)) allLoaded = false;
        freeText(file);
    }
    return allLoaded;
}
