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
    // Where the stream cannot be mapped there is no index buffer (WebGL 2
    // keeps index buffers apart): the triangles' vertices are written out.
    const bool indexed = layer.mapping;
    const int written = indexed ? count : indices;
    const std::size_t largest = static_cast<std::size_t>(written) * sizeof(Vertex);
    if (largest > BATCH_BYTES) return false;
    const std::size_t used = static_cast<std::size_t>(layer.batchVertexCount) * static_cast<std::size_t>(layer.batchStride);
    if (layer.batchIndexCount > 0 &&
        (layer.batchIndexed != indexed || layer.batchIndexCount + indices > BATCH_INDICES ||
         used + static_cast<std::size_t>(written) * static_cast<std::size_t>(layer.batchStride) > BATCH_BYTES))
        flushBatch();
    if (layer.batchIndexCount == 0) {
        // A new batch: the program of the state, whose attributes its vertices carry.
        if (!prepareDraw()) return true;
        layer.batchParts = programVertexParts(*layer.program);
        layer.batchStride = vertexStride(layer.batchParts);
        layer.batchIndexed = indexed;
    }
    unsigned char* out =
        layer.batchBytes + static_cast<std::size_t>(layer.batchVertexCount) * static_cast<std::size_t>(layer.batchStride);
    if (indexed) {
        for (int i = 0; i < count; ++i) out = packVertex(vertices[i], layer.batchParts, out);
        writeIndices(mode, count, static_cast<GLuint>(layer.batchVertexCount), layer.batchIndices + layer.batchIndexCount);
    } else {
        GLuint* order = layer.batchIndices;  // scratch: this primitive's triangles
        writeIndices(mode, count, 0, order);
        for (int i = 0; i < indices; ++i) out = packVertex(vertices[order[i]], layer.batchParts, out);
    }
    layer.batchVertexCount += written;
    layer.batchIndexCount += indices;
    return true;
}

void flushBatch() {
    if (layer.batchIndexCount == 0) return;
    const int vertices = layer.batchVertexCount, indices = layer.batchIndexCount;
    layer.batchVertexCount = 0;
    layer.batchIndexCount = 0;
    const bool indexed = layer.batchIndexed;
    const GLsizeiptr bytes = static_cast<GLsizeiptr>(vertices) * layer.batchStride;
    const GLint first = streamWrite(layer.batchBytes, bytes, layer.batchStride, indexed ? layer.batchIndices : nullptr,
                                    indexed ? indices : 0);
    if (first < 0) return recordError(GL_OUT_OF_MEMORY);
    useVertexLayout(layer.batchParts);
    if (indexed) {
        const GLsizeiptr indexOffset = static_cast<GLsizeiptr>(first) * layer.batchStride + bytes;
        glDriver.glDrawElements(GL_TRIANGLES, indices, GL_UNSIGNED_INT, reinterpret_cast<const void*>(indexOffset));
    } else {
        glDriver.glDrawArrays(GL_TRIANGLES, first, vertices);
    }
    ++layer.stats.draws;
}

bool createBatchObjects() {
    layer.batchBytes = new unsigned char[BATCH_BYTES];
    layer.batchIndices = new GLuint[BATCH_INDICES];
    layer.batchVertexCount = layer.batchIndexCount = 0;
    return true;
}

void releaseBatchObjects(bool) {
    delete[] layer.batchBytes;
    delete[] layer.batchIndices;
    layer.batchBytes = nullptr;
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
