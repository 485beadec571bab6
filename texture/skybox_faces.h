// The six 2D textures of the skybox, from the same face files as the cube
// map: directory + "right." / "left." / "top." / "bottom." (or "down.") /
// "back." / "front." + extension, in that order.
#pragma once

#include "texture/texture.h"

constexpr int SKYBOX_FACES = 6;

// Loads every face (a missing face is reported and does not stop the others);
// true when all six loaded.
bool loadSkyboxFaces(const char* directory, const char* extension, Texture faces[SKYBOX_FACES],
                     bool repeat, int filterMode, bool compress);

// The same from six pictures made beforehand (in the face files' orientation),
// which it takes over and frees; face i remembers names[i] as its file. An
// empty picture leaves its face as it was and makes the result false; nothing
// is reported.
bool loadSkyboxFacePictures(Image pictures[SKYBOX_FACES], const char* const names[SKYBOX_FACES],
                            Texture faces[SKYBOX_FACES], bool repeat, int filterMode, bool compress);
