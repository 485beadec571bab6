#include "geometry/skybox.h"

#include "geometry/vector_sum.h"

void drawQuad(Vector3 origin, Vector3 normal, Vector3 edgeU, Vector3 edgeV) {
    const Vector3 alongU = addVectors(origin, edgeU);
    const Vector3 alongV = addVectors(origin, edgeV);
    const Vector3 opposite = addVectors(alongU, edgeV);
    glBegin(GL_TRIANGLE_STRIP);
    glNormal3fv(normal.data());
    glTexCoord2f(0.0f, 0.0f);
    glVertex3f(origin.x, origin.y, origin.z);
    glTexCoord2f(1.0f, 0.0f);
    glVertex3f(alongU.x, alongU.y, alongU.z);
    glTexCoord2f(0.0f, 1.0f);
    glVertex3f(alongV.x, alongV.y, alongV.z);
    glTexCoord2f(1.0f, 1.0f);
    glVertex3f(opposite.x, opposite.y, opposite.z);
    glEnd();
}

void drawSkybox(const GLuint faceTextures[6], float halfSize) {
    const float h = halfSize;
    const float e = 2.0f * halfSize;
    struct Face {
        Vector3 origin, edgeU, edgeV, normal;
    };
    // Seen from the centre with +Y up, s grows to the right on the side faces
    // and t upward; U x V and the normal point into the box.
    const Face faces[6] = {
        {Vector3(h, -h, -h), Vector3(0, 0, e), Vector3(0, e, 0), Vector3(-1, 0, 0)},   // right
        {Vector3(-h, -h, h), Vector3(0, 0, -e), Vector3(0, e, 0), Vector3(1, 0, 0)},   // left
        {Vector3(-h, h, -h), Vector3(e, 0, 0), Vector3(0, 0, e), Vector3(0, -1, 0)},   // top
        {Vector3(-h, -h, h), Vector3(e, 0, 0), Vector3(0, 0, -e), Vector3(0, 1, 0)},   // bottom
        {Vector3(h, -h, h), Vector3(-e, 0, 0), Vector3(0, e, 0), Vector3(0, 0, -1)},   // back
        {Vector3(-h, -h, -h), Vector3(e, 0, 0), Vector3(0, e, 0), Vector3(0, 0, 1)},   // front
    };
    for (int k = 0; k < 6; ++k) {
        glBindTexture(GL_TEXTURE_2D, faceTextures[k]);
        drawQuad(faces[k].origin, faces[k].normal, faces[k].edgeU, faces[k].edgeV);
    }
}
