// Bringing pictures into sizes the driver accepts. Every step replaces the
// Image by a new one and frees the old pixels; a step that runs out of memory
// leaves the Image without pixels and the fitting gives false.
#pragma once

#include "image/image.h"

// Frees the Image's pixels and keeps `result` in its place; false when the
// result is empty.
bool takeResult(Image& image, Image result);

// Power-of-two sides, each rounded up on its own, then halved until both
// sides are within maxSize (both sides together while both are too large,
// then each side alone).
bool fitToPowerOfTwo(Image& image, int maxSize);

// A power-of-two square (the larger rounded-up side), halved on both sides
// while wider than maxSize.
bool fitToSquare(Image& image, int maxSize);
