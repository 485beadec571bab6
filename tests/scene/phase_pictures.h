// Helpers for comparing the pictures a user saves (F11, F12) between ways of
// driving GL: taking them from a whole Scene, reading and writing PNG through
// ImageMagick, and the comparison within a level or two.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/scene/scene_fixture.h"

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;  // bottom row first, no padding
};

// A Scene test that takes the F11 and F12 pictures of one phase.
class PictureSceneTest : public SceneTest {
protected:
    // Sets the phase, presses F11 and F12 for one frame and reads the two
    // files back (then removes them). False when a file is missing.
    bool takePhasePictures(const ScratchDirectory& dir, int phase, Picture& sphereMap, Picture& picture);
};

// PNG through ImageMagick's convert; false when it fails.
bool writePng(const Picture& picture, const std::string& path);
bool readPng(const std::string& path, Picture& picture);
// tests/scene/pictures/<name>; an empty Picture when it cannot be read.
Picture referencePicture(const std::string& name);

// Same size, and every channel within two levels but for a few stray pixels
// (at most one in ten thousand, none off by more than 16).
void expectSamePicture(const Picture& actual, const Picture& expected, const std::string& what);
