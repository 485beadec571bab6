// The skybox's faces and the environment cube map, from the person's own
// surroundings (state/own_pictures.h: a panorama, or six face pictures) or
// else from the data folder's six face files. A panorama is made into faces
// of the shipped faces' side (texture/panorama_faces.h); both the skybox and
// the cube map get them, each fitted to the driver's limits as the files
// would be. A picture that cannot be read is reported as a missing file.
#pragma once

#include "texture/skybox_faces.h"
#include "texture/texture.h"

void loadSurroundings(Texture skyboxFaces[SKYBOX_FACES], Texture& cubeMap, int cubeMapFilter);

// True when the person's own six faces are all set.
bool ownFacesChosen();
