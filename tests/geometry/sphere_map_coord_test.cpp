// The CPU sphere-map coordinate: its worked values, and agreement with Mesa's
// own GL_SPHERE_MAP generation read back per vertex through feedback mode.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "geometry/sphere.h"
#include "platform/gl/gl_api.h"
#include "tests/geometry/views.h"
#include "tests/support/offscreen_gl.h"

namespace {

// Each expected value follows from u, the unit vector from the eye to the point, r = u - 2n(n.u),
// m = 2 sqrt(rx² + ry² + (rz + 1)²) and s = rx / m + 0.5. For the point on +X with the eye at (0,
// 0, 10), u = (0.0995, 0, -0.9950) and r = (-0.0995, 0, -0.9950), so m = 0.19925 and s = 0.00062.
// Two cases have no such quotient: at the eye u has no direction, and for r = (0, 0, -1) m is
// zero. Both must give the centre, 0.5.
TEST(SphereMapCoord, ValuesAtTheResetPose) {
    struct Case {
        const char* what;
        // The normal is in eye space while the point is in object space. The reset pose does not
        // rotate, so here the two spaces share their axes.
        Vector3 point, eyeNormal;
        float s, t;
    };
    const Case cases[] = {
        {"front pole faces the eye", Vector3(0, 0, 1), Vector3(0, 0, 1), 0.5f, 0.5f},
        {"point on +X", Vector3(1, 0, 0), Vector3(1, 0, 0), 0.00062f, 0.5f},
        {"point on +Y", Vector3(0, 1, 0), Vector3(0, 1, 0), 0.5f, 0.00062f},
        {"point at the eye", Vector3(0, 0, 10), Vector3(0, 0, 1), 0.5f, 0.5f},
        // The eye ray grazes the surface and goes on along -Z: r = (0, 0, -1).
        {"reflection straight back", Vector3(0, 0, 0), Vector3(1, 0, 0), 0.5f, 0.5f},
    };
    const Matrix4 view = resetView();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const SphereMapCoord r = sphereMapCoord(c.point, c.eyeNormal, view);
        // The tolerance is half a unit of the fifth decimal, the precision to which 0.00062 is
        // written.
        EXPECT_NEAR(r.s, c.s, 5e-6);
        EXPECT_NEAR(r.t, c.t, 5e-6);
    }
}

typedef void(EMBM_GLAPI* FeedbackBufferFn)(GLsizei, GLenum, GLfloat*);
typedef GLint(EMBM_GLAPI* RenderModeFn)(GLenum);

struct Sample {
    Vector3 point, normal;
};

// Points of the unit sphere (normal = point) and of the faces of a cube of
// half edge 0.75 (face normals), as the demo's objects have them.
std::vector<Sample> objectSamples() {
    std::vector<Sample> samples;
    const double pi = 3.14159265358979323846;
    for (int i = 1; i < 12; ++i) {
        for (int j = 0; j < 16; ++j) {
            // The rings run from -75 to 75 degrees of latitude, so the poles, where all 16 columns
            // would coincide, are left out. That makes 11 x 16 = 176 points.
            const double theta = -pi / 2 + i * pi / 12, phi = 2 * pi * j / 16;
            const Vector3 p(float(std::cos(theta) * std::sin(phi)), float(std::sin(theta)),
                            float(std::cos(theta) * std::cos(phi)));
            samples.push_back({p, p});
        }
    }
    for (int axis = 0; axis < 3; ++axis) {
        for (int sign = -1; sign <= 1; sign += 2) {
            for (int a = 0; a <= 4; ++a) {
                for (int b = 0; b <= 4; ++b) {
                    float c[3];
                    c[axis] = 0.75f * sign;
                    // The modulo picks the two axes that span the face: for axis 1, a runs along z
                    // and b along x. Each of the 6 faces gives 25 points, and a point on an edge
                    // comes up once per adjoining face with that face's normal.
                    c[(axis + 1) % 3] = -0.75f + 0.375f * a;
                    c[(axis + 2) % 3] = -0.75f + 0.375f * b;
                    float n[3] = {0, 0, 0};
                    n[axis] = float(sign);
                    samples.push_back({Vector3(c[0], c[1], c[2]), Vector3(n[0], n[1], n[2])});
                }
            }
        }
    }
    return samples;
}

// In feedback mode GL returns the transformed vertices with their generated texture coordinates
// instead of rasterizing them, so the comparison is per vertex and no pixel is read.
TEST(SphereMapCoord, AgreesWithMesaSphereMapGeneration) {
    OffscreenGL gl(32, 32);
    REQUIRE_GL(gl);
    auto feedbackBuffer = reinterpret_cast<FeedbackBufferFn>(OffscreenGL::procAddress("glFeedbackBuffer"));
    auto renderMode = reinterpret_cast<RenderModeFn>(OffscreenGL::procAddress("glRenderMode"));
    ASSERT_TRUE(feedbackBuffer && renderMode);

    GLuint texture = 0;
    // The texel's colour plays no part, because feedback returns coordinates and not filtered
    // texels.
    const GLubyte texel[4] = {255, 255, 255, 255};
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texel);
    glEnable(GL_TEXTURE_2D);
    glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    glEnable(GL_TEXTURE_GEN_S);
    glEnable(GL_TEXTURE_GEN_T);
    // A box large enough that no point is clipped away; the generation only
    // depends on the modelview.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-60, 60, -60, 60, -60, 60);
    glMatrixMode(GL_MODELVIEW);

    const std::vector<Sample> samples = objectSamples();
    struct View {
        const char* what;
        Matrix4 matrix;
    };
    const View views[] = {
        {"reset pose", resetView()},
        {"turned and moved", viewMatrix(turnedCamera(35, -20, 15), Vector3(3, 2, 8))},
        {"from below, rolled", viewMatrix(turnedCamera(-120, 50, -70), Vector3(-1, -6, 4))},
        {"close to the object", viewMatrix(turnedCamera(170, 5, 0), Vector3(0.3f, -0.2f, -2.5f))},
    };
    for (const View& view : views) {
        SCOPED_TRACE(view.what);
        glLoadMatrixf(view.matrix.m);
        // Per point: the token, then x, y, z, w, RGBA and STRQ.
        std::vector<GLfloat> buffer(samples.size() * 13 + 16);
        // The buffer has to be handed over before feedback mode is entered; GL reports an error
        // for either call made in the other order.
        feedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_4D_COLOR_TEXTURE, buffer.data());
        renderMode(GL_FEEDBACK);
        glBegin(GL_POINTS);
        for (const Sample& sample : samples) {
            glNormal3fv(sample.normal.data());
            glVertex3fv(sample.point.data());
        }
        glEnd();
        // Leaving feedback mode returns the number of values written, or a negative number if the
        // buffer overflowed. With 176 + 150 = 326 points that is 4238 values, and a clipped point
        // would make it smaller.
        const GLint used = renderMode(GL_RENDER);
        ASSERT_EQ(used, static_cast<GLint>(samples.size() * 13));

        Matrix4 rotation = view.matrix;
        // A normal is a direction and must not be moved by the eye's position. Without the
        // translation the view is a pure rotation, for which GL's inverse transpose is the same
        // matrix.
        rotation.m[12] = rotation.m[13] = rotation.m[14] = 0.0f;
        double worst = 0;
        for (size_t k = 0; k < samples.size(); ++k) {
            // Within a record, 0 is the token, 1 to 4 the position, 5 to 8 the colour and 9 to 12
            // STRQ, hence the 9 and 10 below for s and t.
            const GLfloat* record = &buffer[k * 13];
            ASSERT_EQ(record[0], static_cast<GLfloat>(GL_POINT_TOKEN));
            const SphereMapCoord cpu =
                sphereMapCoord(samples[k].point, transformPoint(rotation, samples[k].normal), view.matrix);
            worst = std::max(worst, std::fabs(double(cpu.s) - record[9]));
            worst = std::max(worst, std::fabs(double(cpu.t) - record[10]));
        }
        // Both sides compute in single precision; they differ by rounding.
        EXPECT_LT(worst, 2e-6);
    }
    glDeleteTextures(1, &texture);
}

}  // namespace
