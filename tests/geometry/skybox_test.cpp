// The skybox and the textured quad from the recorded GL calls.
// The fixture first: it brings the Win32 names in ahead of the GL headers.
#include "tests/geometry/recording_fixture.h"

#include "geometry/skybox.h"

namespace {

using SkyboxTest = RecordingTest;

double crossDot(const double* a, const double* b, const double* c, const double* n) {
    const double e1[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    const double e2[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
    return (e1[1] * e2[2] - e1[2] * e2[1]) * n[0] + (e1[2] * e2[0] - e1[0] * e2[2]) * n[1] +
           (e1[0] * e2[1] - e1[1] * e2[0]) * n[2];
}

TEST_F(SkyboxTest, SixBindsEachFollowedByOneQuad) {
    const GLuint faces[6] = {11, 12, 13, 14, 15, 16};
    drawSkybox(faces, 10.0f);
    const std::vector<GLCall>& calls = glrecorder::calls();

    // bind, glBegin, normal, 4 x (coordinate, vertex), glEnd per face.
    std::vector<std::string> expectedNames;
    for (int k = 0; k < 6; ++k) {
        expectedNames.push_back("glBindTexture");
        expectedNames.push_back("glBegin");
        expectedNames.push_back("glNormal3fv");
        for (int v = 0; v < 4; ++v) {
            expectedNames.push_back("glTexCoord2f");
            expectedNames.push_back("glVertex3f");
        }
        expectedNames.push_back("glEnd");
    }
    ASSERT_EQ(glrecorder::callNames(), expectedNames);
    const std::vector<GLCall> binds = glrecorder::callsNamed("glBindTexture");
    for (int k = 0; k < 6; ++k) EXPECT_EQ(binds[k].args, (std::vector<double>{GL_TEXTURE_2D, double(faces[k])}));

    const RecordedDrawing d = replayDrawing(calls);
    ASSERT_EQ(d.strips.size(), 6u);
    const double face0[4][5] = {
        {10, -10, -10, 0, 0}, {10, -10, 10, 1, 0}, {10, 10, -10, 0, 1}, {10, 10, 10, 1, 1}};
    for (int v = 0; v < 4; ++v) {
        const RecordedVertex& x = d.strips[0].vertices[v];
        EXPECT_EQ((std::vector<double>(x.position, x.position + 3)), (std::vector<double>(face0[v], face0[v] + 3)));
        EXPECT_EQ(x.texCoord[0], face0[v][3]);
        EXPECT_EQ(x.texCoord[1], face0[v][4]);
    }

    // Right, left, top, bottom, back, front: the plane each face lies in,
    // its normal pointing into the box, and the quad facing the inside.
    struct Plane {
        int axis;
        double side;
    };
    const Plane planes[6] = {{0, 10}, {0, -10}, {1, 10}, {1, -10}, {2, 10}, {2, -10}};
    for (int k = 0; k < 6; ++k) {
        SCOPED_TRACE(k);
        const RecordedStrip& strip = d.strips[k];
        EXPECT_EQ(strip.mode, GL_TRIANGLE_STRIP);
        ASSERT_EQ(strip.vertices.size(), 4u);
        double inward[3] = {0, 0, 0};
        inward[planes[k].axis] = planes[k].side > 0 ? -1 : 1;
        for (int a = 0; a < 3; ++a) EXPECT_EQ(strip.vertices[0].normal[a], inward[a]);
        for (const RecordedVertex& x : strip.vertices) {
            EXPECT_EQ(x.position[planes[k].axis], planes[k].side);
            for (int a = 0; a < 3; ++a) EXPECT_EQ(std::abs(x.position[a]), 10.0);
        }
        EXPECT_GT(crossDot(strip.vertices[0].position, strip.vertices[1].position, strip.vertices[2].position, inward),
                  0.0);
    }
    // Seen from the centre with +Y up, s grows to the right on the side
    // faces: moving along s turns clockwise about +Y (seen from above).
    for (int k : {0, 1, 4, 5}) {
        const double* a = d.strips[k].vertices[0].position;  // s = 0
        const double* b = d.strips[k].vertices[1].position;  // s = 1
        EXPECT_LT(a[2] * b[0] - a[0] * b[2], 0.0) << "face " << k;
        EXPECT_GT(d.strips[k].vertices[2].position[1], a[1]) << "t grows upward on face " << k;
    }
}

TEST_F(SkyboxTest, QuadInScreenSpace) {
    drawQuad(Vector3(0, 0, 0), Vector3(0, 0, 1), Vector3(256, 0, 0), Vector3(0, 256, 0));
    EXPECT_EQ(countCalls(glrecorder::calls(), "glBindTexture"), 0u);
    const RecordedDrawing d = recordedDrawing();
    ASSERT_EQ(d.strips.size(), 1u);
    ASSERT_EQ(d.strips[0].vertices.size(), 4u);
    const double expected[4][5] = {{0, 0, 0, 0, 0}, {256, 0, 0, 1, 0}, {0, 256, 0, 0, 1}, {256, 256, 0, 1, 1}};
    for (int v = 0; v < 4; ++v) {
        const RecordedVertex& x = d.strips[0].vertices[v];
        for (int a = 0; a < 3; ++a) EXPECT_EQ(x.position[a], expected[v][a]);
        EXPECT_EQ(x.texCoord[0], expected[v][3]);
        EXPECT_EQ(x.texCoord[1], expected[v][4]);
        EXPECT_EQ(x.normal[2], 1.0);
    }
}

}  // namespace
