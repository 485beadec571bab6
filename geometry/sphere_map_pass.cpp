#include "geometry/sphere_map_pass.h"

#include "geometry/sphere.h"
#include "math/matrix4.h"

void beginCubeReflection() {
    // M, read once: only the projection changes before it is replaced.
    Matrix4 modelview;
    glGetFloatv(GL_MODELVIEW_MATRIX, modelview.m);
    // R: the modelview's rotation; its bottom row stays as read.
    Matrix4 rotation = modelview;
    rotation.m[12] = 0.0f;
    rotation.m[13] = 0.0f;
    rotation.m[14] = 0.0f;
    rotation.m[15] = 1.0f;

    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glMultMatrixf(rotation.m);

    // The modelview becomes R^-1 M, so projection x modelview is unchanged
    // while eye space takes the orientation of the object coordinates: the
    // generated reflection vectors come out in world orientation and index
    // the world-aligned cube map directly.
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(multiply(rotation.inverse(), modelview).m);

    const GLfloat reflectionMap = 34066.0f;  // GL_REFLECTION_MAP_ARB
    glTexGenf(GL_S, GL_TEXTURE_GEN_MODE, reflectionMap);
    glTexGenf(GL_T, GL_TEXTURE_GEN_MODE, reflectionMap);
    glTexGenf(GL_R, GL_TEXTURE_GEN_MODE, reflectionMap);
    glEnable(GL_TEXTURE_GEN_S);
    glEnable(GL_TEXTURE_GEN_T);
    glEnable(GL_TEXTURE_GEN_R);

    glDisable(GL_TEXTURE_1D);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_TEXTURE_CUBE_MAP_ARB);
}

void endCubeReflection() {
    glDisable(GL_TEXTURE_CUBE_MAP_ARB);
    glEnable(GL_TEXTURE_2D);
    glDisable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);
    glDisable(GL_TEXTURE_GEN_R);
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
}

namespace {

// Each lower level drawn from the one above it: two triangles over the level
// with the level above as the only one sampled, bilinearly at the corners of
// its 2 x 2 groups, which averages each group as the driver's own mipmap
// generation does. Through the fixed pipeline, whose programs the driver
// keeps between runs, rather than glGenerateMipmap, whose blit a software
// driver compiles afresh in every process (about 100 ms of the first frame
// on llvmpipe). Expects the target's framebuffer bound; leaves the texture's
// filter and level range, the attachment of level 0 and the depth test as
// they were.
void drawLowerLevels(GLuint texture, int size) {
    GLint minFilter = GL_LINEAR_MIPMAP_LINEAR;
    glBindTexture(GL_TEXTURE_2D, texture);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glDisable(GL_DEPTH_TEST);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0.0, 1.0, 0.0, 1.0, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    int level = 0;
    for (int side = size / 2; side >= 1; side /= 2) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, level);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, level);
        ++level;
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, level);
        glViewport(0, 0, side, side);
        glBegin(GL_TRIANGLE_FAN);
        glTexCoord2f(0.0f, 0.0f);
        glVertex2f(0.0f, 0.0f);
        glTexCoord2f(1.0f, 0.0f);
        glVertex2f(1.0f, 0.0f);
        glTexCoord2f(1.0f, 1.0f);
        glVertex2f(1.0f, 1.0f);
        glTexCoord2f(0.0f, 1.0f);
        glVertex2f(0.0f, 1.0f);
        glEnd();
    }
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 1000);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
    glEnable(GL_DEPTH_TEST);
}

}  // namespace

void renderSphereMap(const Vector3& right, const Vector3& up, const Vector3& forward, GLuint cubeMapTexture,
                     const SphereMapTarget& target) {
    // The window's own framebuffer need not be 0 (an offscreen one, say).
    GLint previousFramebuffer = 0;
    if (target.framebuffer) {
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previousFramebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    }
    const int size = target.size;
    glViewport(0, 0, size, size);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // The unit sphere fills the square exactly; the far plane passes through
    // its centre, so only the hemisphere facing the eye is drawn.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-1.0, 1.0, -1.0, 1.0, -1.0, 200.0);
    glMatrixMode(GL_MODELVIEW);

    // The camera's orientation with the sphere 200 units ahead; far enough
    // that every eye ray is close to the view direction.
    Matrix4 view;
    view.m[14] = -200.0f;
    view.setRotationRows(right, up, -forward);
    glLoadMatrixf(view.m);

    beginCubeReflection();
    glBindTexture(GL_TEXTURE_CUBE_MAP_ARB, cubeMapTexture);
    drawUnitSphere(40, 40);
    endCubeReflection();

    glBindTexture(GL_TEXTURE_2D, target.texture);
    if (target.framebuffer) {
        if (target.buildMipmaps) drawLowerLevels(target.texture, size);
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previousFramebuffer));
    } else {
        glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, size, size);
    }
}
