// Batches of the shader layer: the triangles of successive draws that share
// one state (the 40 strips of a sphere, the strips of a square's faces) are
// gathered as indexed triangles and drawn with one glDrawElements when
// anything else is called: every entry of the table but the vertices, the
// vertex attributes and the draws themselves passes a flush first, reads of
// pixels among them, and so does the entry every back-end's SwapBuffers
// calls before the swap: a draw that is a frame's last call is shown in
// that frame. Strips keep their
// triangles' order and turning, so the pixels are those of separate draws.
#define EMBM_GL_NO_MACROS
#include <cstring>

#include "platform/gl/shader_layer_context.h"

namespace shaderlayer {

namespace {

constexpr GLsizeiptr INDEX_BYTES = 2 * 1024 * 1024;

GLTable inner;  // the layer's entries behind the flushes

int triangleIndexCount(GLenum mode, int count) {
    switch (mode) {
        case GL_TRIANGLES: return count / 3 * 3;
        case GL_TRIANGLE_STRIP:
        case GL_TRIANGLE_FAN:
        case GL_POLYGON: return count >= 3 ? 3 * (count - 2) : 0;
        case GL_QUADS: return count / 4 * 6;
        case GL_QUAD_STRIP: return count >= 4 ? 6 * ((count - 2) / 2) : 0;
    }
    return -1;
}

void writeIndices(GLenum mode, int count, GLuint base, GLuint* out) {
    auto triangle = [&out, base](int a, int b, int c) {
        out[0] = base + static_cast<GLuint>(a);
        out[1] = base + static_cast<GLuint>(b);
        out[2] = base + static_cast<GLuint>(c);
        out += 3;
    };
    switch (mode) {
        case GL_TRIANGLES:
            for (int i = 0; i + 2 < count; i += 3) triangle(i, i + 1, i + 2);
            break;
        case GL_TRIANGLE_STRIP:
            // GL's order: odd triangles swap their first two vertices.
            for (int i = 0; i + 2 < count; ++i) {
                if (i % 2 == 0) triangle(i, i + 1, i + 2);
                else triangle(i + 1, i, i + 2);
            }
            break;
        case GL_TRIANGLE_FAN:
        case GL_POLYGON:
            for (int i = 1; i + 1 < count; ++i) triangle(0, i, i + 1);
            break;
        case GL_QUADS:
            for (int i = 0; i + 3 < count; i += 4) {
                triangle(i, i + 1, i + 2);
                triangle(i, i + 2, i + 3);
            }
            break;
        case GL_QUAD_STRIP:
            // As a triangle strip of the same vertices.
            for (int i = 0; i + 3 < count; i += 2) {
                triangle(i, i + 1, i + 2);
                triangle(i + 2, i + 1, i + 3);
            }
            break;
    }
}

}  // namespace

bool appendToBatch(GLenum mode, const Vertex* vertices, int count) {
    const int indices = triangleIndexCount(mode, count);
    if (indices < 0 || count > BATCH_VERTICES || indices > BATCH_INDICES) return false;
    if (indices == 0) return true;  // too few vertices: draws nothing
    if (layer.batchVertexCount + count > BATCH_VERTICES || layer.batchIndexCount + indices > BATCH_INDICES)
        flushBatch();
    std::memcpy(layer.batchVertices + layer.batchVertexCount, vertices, sizeof(Vertex) * static_cast<std::size_t>(count));
    writeIndices(mode, count, static_cast<GLuint>(layer.batchVertexCount), layer.batchIndices + layer.batchIndexCount);
    layer.batchVertexCount += count;
    layer.batchIndexCount += indices;
    return true;
}

void flushBatch() {
    if (layer.batchIndexCount == 0) return;
    const int vertices = layer.batchVertexCount, indices = layer.batchIndexCount;
    layer.batchVertexCount = 0;
    layer.batchIndexCount = 0;
    if (!prepareDraw()) return;
    const GLsizeiptr vertexOffset =
        streamWrite(GL_ARRAY_BUFFER, layer.streamOffset, layer.streamSize, layer.batchVertices,
                    static_cast<GLsizeiptr>(vertices) * static_cast<GLsizeiptr>(sizeof(Vertex)));
    if (vertexOffset < 0) return recordError(GL_OUT_OF_MEMORY);
    const GLuint first = static_cast<GLuint>(vertexOffset / static_cast<GLsizeiptr>(sizeof(Vertex)));
    const GLsizeiptr indexOffset =
        streamWrite(GL_ELEMENT_ARRAY_BUFFER, layer.indexOffset, layer.indexSize, layer.batchIndices,
                    static_cast<GLsizeiptr>(indices) * static_cast<GLsizeiptr>(sizeof(GLuint)), &first);
    if (indexOffset < 0) return recordError(GL_OUT_OF_MEMORY);
    glDriver.glDrawElements(GL_TRIANGLES, indices, GL_UNSIGNED_INT, reinterpret_cast<const void*>(indexOffset));
    ++layer.stats.draws;
}

bool createBatchObjects() {
    layer.batchVertices = new Vertex[BATCH_VERTICES];
    layer.batchIndices = new GLuint[BATCH_INDICES];
    layer.batchVertexCount = layer.batchIndexCount = 0;
    glDriver.glGenBuffers(1, &layer.indexBuffer);
    glDriver.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, layer.indexBuffer);  // part of the vertex array object
    glDriver.glBufferData(GL_ELEMENT_ARRAY_BUFFER, INDEX_BYTES, nullptr, GL_STREAM_DRAW);
    layer.indexSize = INDEX_BYTES;
    layer.indexOffset = 0;
    return layer.indexBuffer != 0;
}

void releaseBatchObjects(bool contextLost) {
    if (!contextLost && layer.indexBuffer) glDriver.glDeleteBuffers(1, &layer.indexBuffer);
    layer.indexBuffer = 0;
    delete[] layer.batchVertices;
    delete[] layer.batchIndices;
    layer.batchVertices = nullptr;
    layer.batchIndices = nullptr;
    layer.batchVertexCount = layer.batchIndexCount = 0;
}

namespace {

#define GLFN(ret, name, params, args)      \
    ret EMBM_GLAPI flushed_##name params { \
        flushBatch();                      \
        return inner.name args;            \
    }
#define GLFN_FETCHED GLFN
#include "platform/gl/gl_functions.inc"
#undef GLFN

void EMBM_GLAPI flushBeforeSwap() {
    flushBatch();
    if (inner.embmBeforeSwapBuffers) inner.embmBeforeSwapBuffers();
}

// What may come between the draws of a batch.
bool joinsBatches(const char* name) {
    static const char* const NAMES[] = {
        "glBegin",         "glEnd",           "glVertex2f",          "glVertex3f",           "glVertex3fv",
        "glNormal3f",      "glNormal3fv",     "glTexCoord2f",        "glColor3f",            "glColor4f",
        "glDrawArrays",    "glMultiTexCoord1fARB", "glMultiTexCoord1fvARB", "glMultiTexCoord2fARB",
        "glMultiTexCoord2fvARB", "glMultiTexCoord3fARB", "glMultiTexCoord3fvARB",
    };
    for (const char* n : NAMES)
        if (std::strcmp(n, name) == 0) return true;
    return false;
}

}  // namespace

void installFlushingEntries() {
    inner = glTable;
#define GLFN(ret, name, params, args) \
    if (inner.name && !joinsBatches(#name)) glTable.name = &flushed_##name;
#define GLFN_FETCHED GLFN
#include "platform/gl/gl_functions.inc"
#undef GLFN
    glTable.embmBeforeSwapBuffers = &flushBeforeSwap;
}

}  // namespace shaderlayer
