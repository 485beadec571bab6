// A panorama made into six faces: the faces must be those of the data set's
// face files, in the files' own orientation. Checked three ways: a panorama
// whose colours are its own directions, read back through the skybox's quads
// and through OpenGL's cube-map rule (tests/data/face_lookup); the data set's
// faces turned into a panorama by the tools and back; and the data set's
// surroundings rendered as a panorama by the generator that rendered the
// faces.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "image/image.h"
#include "image/image_readers.h"
#include "tests/data/data_paths.h"
#include "tests/data/face_lookup.h"
#include "texture/panorama_faces.h"
#include "tools/environment.h"
#include "tools/panorama/equirect.h"

namespace {

struct Faces {
    Image face[PANORAMA_FACES];
    ~Faces() {
        for (Image& f : face) releasePixels(f);
    }
};

// An Image of the tool's red-green-blue pixels, top row first, turned to the
// readers' bottom row first.
Image imageOfTopFirst(const std::vector<std::uint8_t>& rgb, int width, int height) {
    Image image;
    image.bytesPerPixel = 3;
    image.width = width;
    image.height = height;
    image.pixels = new std::uint8_t[rgb.size()];
    const size_t row = static_cast<size_t>(width) * 3;
    for (int y = 0; y < height; ++y) std::memcpy(image.pixels + y * row, &rgb[(height - 1 - y) * row], row);
    return image;
}

// The colour of a direction: 0.5 + 0.5 d, scaled to bytes.
void directionColour(Vec3d d, double rgb[3]) {
    rgb[0] = 127.5 + 127.5 * d.x;
    rgb[1] = 127.5 + 127.5 * d.y;
    rgb[2] = 127.5 + 127.5 * d.z;
}

Image directionPanorama(int width) {
    const std::vector<std::uint8_t> rgb = panoramaOfFunction(
        [](Vec3d d) {
            double c[3];
            directionColour(d, c);
            return Colour{c[0] / 255, c[1] / 255, c[2] / 255};
        },
        width, 1);
    return imageOfTopFirst(rgb, width, width / 2);
}

const std::uint8_t* pixel(const Image& image, int column, int row) {
    return image.pixels + (static_cast<size_t>(row) * image.width + column) * image.bytesPerPixel;
}

double rms(const Image& a, const Image& b) {
    double sum = 0;
    const size_t n = static_cast<size_t>(a.width) * a.height * 3;
    for (size_t i = 0; i < n; ++i) {
        const double d = double(a.pixels[i]) - double(b.pixels[i]);
        sum += d * d;
    }
    return std::sqrt(sum / n);
}

Image readDataFace(int k) {
    const std::string path = dataPath(std::string("opengl/") + FACE_WORDS[k] + ".jpg");
    Image face = readJpeg(path.c_str());
    EXPECT_TRUE(face.pixels) << path;
    return face;
}

TEST(PanoramaFaces, EveryDirectionLandsWhereTheSkyboxAndTheCubeMapShowIt) {
    Image panorama = directionPanorama(2048);
    Faces faces;
    ASSERT_TRUE(panoramaToFaces(panorama, 64, faces.face));
    releasePixels(panorama);
    Faces turned;  // as the cube map uploads them
    for (int k = 0; k < PANORAMA_FACES; ++k) {
        ASSERT_EQ(faces.face[k].width, 64);
        ASSERT_EQ(faces.face[k].height, 64);
        turned.face[k] = faces.face[k];
        turned.face[k].pixels = new std::uint8_t[64 * 64 * 3];
        std::memcpy(turned.face[k].pixels, faces.face[k].pixels, 64 * 64 * 3);
        if (CUBE_FACE_TURNED[k]) rotate180(turned.face[k]);
    }
    int checked = 0;
    for (double lat = -80; lat <= 80; lat += 10) {
        for (double lon = -180; lon < 180; lon += 15) {
            const double a = lat * M_PI / 180, b = lon * M_PI / 180;
            const Direction d{std::cos(a) * std::sin(b), std::sin(a), -std::cos(a) * std::cos(b)};
            double want[3];
            directionColour({d.x, d.y, d.z}, want);
            const TexelRef sky = skyboxTexel(d, 64, 64);
            const TexelRef cube = cubeMapTexel(d, 64, 64);
            ASSERT_GE(sky.face, 0);
            const std::uint8_t* seen = pixel(faces.face[sky.face], sky.column, sky.row);
            const std::uint8_t* reflected = pixel(turned.face[cube.face], cube.column, cube.row);
            // One face texel spans up to 90/64 degrees: 0.025 of the range.
            for (int c = 0; c < 3; ++c) {
                EXPECT_NEAR(seen[c], want[c], 6.0) << "skybox, lat " << lat << " lon " << lon << " channel " << c;
                EXPECT_NEAR(reflected[c], want[c], 6.0) << "cube map, lat " << lat << " lon " << lon << " channel " << c;
            }
            ++checked;
        }
    }
    EXPECT_GT(checked, 300);
}

TEST(PanoramaFaces, TheFacesOfThePanoramaOfTheDataSetAreTheDataSetsFaces) {
    FacePicture pictures[6];
    Image data[6];
    for (int k = 0; k < 6; ++k) {
        data[k] = readDataFace(k);
        ASSERT_TRUE(data[k].pixels);
        ASSERT_EQ(data[k].width, PANORAMA_FACE_SIZE) << "the faces made have the shipped faces' side";
        ASSERT_FALSE(data[k].bgr);
        pictures[k].size = data[k].width;
        pictures[k].rgb.assign(data[k].pixels, data[k].pixels + data[k].width * data[k].height * 3);
    }
    const int width = 4 * PANORAMA_FACE_SIZE;
    Image panorama = imageOfTopFirst(panoramaOfFaces(pictures, width), width, width / 2);
    Faces faces;
    ASSERT_TRUE(panoramaToFaces(panorama, PANORAMA_FACE_SIZE, faces.face));
    releasePixels(panorama);
    for (int k = 0; k < 6; ++k) {
        const double error = rms(faces.face[k], data[k]);
        // Two bilinear reads blur the clouds' edges and the sun's glitter on
        // the sea (measured: 0.2 on the top and bottom, up to 4.7 on the
        // back face with the sun).
        EXPECT_LT(error, 6.0) << FACE_WORDS[k];
        releasePixels(data[k]);
    }
}

TEST(PanoramaFaces, TheDataSetsSurroundingsRenderedAsAPanoramaGiveItsFaces) {
    const int width = 4 * PANORAMA_FACE_SIZE;
    Image panorama = imageOfTopFirst(panoramaOfFunction(environmentColour, width, 2), width, width / 2);
    Faces faces;
    ASSERT_TRUE(panoramaToFaces(panorama, PANORAMA_FACE_SIZE, faces.face));
    releasePixels(panorama);
    for (int k = 0; k < 6; ++k) {
        Image data = readDataFace(k);
        ASSERT_TRUE(data.pixels);
        // The faces average 3 x 3 samples a pixel, the panorama 2 x 2: the
        // sun's glitter differs most (measured: up to 7.4 on the back face).
        EXPECT_LT(rms(faces.face[k], data), 9.0) << FACE_WORDS[k];
        releasePixels(data);
    }
}

TEST(PanoramaFaces, ColumnsWrapAroundBehindTheViewer) {
    // One bright column at the left edge of a coarse panorama: the middle of
    // the back face looks straight behind (+Z), where the right edge meets
    // the left. Its two middle columns read across that meeting; clamped
    // instead of wrapped, one of them would stay dark.
    Image panorama;
    panorama.bytesPerPixel = 1;
    panorama.width = 64;
    panorama.height = 32;
    panorama.pixels = new std::uint8_t[64 * 32]();
    for (int y = 0; y < 32; ++y) panorama.pixels[y * 64] = 200;
    Faces faces;
    ASSERT_TRUE(panoramaToFaces(panorama, 64, faces.face));
    releasePixels(panorama);
    const Image& back = faces.face[4];
    ASSERT_EQ(back.bytesPerPixel, 1);
    for (int row = 8; row < 56; ++row) {
        const int left = *pixel(back, 31, row), right = *pixel(back, 32, row);
        EXPECT_GT(left, 40) << row;
        EXPECT_GT(right, 40) << row;
        EXPECT_LT(left, 160) << row;
        EXPECT_LT(right, 160) << row;
        EXPECT_EQ(*pixel(back, 16, row), 0) << row;
    }
    EXPECT_EQ(*pixel(faces.face[5], 32, 32), 0) << "the front face looks away from the column";
}

TEST(PanoramaFaces, KeepsTheChannelsAsTheyCome) {
    struct Case {
        int bytesPerPixel;
        bool bgr;
    } cases[] = {{1, false}, {3, false}, {3, true}, {4, true}};
    for (const Case& c : cases) {
        Image panorama;
        panorama.bytesPerPixel = c.bytesPerPixel;
        panorama.bgr = c.bgr;
        panorama.width = 64;
        panorama.height = 32;
        panorama.pixels = new std::uint8_t[64 * 32 * c.bytesPerPixel];
        for (int i = 0; i < 64 * 32; ++i)
            for (int ch = 0; ch < c.bytesPerPixel; ++ch) panorama.pixels[i * c.bytesPerPixel + ch] = 10 + 60 * ch;
        Faces faces;
        ASSERT_TRUE(panoramaToFaces(panorama, 16, faces.face));
        releasePixels(panorama);
        for (const Image& face : faces.face) {
            EXPECT_EQ(face.bytesPerPixel, c.bytesPerPixel);
            EXPECT_EQ(face.bgr, c.bgr);
            for (int ch = 0; ch < c.bytesPerPixel; ++ch) EXPECT_EQ(pixel(face, 5, 9)[ch], 10 + 60 * ch);
        }
    }
}

TEST(PanoramaFaces, RefusesWhatIsNoPanorama) {
    struct Case {
        int width, height;
        bool pixels;
    } cases[] = {{64, 64, true}, {65, 32, true}, {64, 33, true}, {64, 32, false}, {0, 0, false}};
    for (const Case& c : cases) {
        Image picture;
        picture.bytesPerPixel = 3;
        picture.width = c.width;
        picture.height = c.height;
        if (c.pixels) picture.pixels = new std::uint8_t[c.width * c.height * 3]();
        Faces faces;
        EXPECT_FALSE(panoramaToFaces(picture, 16, faces.face)) << c.width << " x " << c.height;
        for (const Image& face : faces.face) EXPECT_EQ(face.pixels, nullptr);
        releasePixels(picture);
    }
    EXPECT_TRUE(isPanoramaShape(4096, 2048));
    EXPECT_FALSE(isPanoramaShape(4096, 2047));
    EXPECT_FALSE(isPanoramaShape(0, 0));
}

TEST(PanoramaFaces, FaceOfDirectionUndoesFaceDirection) {
    for (int k = 0; k < PANORAMA_FACES; ++k) {
        for (float s = 0.05f; s < 1; s += 0.1f) {
            for (float t = 0.05f; t < 1; t += 0.1f) {
                float d[3], s2, t2;
                faceDirection(k, s, t, d);
                ASSERT_EQ(faceOfDirection(d, s2, t2), k);
                EXPECT_NEAR(s2, s, 1e-5);
                EXPECT_NEAR(t2, t, 1e-5);
            }
        }
    }
}

}  // namespace
