// The bump-mapped plane and cube from the recorded GL calls.
#include <cmath>

#include "geometry/plane.h"
#include "tests/geometry/recording_fixture.h"
#include "tests/geometry/views.h"

namespace {

using EmbmPlaneTest = RecordingTest;

// Element 14 is the z translation in GL's column-major order. The other elements keep the defaults
// of Matrix4, and the reflection values expected below need those to be the identity.
Matrix4 squareView() {
    Matrix4 v;
    v.m[14] = -5.0f;
    return v;
}

void drawSquare() { drawEmbmPlane(4, 4, Vector3(-1, -1, 0), Vector3(0, 0, 1), Vector3(2, 0, 0), Vector3(0, 2, 0)); }

TEST_F(EmbmPlaneTest, SquareFirstStripAndOneNormal) {
    loadModelview(squareView());
    drawSquare();
    const RecordedDrawing d = recordedDrawing();
    ASSERT_EQ(d.strips.size(), 4u);
    ASSERT_EQ(d.outsideNormals.size(), 1u);
    EXPECT_EQ(d.outsideNormals[0], (std::vector<double>{0, 0, 1}));
    EXPECT_EQ(d.stripsAfterOutsideNormal[0], 0u) << "the normal comes before the first strip";
    EXPECT_EQ(countCalls(glrecorder::calls(), "glNormal3fv"), 1u);

    struct Expected {
        double x, y, s, t;
    };
    // Vertices alternate between the lower and upper edge of the row, over five grid columns. All
    // the values are exact binary fractions, which is why they can be compared with EXPECT_EQ.
    const Expected first[10] = {{-1, -1, 0, 0},        {-1, -0.5, 0, 0.25},      {-0.5, -1, 0.25, 0},
                                {-0.5, -0.5, 0.25, 0.25}, {0, -1, 0.5, 0},       {0, -0.5, 0.5, 0.25},
                                {0.5, -1, 0.75, 0},     {0.5, -0.5, 0.75, 0.25}, {1, -1, 1, 0},
                                {1, -0.5, 1, 0.25}};
    const RecordedStrip& strip = d.strips[0];
    EXPECT_EQ(strip.mode, GL_TRIANGLE_STRIP);
    ASSERT_EQ(strip.vertices.size(), 10u);
    for (int k = 0; k < 10; ++k) {
        SCOPED_TRACE(k);
        const RecordedVertex& v = strip.vertices[k];
        EXPECT_EQ(v.position[0], first[k].x);
        EXPECT_EQ(v.position[1], first[k].y);
        EXPECT_EQ(v.position[2], 0.0);
        EXPECT_EQ(v.unit[0][0], first[k].s);
        EXPECT_EQ(v.unit[0][1], first[k].t);
        EXPECT_EQ(v.unit[2][0], first[k].s);
        EXPECT_EQ(v.unit[2][1], first[k].t);
        // The whole string is compared, so it fixes the order of the three units and also rules
        // out a normal sent per vertex.
        EXPECT_EQ(v.attributeCalls, "u1 u0 u2");
    }
    // The vertex (0, -1, 0).
    EXPECT_NEAR(strip.vertices[4].unit[1][0], 0.002, 1e-6);
    // The eye-space position is (0, -1, -5), whose unit vector reflects about (0, 0, 1) to (0,
    // -0.196, 0.981). The sphere-map formula turns that into (0.5, 0.4507), and taking off 0.498
    // leaves (0.002, -0.0473).
    EXPECT_NEAR(strip.vertices[4].unit[1][1], -0.0473, 5e-5);
}

// Every vertex of every strip against the grid o + s U + t V and the
// reference reflection coordinate, for several grids and views.
TEST_F(EmbmPlaneTest, GridAndReflectionCoordinates) {
    struct Case {
        const char* what;
        int columns, rows;
        Vector3 origin, normal, edgeU, edgeV;
    };
    // The slanted case has different column and row counts, so swapping them would show. Its
    // normal is perpendicular to both edges: 0.6 * -1.6 + 0.8 * 1.2 = 0.
    const Case cases[] = {
        {"the square", 4, 4, Vector3(-1, -1, 0), Vector3(0, 0, 1), Vector3(2, 0, 0), Vector3(0, 2, 0)},
        {"one cell", 1, 1, Vector3(-1, -1, 0), Vector3(0, 0, 1), Vector3(2, 0, 0), Vector3(0, 2, 0)},
        {"uneven grid, slanted", 3, 5, Vector3(0.5f, -1, -0.25f), Vector3(0.6f, 0, 0.8f), Vector3(-1.6f, 0, 1.2f),
         Vector3(0, 2, 0)},
        {"cube face +Y", 4, 4, Vector3(-0.75f, 0.75f, 0.75f), Vector3(0, 1, 0), Vector3(1.5f, 0, 0),
         Vector3(0, 0, -1.5f)},
    };
    const Matrix4 views[] = {squareView(), resetView(), viewMatrix(turnedCamera(35, -20, 15), Vector3(3, 2, 8)),
                             viewMatrix(turnedCamera(-120, 50, -70), Vector3(-1, -6, 4))};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The drawings for all views are collected before any check, because later views are
        // compared with view 0. loadModelview empties the log, so each entry holds a single draw.
        std::vector<RecordedDrawing> perView;
        for (const Matrix4& view : views) {
            loadModelview(view);
            drawEmbmPlane(c.columns, c.rows, c.origin, c.normal, c.edgeU, c.edgeV);
            perView.push_back(recordedDrawing());
        }
        for (size_t v = 0; v < perView.size(); ++v) {
            const RecordedDrawing& d = perView[v];
            ASSERT_EQ(d.strips.size(), static_cast<size_t>(c.rows));
            double worst = 0;
            for (int row = 0; row < c.rows; ++row) {
                const RecordedStrip& strip = d.strips[row];
                ASSERT_EQ(strip.vertices.size(), static_cast<size_t>(2 * (c.columns + 1)));
                for (size_t k = 0; k < strip.vertices.size(); ++k) {
                    const RecordedVertex& x = strip.vertices[k];
                    // Integer division gives the grid column, and the parity of k picks the lower
                    // or upper edge of the row. With 3 columns and 5 rows, row 2 and k = 5 give s
                    // = 2/3 and t = 3/5.
                    const double s = double(k / 2) / c.columns;
                    const double t = double(row + k % 2) / c.rows;
                    const double expected[3] = {c.origin.x + s * c.edgeU.x + t * c.edgeV.x,
                                                c.origin.y + s * c.edgeU.y + t * c.edgeV.y,
                                                c.origin.z + s * c.edgeU.z + t * c.edgeV.z};
                    for (int a = 0; a < 3; ++a) ASSERT_NEAR(x.position[a], expected[a], 1e-5) << row << "/" << k;
                    ASSERT_NEAR(x.unit[0][0], s, 1e-6);
                    ASSERT_NEAR(x.unit[0][1], t, 1e-6);
                    ASSERT_EQ(x.unit[2][0], x.unit[0][0]);
                    ASSERT_EQ(x.unit[2][1], x.unit[0][1]);
                    // Grid coordinates do not depend on the view.
                    ASSERT_EQ(x.unit[0][0], perView[0].strips[row].vertices[k].unit[0][0]);
                    ASSERT_EQ(x.unit[0][1], perView[0].strips[row].vertices[k].unit[0][1]);
                    const double n[3] = {c.normal.x, c.normal.y, c.normal.z};
                    const ReferenceCoord r = referenceSphereMap(views[v], x.position, n);
                    // The drawn coordinate is the reference less 0.498, so it is compared after
                    // the same shift. Only the largest error is kept, which gives one check per
                    // view instead of one per vertex.
                    worst = std::max(worst, std::fabs(x.unit[1][0] - (r.s - 0.498)));
                    worst = std::max(worst, std::fabs(x.unit[1][1] - (r.t - 0.498)));
                }
            }
            EXPECT_LT(worst, 1e-5) << "view " << v;
        }
        // Turning the camera moves the reflection.
        EXPECT_NE(perView[2].strips[0].vertices[0].unit[1][0], perView[1].strips[0].vertices[0].unit[1][0]);
    }
}

TEST_F(EmbmPlaneTest, CountsBelowOneDrawNothing) {
    // Zero and negative counts are tried in either place and in both. The pair -2, -2 matters
    // because its product is positive, so testing only columns * rows would let it through.
    const int counts[][2] = {{0, 4}, {4, 0}, {-1, 4}, {4, -3}, {0, 0}, {-2, -2}};
    for (const auto& c : counts) {
        SCOPED_TRACE(testing::Message() << c[0] << " x " << c[1]);
        // Each pair starts with an empty log, so a call counted below belongs to the pair named in
        // the trace.
        glrecorder::clear();
        drawEmbmPlane(c[0], c[1], Vector3(-1, -1, 0), Vector3(0, 0, 1), Vector3(2, 0, 0), Vector3(0, 2, 0));
        EXPECT_EQ(countCalls(glrecorder::calls(), "glBegin"), 0u);
        EXPECT_EQ(countCalls(glrecorder::calls(), "glVertex3fv"), 0u);
        EXPECT_EQ(countCalls(glrecorder::calls(), "glMultiTexCoord2fARB"), 0u);
    }
}

using EmbmCubeTest = RecordingTest;

TEST_F(EmbmCubeTest, SixFacesOfFourStripsWithOutwardNormals) {
    const float h = 0.75f;
    loadModelview(viewMatrix(turnedCamera(35, -20, 15), Vector3(3, 2, 8)));
    drawEmbmCube(4, 4, h);
    const RecordedDrawing d = recordedDrawing();
    ASSERT_EQ(d.strips.size(), 24u);
    // This is two queries per face. Sharing one matrix read between the faces would change the
    // count.
    EXPECT_EQ(countCalls(glrecorder::calls(), "glGetFloatv"), 12u) << "each face reads the modelview";
    // Face order -X, +X, -Y, +Y, -Z, +Z.
    const double normals[6][3] = {{-1, 0, 0}, {1, 0, 0}, {0, -1, 0}, {0, 1, 0}, {0, 0, -1}, {0, 0, 1}};
    ASSERT_EQ(d.outsideNormals.size(), 6u);
    for (int f = 0; f < 6; ++f) {
        SCOPED_TRACE(testing::Message() << "face " << f);
        EXPECT_EQ(d.outsideNormals[f], (std::vector<double>(normals[f], normals[f] + 3)));
        // Four strips per face come before the next normal, so the normal of face 2 follows 8
        // strips.
        EXPECT_EQ(d.stripsAfterOutsideNormal[f], static_cast<size_t>(4 * f));
        // Each normal has one non-zero component: its index is the axis the face is perpendicular
        // to, and its sign tells which side of the cube the face is on.
        const int axis = normals[f][0] != 0 ? 0 : normals[f][1] != 0 ? 1 : 2;
        const double sign = normals[f][axis];
        // The bounds start far outside the cube, so the first vertex replaces them.
        double low[3] = {1e9, 1e9, 1e9}, high[3] = {-1e9, -1e9, -1e9};
        for (int k = 0; k < 4; ++k) {
            const RecordedStrip& strip = d.strips[4 * f + k];
            ASSERT_EQ(strip.vertices.size(), 10u);
            for (const RecordedVertex& v : strip.vertices) {
                EXPECT_EQ(v.position[axis], sign * h);
                for (int a = 0; a < 3; ++a) {
                    low[a] = std::min(low[a], v.position[a]);
                    high[a] = std::max(high[a], v.position[a]);
                }
            }
            // The first triangle runs clockwise seen from outside the cube.
            const double* p0 = strip.vertices[0].position;
            const double* p1 = strip.vertices[1].position;
            const double* p2 = strip.vertices[2].position;
            const double e1[3] = {p1[0] - p0[0], p1[1] - p0[1], p1[2] - p0[2]};
            const double e2[3] = {p2[0] - p0[0], p2[1] - p0[1], p2[2] - p0[2]};
            const double cross[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2],
                                     e1[0] * e2[1] - e1[1] * e2[0]};
            // The cross product follows the counter-clockwise normal, so a clockwise triangle
            // gives a negative dot product. For the first triangle of the square above, the edges
            // (0, 0.5, 0) and (0.5, 0, 0) give z = -0.25 against a normal of +1.
            EXPECT_LT(cross[0] * normals[f][0] + cross[1] * normals[f][1] + cross[2] * normals[f][2], 0.0);
        }
        // Each face covers its whole square and carries the whole texture.
        for (int a = 0; a < 3; ++a) {
            // Along the normal's axis the face is flat, so low and high are equal there and cannot
            // span -h to h.
            if (a == axis) continue;
            EXPECT_EQ(low[a], -h);
            EXPECT_EQ(high[a], h);
        }
        // The last vertex of the fourth strip is the far corner of the grid, at column 4 of 4 and
        // row edge 4 of 4.
        const RecordedVertex& last = d.strips[4 * f + 3].vertices.back();
        EXPECT_EQ(last.unit[0][0], 1.0);
        EXPECT_EQ(last.unit[0][1], 1.0);
    }
}

}  // namespace
