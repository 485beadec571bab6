// The six environment pictures must show one world: the skybox (faces drawn
// as 2D textures, unrotated) and the cube map (the same files, four of them
// turned by 180 degrees) must give every view direction the same texel, and
// neighbouring faces must continue each other across their shared edges.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "image/image.h"
#include "image/image_readers.h"
#include "tests/data/data_paths.h"
#include "tests/data/face_lookup.h"

namespace {

struct FaceImages {
    Image skybox[6];  // as decoded
    Image cube[6];    // as uploaded into the cube map
    bool ok = false;
};

Image copyOf(const Image& source) {
    Image copy = source;
    size_t bytes = static_cast<size_t>(source.width) * source.height * source.bytesPerPixel;
    copy.pixels = new std::uint8_t[bytes];
    std::memcpy(copy.pixels, source.pixels, bytes);
    return copy;
}

FaceImages& faces() {
    static FaceImages set = [] {
        FaceImages f;
        f.ok = true;
        for (int k = 0; k < 6; ++k) {
            std::string path = dataPath(std::string("opengl/") + FACE_WORDS[k] + ".jpg");
            f.skybox[k] = readJpeg(path.c_str());
            if (!f.skybox[k].pixels) {
                ADD_FAILURE() << "cannot read " << path;
                f.ok = false;
                continue;
            }
            f.cube[k] = copyOf(f.skybox[k]);
            if (CUBE_FACE_TURNED[k]) rotate180(f.cube[k]);
        }
        return f;
    }();
    return set;
}

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
};

Rgb texel(const Image& image, int column, int row) {
    const std::uint8_t* p =
        image.pixels + (static_cast<size_t>(row) * image.width + column) * image.bytesPerPixel;
    return {p[0], p[1], p[2]};
}

int difference(Rgb a, Rgb b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

Direction unit(double x, double y, double z) {
    double l = std::sqrt(x * x + y * y + z * z);
    return {x / l, y / l, z / l};
}

// Random directions, directions through texel centres of every face, and
// directions a hair's breadth from every cube edge and corner. None lies
// exactly on a border between texels.
std::vector<Direction> testDirections(int size) {
    std::vector<Direction> out;
    std::mt19937 random(20240601u);
    std::normal_distribution<double> normal;
    for (int i = 0; i < 6000; ++i) {
        double x = normal(random), y = normal(random), z = normal(random);
        if (x * x + y * y + z * z > 1e-9) out.push_back(unit(x, y, z));
    }
    // Texel centres: on the face x = +1 of some axis permutation and sign.
    for (int axis = 0; axis < 3; ++axis) {
        for (int sign = -1; sign <= 1; sign += 2) {
            for (int j = 0; j < size; j += 37) {
                for (int i = 0; i < size; i += 41) {
                    double a = (2.0 * i + 1) / size - 1, b = (2.0 * j + 1) / size - 1;
                    double v[3];
                    v[axis] = sign;
                    v[(axis + 1) % 3] = a;
                    v[(axis + 2) % 3] = b;
                    out.push_back(unit(v[0], v[1], v[2]));
                }
            }
        }
    }
    // Edges: two coordinates at +-1, the third running along the edge; each
    // point nudged toward either of the two faces that meet there.
    const double nudges[] = {1e-3, 1e-7};
    for (int free = 0; free < 3; ++free) {
        for (int sa = -1; sa <= 1; sa += 2) {
            for (int sb = -1; sb <= 1; sb += 2) {
                // Off the texel borders, where the two lookups may fairly
                // pick neighbouring texels.
                for (int step = 0; step < 64; ++step) {
                    double along = -1 + 2.0 * (step + 0.3) / 64;
                    for (double e : nudges) {
                        for (int shrink = 0; shrink < 2; ++shrink) {
                            double v[3];
                            v[free] = along * (1 - 2 * e);
                            v[(free + 1) % 3] = sa * (shrink == 0 ? 1 - e : 1);
                            v[(free + 2) % 3] = sb * (shrink == 1 ? 1 - e : 1);
                            out.push_back(unit(v[0], v[1], v[2]));
                        }
                    }
                }
            }
        }
    }
    // Corners: each of the three faces that meet there in turn.
    for (int corner = 0; corner < 8; ++corner) {
        double c[3] = {corner & 1 ? 1.0 : -1.0, corner & 2 ? 1.0 : -1.0, corner & 4 ? 1.0 : -1.0};
        for (int major = 0; major < 3; ++major) {
            for (double e : nudges) {
                double v[3];
                for (int a = 0; a < 3; ++a) v[a] = a == major ? c[a] : c[a] * (1 - e);
                out.push_back(unit(v[0], v[1], v[2]));
            }
        }
    }
    return out;
}

}  // namespace

TEST(EnvironmentFaces, AreSquareAndShareOneSize) {
    FaceImages& f = faces();
    ASSERT_TRUE(f.ok);
    for (int k = 0; k < 6; ++k) {
        SCOPED_TRACE(FACE_WORDS[k]);
        EXPECT_EQ(f.skybox[k].bytesPerPixel, 3);
        EXPECT_EQ(f.skybox[k].width, f.skybox[k].height);
        EXPECT_EQ(f.skybox[k].width, f.skybox[0].width);
        // Uploaded unchanged: no resampling for the cube map or the skybox.
        EXPECT_TRUE(isPowerOfTwo(f.skybox[k].width));
    }
}

TEST(EnvironmentFaces, SkyboxAndCubeMapShowTheSameTexelInEveryDirection) {
    FaceImages& f = faces();
    ASSERT_TRUE(f.ok);
    const int size = f.skybox[0].width;
    std::vector<Direction> directions = testDirections(size);
    int checked = 0, mismatches = 0;
    int perFaceChecked[6] = {}, perFaceWithoutTurn[6] = {};
    for (const Direction& d : directions) {
        TexelRef sky = skyboxTexel(d, size, size);
        TexelRef cube = cubeMapTexel(d, size, size);
        ASSERT_GE(sky.face, 0) << "the skybox leaves a hole at " << d.x << "," << d.y << "," << d.z;
        ASSERT_EQ(sky.face, cube.face) << "direction " << d.x << "," << d.y << "," << d.z;
        Rgb seen = texel(f.skybox[sky.face], sky.column, sky.row);
        Rgb reflected = texel(f.cube[cube.face], cube.column, cube.row);
        ++checked;
        if (!(seen == reflected)) {
            if (++mismatches <= 5)
                ADD_FAILURE() << FACE_WORDS[sky.face] << " direction (" << d.x << ", " << d.y << ", "
                              << d.z << "): skybox texel (" << sky.column << ", " << sky.row
                              << ") vs cube-map texel (" << cube.column << ", " << cube.row << ")";
        }
        // The same lookup on a face that was not turned: shows that the
        // comparison notices a missing turn, i.e. the pictures are not
        // symmetric under it.
        ++perFaceChecked[cube.face];
        if (CUBE_FACE_TURNED[cube.face] &&
            difference(seen, texel(f.skybox[cube.face], cube.column, cube.row)) > 12)
            ++perFaceWithoutTurn[cube.face];
    }
    EXPECT_EQ(mismatches, 0) << "of " << checked << " directions";
    for (int k = 0; k < 6; ++k) {
        if (!CUBE_FACE_TURNED[k]) continue;
        EXPECT_GT(perFaceWithoutTurn[k] * 2, perFaceChecked[k])
            << FACE_WORDS[k] << ": without its turn most directions would show another colour";
    }
}

// Across every edge of the box the two faces must continue each other: the
// colours of the two texels that touch across the edge differ no more than
// neighbouring texels inside a face do.
TEST(EnvironmentFaces, NeighbouringFacesContinueAcrossEveryEdge) {
    FaceImages& f = faces();
    ASSERT_TRUE(f.ok);
    const int size = f.skybox[0].width;
    const double texelWidth = 2.0 / size;  // on the box of half size 1
    auto colourAt = [&](const double v[3]) {
        TexelRef ref = skyboxTexel(unit(v[0], v[1], v[2]), size, size);
        return texel(f.skybox[ref.face], ref.column, ref.row);
    };
    int edgesWithDetail = 0;
    for (int free = 0; free < 3; ++free) {
        for (int sa = -1; sa <= 1; sa += 2) {
            for (int sb = -1; sb <= 1; sb += 2) {
                double across = 0, inside = 0, mismatched = 0;
                int samples = 0;
                for (int step = 0; step < size; ++step) {
                    double along = -1 + (step + 0.5) * texelWidth;
                    // Texel centres half a texel from the edge on either
                    // face, and the next texel inward on the first face.
                    double onA[3], onB[3], innerA[3];
                    for (double* v : {onA, onB, innerA}) {
                        v[free] = along;
                        v[(free + 1) % 3] = sa;
                        v[(free + 2) % 3] = sb;
                    }
                    onA[(free + 2) % 3] = sb * (1 - 0.5 * texelWidth);
                    innerA[(free + 2) % 3] = sb * (1 - 1.5 * texelWidth);
                    onB[(free + 1) % 3] = sa * (1 - 0.5 * texelWidth);
                    Rgb a = colourAt(onA), b = colourAt(onB), inner = colourAt(innerA);
                    // Control: the second face read backwards along the edge.
                    double mirroredB[3] = {onB[0], onB[1], onB[2]};
                    mirroredB[free] = -along;
                    mismatched += difference(a, colourAt(mirroredB));
                    across += difference(a, b);
                    inside += difference(a, inner);
                    ++samples;
                }
                across /= samples;
                inside /= samples;
                mismatched /= samples;
                if (mismatched > 2 * across + 4) ++edgesWithDetail;
                // JPEG blocks end at the edge, which adds a few levels there.
                EXPECT_LE(across, 1.5 * inside + 6)
                    << "edge along axis " << free << " at (" << sa << ", " << sb << "): mean step "
                    << across << " across the edge, " << inside << " inside the face";
            }
        }
    }
    // The pictures carry enough detail along the edges for the check to
    // mean something: reading a face backwards would break most seams.
    EXPECT_GE(edgesWithDetail, 9);
}
