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
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previousFramebuffer));
        if (target.buildMipmaps) glGenerateMipmap(GL_TEXTURE_2D);
    } else {
        glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, size, size);
    }
}
