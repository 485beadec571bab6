// The stream the shader layer's draws write their vertices (and a batch its
// indices) into: one buffer object used as a ring, each write at a part no
// earlier draw uses. Three ways, the best the context has:
// - persistently mapped (GL_ARB_buffer_storage, desktop GL 4.4): mapped once
//   at install and written without a GL call; the ring is cut into four
//   quarters, a fence set as the writes leave one and waited for before they
//   come back to it, so no draw's vertices are overwritten before it ran;
// - mapped per write without waiting for the driver (OpenGL ES 3, GL 3.3),
//   the buffer orphaned with glBufferData when full (glBufferSubData of the
//   same part would make llvmpipe wait for the draws before it);
// - one glBufferSubData per write where nothing maps (WebGL 2), orphaned
//   likewise.
#define EMBM_GL_NO_MACROS
#include <cstring>

#include "platform/gl/shader_layer_context.h"

#ifndef GL_MAP_PERSISTENT_BIT
#define GL_MAP_PERSISTENT_BIT 0x0040
#endif
#ifndef GL_MAP_COHERENT_BIT
#define GL_MAP_COHERENT_BIT 0x0080
#endif

namespace shaderlayer {

namespace {

constexpr GLsizeiptr STREAM_BYTES = 8 * 1024 * 1024;
constexpr int QUARTERS = 4;
constexpr GLbitfield PER_WRITE = GL_MAP_WRITE_BIT | GL_MAP_UNSYNCHRONIZED_BIT | GL_MAP_INVALIDATE_RANGE_BIT;
constexpr GLbitfield PERSISTENT = GL_MAP_WRITE_BIT | GL_MAP_PERSISTENT_BIT | GL_MAP_COHERENT_BIT;
// A fence not reached in this time is taken as reached (a lost device):
// one stale frame is better than a program that never answers again.
constexpr GLuint64 FENCE_WAIT_NANOSECONDS = 2000000000ull;

unsigned char* persistent = nullptr;  // the whole ring, mapped for good
GLsync fences[QUARTERS] = {};

bool hasExtension(const char* name) {
    GLint count = 0;
    glDriver.glGetIntegerv(GL_NUM_EXTENSIONS, &count);
    for (GLint i = 0; i < count; ++i) {
        const GLubyte* e = glDriver.glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i));
        if (e && std::strcmp(reinterpret_cast<const char*>(e), name) == 0) return true;
    }
    return false;
}

bool mapsPersistently() {
    const GLTable& d = glDriver;
    if (layer.es || !d.glBufferStorage || !d.glFenceSync || !d.glClientWaitSync || !d.glDeleteSync ||
        !d.glMapBufferRange || !hasExtension("GL_ARB_buffer_storage"))
        return false;
    d.glBufferStorage(GL_ARRAY_BUFFER, STREAM_BYTES, nullptr, PERSISTENT);
    persistent = static_cast<unsigned char*>(d.glMapBufferRange(GL_ARRAY_BUFFER, 0, STREAM_BYTES, PERSISTENT));
    if (persistent) return true;
    d.glGetError();
    return false;
}

// Whether the stream can be mapped as the writes map it (WebGL 2 cannot; an
// emulation may refuse these flags).
bool mapsPerWrite() {
    if (!glDriver.glMapBufferRange || !glDriver.glUnmapBuffer) return false;
    void* probe = glDriver.glMapBufferRange(GL_ARRAY_BUFFER, 0, 64, PER_WRITE);
    if (!probe) {
        glDriver.glGetError();
        return false;
    }
    glDriver.glUnmapBuffer(GL_ARRAY_BUFFER);
    return true;
}

int quarterOf(GLsizeiptr offset) { return static_cast<int>(offset * QUARTERS / layer.streamSize); }

// Before the writes enter quarter `q`: the draws that read it last have run.
void enterQuarter(int q) {
    if (!fences[q]) return;
    GLenum waited = glDriver.glClientWaitSync(fences[q], GL_SYNC_FLUSH_COMMANDS_BIT, FENCE_WAIT_NANOSECONDS);
    (void)waited;  // satisfied, or past the bound: either way the quarter is taken
    glDriver.glDeleteSync(fences[q]);
    fences[q] = nullptr;
}

// As the writes leave quarter `q`: a fence after every draw that reads it.
void leaveQuarter(int q) {
    if (!fences[q]) fences[q] = glDriver.glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
}

// The part [at, at + bytes) of a persistent ring, fenced quarter by quarter.
void claimPersistent(GLsizeiptr from, GLsizeiptr at, GLsizeiptr bytes) {
    const int current = from >= layer.streamSize ? QUARTERS - 1 : quarterOf(from);
    const int last = quarterOf(at + bytes - 1);
    if (at < from) {  // started again at the beginning
        for (int q = current; q < QUARTERS; ++q) leaveQuarter(q);
        for (int q = 0; q <= last; ++q) enterQuarter(q);
        return;
    }
    for (int q = current; q < last; ++q) {
        leaveQuarter(q);
        enterQuarter(q + 1);
    }
}

}  // namespace

bool createStream() {
    glDriver.glGenBuffers(1, &layer.streamBuffer);
    glDriver.glBindBuffer(GL_ARRAY_BUFFER, layer.streamBuffer);
    layer.streamSize = STREAM_BYTES;
    layer.streamOffset = 0;
    persistent = nullptr;
    for (GLsync& f : fences) f = nullptr;
    layer.stream = StreamWay::SubData;
    if (mapsPersistently()) {
        layer.stream = StreamWay::Persistent;
    } else {
        // Immutable storage cannot be given back: a new buffer for the other ways.
        if (glDriver.glBufferStorage && !layer.es) {
            glDriver.glDeleteBuffers(1, &layer.streamBuffer);
            glDriver.glGenBuffers(1, &layer.streamBuffer);
            glDriver.glBindBuffer(GL_ARRAY_BUFFER, layer.streamBuffer);
        }
        glDriver.glBufferData(GL_ARRAY_BUFFER, STREAM_BYTES, nullptr, GL_STREAM_DRAW);
        if (mapsPerWrite()) layer.stream = StreamWay::MappedPerWrite;
    }
    layer.mapping = layer.stream != StreamWay::SubData;
    // A batch's indices follow its vertices in the same buffer (WebGL 2,
    // which cannot map, keeps index buffers apart and gets no indices).
    if (layer.mapping) glDriver.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, layer.streamBuffer);
    return layer.streamBuffer != 0;
}

void releaseStream(bool contextLost) {
    if (!contextLost) {
        for (GLsync& f : fences)
            if (f) glDriver.glDeleteSync(f);
        if (layer.streamBuffer) glDriver.glDeleteBuffers(1, &layer.streamBuffer);  // unmapped with it
    }
    for (GLsync& f : fences) f = nullptr;
    persistent = nullptr;
    layer.streamBuffer = 0;
}

GLint streamWrite(const unsigned char* vertices, GLsizeiptr vertexBytes, int stride, GLuint* indices, int indexCount) {
    const GLsizeiptr indexBytes = static_cast<GLsizeiptr>(indexCount) * static_cast<GLsizeiptr>(sizeof(GLuint));
    const GLsizeiptr bytes = vertexBytes + indexBytes;
    if (bytes > layer.streamSize || bytes <= 0) return -1;
    // The first vertex at a multiple of the stride: draws name it by number.
    const GLsizeiptr from = layer.streamOffset;
    GLsizeiptr at = (from + stride - 1) / stride * stride;
    if (at + bytes > layer.streamSize) {
        if (layer.stream != StreamWay::Persistent) glDriver.glBufferData(GL_ARRAY_BUFFER, layer.streamSize, nullptr, GL_STREAM_DRAW);
        at = 0;
        ++layer.stats.bufferOrphans;
    }
    const GLuint first = static_cast<GLuint>(at / stride);
    layer.stats.vertexBytesWritten += vertexBytes;
    layer.stats.verticesWritten += vertexBytes / stride;
    ++layer.stats.bufferWrites;
    unsigned char* out = nullptr;
    if (layer.stream == StreamWay::Persistent) {
        claimPersistent(from, at, bytes);
        out = persistent + at;
    } else if (layer.stream == StreamWay::MappedPerWrite) {
        out = static_cast<unsigned char*>(glDriver.glMapBufferRange(GL_ARRAY_BUFFER, at, bytes, PER_WRITE));
        ++layer.stats.bufferMaps;
        // A context that refuses the map after all is written with
        // glBufferSubData from then on; its error is the layer's.
        if (!out) {
            layer.stream = StreamWay::SubData;
            glDriver.glGetError();
        }
    }
    if (out) {
        std::memcpy(out, vertices, static_cast<std::size_t>(vertexBytes));
        GLuint* outIndices = reinterpret_cast<GLuint*>(out + vertexBytes);
        for (int i = 0; i < indexCount; ++i) outIndices[i] = indices[i] + first;
        if (layer.stream == StreamWay::MappedPerWrite) glDriver.glUnmapBuffer(GL_ARRAY_BUFFER);
    } else {
        glDriver.glBufferSubData(GL_ARRAY_BUFFER, at, vertexBytes, vertices);
        if (indexCount > 0) {
            for (int i = 0; i < indexCount; ++i) indices[i] += first;
            glDriver.glBufferSubData(GL_ARRAY_BUFFER, at + vertexBytes, indexBytes, indices);
            ++layer.stats.bufferWrites;
        }
    }
    layer.streamOffset = at + bytes;
    return static_cast<GLint>(first);
}

}  // namespace shaderlayer
