// The skybox's faces and the cube map from six pictures made beforehand (a
// panorama's faces): fitted to the driver's limits as faces read from files
// are, the cube map's side faces turned, an empty picture refused without a
// message and the previous textures kept.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/double/win32_double.h"
#include "state/load_failed.h"
#include "tests/texture/gl_fixture.h"
#include "texture/skybox_faces.h"
#include "texture/texture.h"

namespace {

constexpr GLenum TARGETS[6] = {GL_TEXTURE_CUBE_MAP_POSITIVE_X_ARB, GL_TEXTURE_CUBE_MAP_NEGATIVE_X_ARB,
                               GL_TEXTURE_CUBE_MAP_POSITIVE_Y_ARB, GL_TEXTURE_CUBE_MAP_NEGATIVE_Y_ARB,
                               GL_TEXTURE_CUBE_MAP_POSITIVE_Z_ARB, GL_TEXTURE_CUBE_MAP_NEGATIVE_Z_ARB};
// Indexed like TARGETS: the four side faces (X and Z) are turned by 180 degrees, the two Y faces
// are not.
constexpr bool TURNED[6] = {true, true, false, false, true, true};
const char* const NAMES[6] = {"pano.jpg", "pano.jpg", "pano.jpg", "pano.jpg", "pano.jpg", "pano.jpg"};

// The pixels come from new[] and belong to the caller until a loader takes them or releasePixels
// frees them.
Image face(int side, int seed) {
    Image image;
    image.bytesPerPixel = 3;
    image.width = image.height = side;
    image.pixels = new std::uint8_t[static_cast<size_t>(side) * side * 3];
    // The sum is cut to a byte. The seed shifts a face by 40 (byte 0 of face 3 is 120), so swapped
    // faces show, and i / 61 keeps the pattern from repeating every 256 bytes, so a missing turn
    // shows too.
    for (int i = 0; i < side * side * 3; ++i) image.pixels[i] = static_cast<std::uint8_t>(i * 7 + seed * 40 + i / 61);
    return image;
}

std::vector<std::uint8_t> bytesOf(const Image& image) {
    return std::vector<std::uint8_t>(image.pixels, image.pixels + image.width * image.height * 3);
}

class FacePictures : public MesaTextureTest {};

TEST_F(FacePictures, CubeMapTakesThePicturesTurnedAndFitted) {
    // A limit of 0 leaves Mesa's own limit in force, so the 64-pixel faces go up at full size;
    // otherwise a 512-pixel face must come down to the limit.
    struct Case {
        int side, limit, uploaded;
    } cases[] = {{64, 0, 64}, {512, 256, 256}, {512, 128, 128}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.side << " limit " << c.limit);
        if (c.limit) discoverWithLimit(GL_MAX_CUBE_MAP_TEXTURE_SIZE_ARB, c.limit);
        Image pictures[6], expected[6];
        for (int i = 0; i < 6; ++i) {
            pictures[i] = face(c.side, i);
            // A second copy with the same seed, because the loader takes the pixels of the first
            // and leaves nothing to compare with.
            expected[i] = face(c.side, i);
            if (TURNED[i]) rotate180(expected[i]);
        }
        Texture cube;
        ASSERT_TRUE(cube.loadCubeMapPictures(pictures, 1, false));
        for (const Image& picture : pictures) EXPECT_EQ(picture.pixels, nullptr) << "taken over";
        glBindTexture(GL_TEXTURE_CUBE_MAP_ARB, cube.textureId);
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(levelParameter(TARGETS[i], 0, GL_TEXTURE_WIDTH), c.uploaded);
            // Only unscaled faces are compared byte by byte: the expected picture is turned but
            // never shrunk.
            if (c.limit == 0) {
                EXPECT_EQ(textureBytes(TARGETS[i], 0, GL_RGB, 3), bytesOf(expected[i])) << "face " << i;
            }
            releasePixels(expected[i]);
        }
        // The next case must start from Mesa's answers and not from this limit.
        glCaps = mesaCaps;
    }
}

TEST_F(FacePictures, SkyboxTakesThePicturesAsTheyAreAndFitsThem) {
    // 256-pixel faces against a limit of 128 force a halving of each side.
    discoverWithLimit(GL_MAX_TEXTURE_SIZE, 128);
    Image pictures[6];
    for (int i = 0; i < 6; ++i) pictures[i] = face(256, i);
    Texture faces[SKYBOX_FACES];
    ASSERT_TRUE(loadSkyboxFacePictures(pictures, NAMES, faces, false, 1, false));
    for (int i = 0; i < 6; ++i) {
        glBindTexture(GL_TEXTURE_2D, faces[i].textureId);
        EXPECT_EQ(levelParameter(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH), 128);
        EXPECT_STREQ(faces[i].path, "pano.jpg");
        EXPECT_EQ(faces[i].image.pixels, nullptr) << "freed once uploaded";
    }
    glCaps = mesaCaps;
}

TEST_F(FacePictures, AnEmptyPictureKeepsThePreviousTexturesAndSaysNothing) {
    Image first[6];
    for (int i = 0; i < 6; ++i) first[i] = face(32, i);
    Texture cube;
    ASSERT_TRUE(cube.loadCubeMapPictures(first, 1, false));
    const GLuint name = cube.textureId;
    Image second[6];
    // Face 3 stays a default Image without pixels. The seeds from 10 up make the other five differ
    // from the first set.
    for (int i = 0; i < 6; ++i)
        if (i != 3) second[i] = face(32, 10 + i);
    EXPECT_FALSE(cube.loadCubeMapPictures(second, 1, false));
    // The cube map is one texture, so a single empty face refuses the whole set and the old name
    // stays.
    EXPECT_EQ(cube.textureId, name);
    for (const Image& picture : second) EXPECT_EQ(picture.pixels, nullptr) << "freed all the same";

    Image sky[6];
    // Here the last face is the empty one, after five good ones.
    for (int i = 0; i < 6; ++i)
        if (i != 5) sky[i] = face(32, i);
    Texture faces[SKYBOX_FACES];
    EXPECT_FALSE(loadSkyboxFacePictures(sky, NAMES, faces, false, 1, false));
    // Each skybox face has a texture of its own, so the result is false although the good faces
    // are uploaded; only face 5 keeps the name 0.
    EXPECT_NE(faces[0].textureId, 0u) << "the others are loaded";
    EXPECT_EQ(faces[5].textureId, 0u);
    EXPECT_FALSE(loadFailed);
    EXPECT_TRUE(win32double::callsNamed("MessageBox").empty());
}

}  // namespace
