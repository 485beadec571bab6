// The Scene's two keys of data/init.txt.
#pragma once

// Reads "renderableTexture" into sphereMapSize and "filterForCubeMap" into
// textureFilter (names matched exactly, case included). A size of 0 becomes
// 128 and a filter outside 0..3 becomes 1, also when the file cannot be read;
// false then.
bool loadRenderSettings(const char* path, int& sphereMapSize, int& textureFilter);
