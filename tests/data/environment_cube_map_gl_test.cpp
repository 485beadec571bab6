// The environment as Mesa's cube-map sampling sees it: the face pictures,
// turned as the program turns them, uploaded as a cube map and looked up by
// the driver with nearest filtering. For every direction the driver must
// return the texel that the skybox quad shows in that direction.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "image/image.h"
#include "image/image_readers.h"
#include "platform/gl/gl_api.h"
#include "tests/data/data_paths.h"
#include "tests/data/face_lookup.h"
#include "tests/support/offscreen_gl.h"

namespace {

constexpr int GRID = 96;  // one point per pixel: GRID x GRID directions per draw

typedef void(EMBM_GLAPI* TexCoord3fFn)(GLfloat, GLfloat, GLfloat);

// The vector must not be zero, as the length is a divisor. The face directions below always have
// one component of 1 or -1.
Direction unit(double x, double y, double z) {
    double l = std::sqrt(x * x + y * y + z * z);
    return {x / l, y / l, z / l};
}

// Clear of texel borders and of the cube's edges, where the driver's single
// precision could fairly round the other way.
bool clearOfBorders(const TexelRef& ref, int size, Direction d) {
    // The fraction is the position inside the texel: 0.5 is its centre, and s * size = 10.01 gives
    // 0.01 and is refused.
    double fs = ref.s * size - std::floor(ref.s * size);
    double ft = ref.t * size - std::floor(ref.t * size);
    double a[3] = {std::fabs(d.x), std::fabs(d.y), std::fabs(d.z)};
    double major = std::max(a[0], std::max(a[1], a[2]));
    // Counts the components that share the greatest size. On a cube edge, as with (0.707, 0.707,
    // 0), the count is 2 and the face is ambiguous, so only a count of 1 passes.
    int atMajor = (a[0] > major - 1e-4) + (a[1] > major - 1e-4) + (a[2] > major - 1e-4);
    return fs > 0.02 && fs < 0.98 && ft > 0.02 && ft < 0.98 && atMajor == 1;
}

}  // namespace

TEST(EnvironmentCubeMap, MesaLooksUpWhatTheSkyboxShows) {
    OffscreenGL gl(GRID, GRID);
    REQUIRE_GL(gl);
    auto texCoord3f = reinterpret_cast<TexCoord3fFn>(OffscreenGL::procAddress("glTexCoord3f"));
    ASSERT_NE(texCoord3f, nullptr);

    // Keeps the pictures unturned for the comparison at the end, so they are released only after
    // it.
    Image skybox[6];
    int size = 0;
    GLuint cubeMap = 0;
    glGenTextures(1, &cubeMap);
    glBindTexture(GL_TEXTURE_CUBE_MAP_ARB, cubeMap);
    // Rows of three-byte pixels are tightly packed and need not be a multiple of four bytes long,
    // which is what GL assumes by default.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (int k = 0; k < 6; ++k) {
        std::string path = dataPath(std::string("opengl/") + FACE_WORDS[k] + ".jpg");
        skybox[k] = readJpeg(path.c_str());
        ASSERT_NE(skybox[k].pixels, nullptr) << path;
        ASSERT_EQ(skybox[k].bytesPerPixel, 3);
        // One size serves all six faces from here on, both as width and height, so the pictures
        // must be square and equally large.
        size = skybox[k].width;
        // Read a second time because rotate180 changes the picture in place, and the first copy
        // has to stay as the skybox shows it.
        Image turned = readJpeg(path.c_str());
        if (CUBE_FACE_TURNED[k]) rotate180(turned);
        // Face k goes to the k-th target after positive X, so FACE_WORDS and CUBE_FACE_TURNED must
        // follow GL's order of faces.
        glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X_ARB + k, 0, GL_RGB8, turned.width, turned.height, 0,
                     GL_RGB, GL_UNSIGNED_BYTE, turned.pixels);
        releasePixels(turned);
    }
    // Only level 0 is uploaded, and the default minifying filter expects mipmaps; without this
    // line the texture would be incomplete.
    glTexParameteri(GL_TEXTURE_CUBE_MAP_ARB, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_CUBE_MAP_ARB, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_CUBE_MAP_ARB, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_CUBE_MAP_ARB, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glEnable(GL_TEXTURE_CUBE_MAP_ARB);
    glDisable(GL_DEPTH_TEST);
    // White leaves the texel unchanged under the default modulate environment, so the pixel read
    // back is the texel itself.
    glColor4f(1, 1, 1, 1);
    glViewport(0, 0, GRID, GRID);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, GRID, 0, GRID, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();

    // Directions: random ones, and the centres of a spread of texels on
    // every face, all clear of texel borders.
    std::vector<Direction> directions;
    // The fixed seed gives the same directions on each run, so a mismatch can be reproduced.
    std::mt19937 random(77u);
    // Three normally distributed components give directions spread evenly over the sphere, with no
    // crowding towards the cube's corners.
    std::normal_distribution<double> normal;
    // Three quarters of the 9216 points, 6912. The face loops add 2 * 3 * 24 * 16 = 2304, which
    // fills the grid exactly.
    while (directions.size() < static_cast<size_t>(GRID * GRID) * 3 / 4) {
        Direction d = unit(normal(random), normal(random), normal(random));
        if (clearOfBorders(skyboxTexel(d, size, size), size, d)) directions.push_back(d);
    }
    for (int axis = 0; axis < 3; ++axis) {
        for (int sign = -1; sign <= 1; sign += 2) {
            for (int i = 0; i < 24; ++i) {
                for (int j = 0; j < 16; ++j) {
                    // Texel n has its centre at (2n + 1) / size - 1 on a face that runs from -1 to
                    // 1. The indices reach 23 * 21 + 3 = 486 and 15 * 31 + 7 = 472, so the
                    // pictures must be more than 486 texels wide.
                    double a = (2.0 * (i * 21 + 3) + 1) / size - 1, b = (2.0 * (j * 31 + 7) + 1) / size - 1;
                    double v[3];
                    v[axis] = sign;
                    // The other two axes follow in a cycle: for axis 1, a goes to z and b to x.
                    v[(axis + 1) % 3] = a;
                    v[(axis + 2) % 3] = b;
                    directions.push_back(unit(v[0], v[1], v[2]));
                }
            }
        }
    }
    // A point beyond the grid would fall outside the viewport and have no pixel to compare.
    ASSERT_LE(directions.size(), static_cast<size_t>(GRID * GRID));

    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    glBegin(GL_POINTS);
    for (size_t i = 0; i < directions.size(); ++i) {
        const Direction& d = directions[i];
        texCoord3f(static_cast<GLfloat>(d.x), static_cast<GLfloat>(d.y), static_cast<GLfloat>(d.z));
        // The half puts the point on the pixel's centre. Direction 100 lands at (4.5, 1.5), which
        // is column 4 of row 1.
        glVertex2f(static_cast<GLfloat>(i % GRID) + 0.5f, static_cast<GLfloat>(i / GRID) + 0.5f);
    }
    glEnd();
    std::vector<std::uint8_t> pixels = gl.readRGBA();

    int mismatches = 0;
    for (size_t i = 0; i < directions.size(); ++i) {
        const Direction& d = directions[i];
        // The same lookup that filtered the random directions now names the expected texel, in the
        // pictures that were never turned.
        TexelRef sky = skyboxTexel(d, size, size);
        const std::uint8_t* want =
            skybox[sky.face].pixels + (static_cast<size_t>(sky.row) * size + sky.column) * 3;
        // Pixel i belongs to direction i only if the rows are read back from the bottom up, as the
        // projection places them.
        const std::uint8_t* got = &pixels[i * 4];
        // The counter goes up for every mismatch, but only the first five are described, so a
        // wrongly turned face does not flood the output.
        if (std::memcmp(want, got, 3) != 0 && ++mismatches <= 5)
            ADD_FAILURE() << FACE_WORDS[sky.face] << " (" << d.x << ", " << d.y << ", " << d.z
                          << "): skybox texel (" << sky.column << ", " << sky.row << ") = "
                          << int(want[0]) << "," << int(want[1]) << "," << int(want[2])
                          << ", cube map gives " << int(got[0]) << "," << int(got[1]) << ","
                          << int(got[2]);
    }
    EXPECT_EQ(mismatches, 0) << "of " << directions.size() << " directions";
    glDeleteTextures(1, &cubeMap);
    for (Image& image : skybox) releasePixels(image);
}
