// The unit-sphere mesh, plain and bump-mapped, from the recorded GL calls.
#include <cmath>

#include "geometry/sphere.h"
#include "tests/geometry/recording_fixture.h"
#include "tests/geometry/views.h"

namespace {

const double kPi = 3.14159265358979323846;

// The mesh point (stack i, column j, upper = second point of the column) in
// double precision.
void meshPoint(int stacks, int slices, int i, int j, bool upper, double out[3]) {
    // The latitude runs from -90 degrees at ring 0 to 90 at ring stacks, and the upper point
    // belongs to the next ring. For 2 stacks and 3 slices, the upper point of stack 0 in column 1
    // has latitude 0 and longitude 120 degrees, which gives (0.866, 0, -0.5). Without slices the
    // longitude stays 0, so nothing is divided by zero.
    const double theta = -kPi / 2 + (i + (upper ? 1 : 0)) * kPi / stacks;
    const double phi = slices > 0 ? 2 * kPi * j / slices : 0.0;
    out[0] = std::cos(theta) * std::sin(phi);
    out[1] = std::sin(theta);
    out[2] = std::cos(theta) * std::cos(phi);
}

using UnitSphereTest = RecordingTest;
using EmbmSphereTest = RecordingTest;

TEST_F(UnitSphereTest, TwoByThreeFirstStrip) {
    drawUnitSphere(2, 3);
    RecordedDrawing d = recordedDrawing();
    ASSERT_EQ(d.strips.size(), 2u);
    struct Expected {
        double p[3], s, t;
    };
    // Three slices need four columns. The last column repeats the position of the first but has s
    // = 1 instead of 0, so the texture closes at the seam without running backwards.
    const Expected first[8] = {
        {{0, -1, 0}, 0, 0},           {{0, 0, 1}, 0, 0.5},        {{0, -1, 0}, 1.0 / 3, 0},
        {{0.866, 0, -0.5}, 1.0 / 3, 0.5}, {{0, -1, 0}, 2.0 / 3, 0}, {{-0.866, 0, -0.5}, 2.0 / 3, 0.5},
        {{0, -1, 0}, 1, 0},           {{0, 0, 1}, 1, 0.5},
    };
    for (const RecordedStrip& strip : d.strips) {
        EXPECT_EQ(strip.mode, GL_TRIANGLE_STRIP);
        EXPECT_EQ(strip.vertices.size(), 8u);
    }
    for (int k = 0; k < 8; ++k) {
        const RecordedVertex& v = d.strips[0].vertices[k];
        SCOPED_TRACE(k);
        for (int c = 0; c < 3; ++c) {
            // The expected positions are rounded to three decimals, hence the wide tolerance; the
            // texture coordinates are written as exact fractions and get a tight one.
            EXPECT_NEAR(v.position[c], first[k].p[c], 5e-4);
            // On a unit sphere around the origin the normal is the position itself, so exact
            // equality is asked for.
            EXPECT_EQ(v.normal[c], v.position[c]);
        }
        EXPECT_NEAR(v.texCoord[0], first[k].s, 1e-6);
        EXPECT_NEAR(v.texCoord[1], first[k].t, 1e-6);
        EXPECT_EQ(v.attributeCalls, "tc n");
    }
}

TEST_F(UnitSphereTest, MeshFollowsTheSphereFormula) {
    struct Case {
        int stacks, slices;
        size_t strips, perStrip;
    };
    // A strip has 2 * (slices + 1) vertices: 82 for 40 slices and 12 for 5. Zero or negative
    // slices still leave one column of 2 vertices, while zero or negative stacks draw no strip at
    // all.
    const Case cases[] = {
        {40, 40, 40, 82}, {7, 5, 7, 12}, {0, 40, 0, 0}, {-3, 40, 0, 0}, {40, 0, 40, 2}, {3, -2, 3, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stacks << " x " << c.slices);
        glrecorder::clear();
        drawUnitSphere(c.stacks, c.slices);
        RecordedDrawing d = recordedDrawing();
        ASSERT_EQ(d.strips.size(), c.strips);
        if (c.strips == 0) {
            EXPECT_EQ(countCalls(glrecorder::calls(), "glVertex3fv"), 0u);
        }
        for (size_t i = 0; i < d.strips.size(); ++i) {
            ASSERT_EQ(d.strips[i].vertices.size(), c.perStrip);
            for (size_t k = 0; k < c.perStrip; ++k) {
                const RecordedVertex& v = d.strips[i].vertices[k];
                // Vertices alternate between the lower and the upper ring, so k = 5 is the upper
                // point of column 2.
                const int j = static_cast<int>(k / 2);
                const bool upper = k % 2 == 1;
                double expected[3];
                meshPoint(c.stacks, c.slices, static_cast<int>(i), j, upper, expected);
                for (int a = 0; a < 3; ++a) {
                    ASSERT_NEAR(v.position[a], expected[a], 2e-6) << "strip " << i << " vertex " << k;
                    ASSERT_EQ(v.normal[a], v.position[a]);
                }
                // With a single column there is no range to divide, and s must be 0 instead of a
                // division by zero. The stack count needs no such guard, as this loop does not run
                // without strips.
                const double s = c.slices > 0 ? double(j) / c.slices : 0.0;
                const double t = double(i + (upper ? 1 : 0)) / c.stacks;
                ASSERT_NEAR(v.texCoord[0], s, 1e-6);
                ASSERT_NEAR(v.texCoord[1], t, 1e-6);
            }
        }
    }
}

// The bump-mapped sphere must repeat the plain one's positions, normals and texture coordinates
// exactly, and adds a view-dependent coordinate on unit 1. The plain drawing is kept first as the
// reference, then one drawing per view is compared with it.
TEST_F(EmbmSphereTest, SameMeshWithThreeUnitsAndTheReflectionOnUnitOne) {
    drawUnitSphere(40, 40);
    const RecordedDrawing plain = recordedDrawing();

    const Matrix4 views[] = {resetView(), viewMatrix(turnedCamera(35, -20, 15), Vector3(3, 2, 8)),
                             viewMatrix(turnedCamera(-120, 50, -70), Vector3(-1, 0.5f, -4))};
    std::vector<RecordedDrawing> drawings;
    for (const Matrix4& view : views) {
        loadModelview(view);
        drawEmbmSphere(40, 40);
        const std::vector<GLCall>& calls = glrecorder::calls();
        // Two reads for a whole drawing of 40 x 82 = 3280 vertices: GL is not queried again for
        // each vertex.
        EXPECT_EQ(countCalls(calls, "glGetFloatv"), 2u);
        EXPECT_EQ(countCalls(calls, "glTexCoord2f"), 0u);
        // The drawing leaves enabling, binding and coordinate generation alone, so the caller has
        // to set up the texture units beforehand.
        EXPECT_EQ(countCalls(calls, "glEnable") + countCalls(calls, "glBindTexture") + countCalls(calls, "glTexGeni") +
                      countCalls(calls, "glTexGenf"),
                  0u);
        drawings.push_back(recordedDrawing());
    }

    double worst = 0;
    for (size_t v = 0; v < drawings.size(); ++v) {
        const RecordedDrawing& d = drawings[v];
        ASSERT_EQ(d.strips.size(), 40u);
        for (size_t i = 0; i < 40; ++i) {
            ASSERT_EQ(d.strips[i].mode, GL_TRIANGLE_STRIP);
            ASSERT_EQ(d.strips[i].vertices.size(), 82u);
            for (size_t k = 0; k < 82; ++k) {
                const RecordedVertex& e = d.strips[i].vertices[k];
                const RecordedVertex& p = plain.strips[i].vertices[k];
                // The order is part of the check: unit 1, unit 0, unit 2 and then the normal, all
                // before the vertex call that takes them up.
                ASSERT_EQ(e.attributeCalls, "u1 u0 u2 n");
                for (int a = 0; a < 3; ++a) {
                    ASSERT_EQ(e.position[a], p.position[a]);
                    ASSERT_EQ(e.normal[a], p.normal[a]);
                }
                for (int a = 0; a < 2; ++a) {
                    ASSERT_EQ(e.unit[0][a], p.texCoord[a]);
                    // Units 0 and 2 get the same coordinate, so their textures line up on the
                    // surface.
                    ASSERT_EQ(e.unit[2][a], e.unit[0][a]);
                }
                // Unit 1: the reflection's sphere-map coordinate minus 0.498.
                const ReferenceCoord r = referenceSphereMap(views[v], e.position, e.position);
                worst = std::max(worst, std::fabs(e.unit[1][0] - (r.s - 0.498)));
                worst = std::max(worst, std::fabs(e.unit[1][1] - (r.t - 0.498)));
                if (v > 0) {
                    // Turning changes every unit-1 coordinate.
                    const RecordedVertex& reset = drawings[0].strips[i].vertices[k];
                    // The changes in s and t are added, so a vertex passes even if only one of
                    // them moves. This would catch a reflection computed once and reused for a
                    // later view.
                    ASSERT_GT(std::fabs(e.unit[1][0] - reset.unit[1][0]) + std::fabs(e.unit[1][1] - reset.unit[1][1]),
                              1e-4)
                        << "view " << v << " strip " << i << " vertex " << k;
                }
            }
        }
    }
    EXPECT_LT(worst, 1e-4);
}

}  // namespace
