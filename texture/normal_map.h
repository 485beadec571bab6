// The bump texture's computation: a grey height map becomes an RGB picture
// whose red and green hold the normal's horizontal and vertical components
// and whose blue holds the rest, each mapped from -1..1 to 0..255.
#pragma once

#include "image/image.h"

// Channel 0 of pixel (x, y): columns wrap around, rows are clamped to the
// first and last row.
int heightAt(const Image& image, int x, int y);

// Fills `normalMap` with a new red-first picture of the height map's size
// (channel 0 of `heightMap` is the height). Sobel slopes multiplied by
// `scale`, normalised, truncated to bytes. `channels` 3 gives red, green,
// blue; 4 adds an alpha of 255, the layout drivers take into a texture
// without converting. False when the block cannot be allocated (or the
// height map is empty); `normalMap` is then left empty.
bool computeNormalMap(const Image& heightMap, float scale, Image& normalMap, int channels = 3);
