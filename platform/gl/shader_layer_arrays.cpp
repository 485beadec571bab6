// The client arrays as GL 1.x reads them: the types and sizes each array
// takes, colours of integer types normalized (unsigned to 0..1, signed to
// -1..1), the other arrays' integers as they are; and primitives longer
// than the layer's vertex store, drawn in pieces that join as one primitive.
#define EMBM_GL_NO_MACROS
#include <cstring>

#include "platform/gl/shader_layer_context.h"

namespace shaderlayer {

namespace {

bool typeTaken(ArrayKind kind, GLenum type) {
    switch (type) {
        case GL_SHORT:
        case GL_INT:
        case GL_FLOAT:
        case GL_DOUBLE: return true;
        case GL_BYTE: return kind == ArrayKind::Color || kind == ArrayKind::Normal;
        case GL_UNSIGNED_BYTE:
        case GL_UNSIGNED_SHORT:
        case GL_UNSIGNED_INT: return kind == ArrayKind::Color;
    }
    return false;
}

bool sizeTaken(ArrayKind kind, GLint size) {
    switch (kind) {
        case ArrayKind::Vertex: return size >= 2 && size <= 4;
        case ArrayKind::Color: return size == 3 || size == 4;
        case ArrayKind::Normal: return size == 3;
        default: return size >= 1 && size <= 4;
    }
}

int typeBytes(GLenum type) {
    switch (type) {
        case GL_BYTE:
        case GL_UNSIGNED_BYTE: return 1;
        case GL_SHORT:
        case GL_UNSIGNED_SHORT: return 2;
        case GL_DOUBLE: return 8;
        default: return 4;
    }
}

template <typename T>
T load(const unsigned char* p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// One component; colours and normals of integer types map to [-1, 1] or [0, 1] as GL 2.x's rule.
float component(GLenum type, const unsigned char* p, bool normalized) {
    switch (type) {
        case GL_BYTE: {
            const float v = load<signed char>(p);
            return normalized ? (2.0f * v + 1.0f) / 255.0f : v;
        }
        case GL_UNSIGNED_BYTE: return normalized ? load<unsigned char>(p) / 255.0f : load<unsigned char>(p);
        case GL_SHORT: {
            const float v = load<short>(p);
            return normalized ? (2.0f * v + 1.0f) / 65535.0f : v;
        }
        case GL_UNSIGNED_SHORT: return normalized ? load<unsigned short>(p) / 65535.0f : load<unsigned short>(p);
        case GL_INT: {
            const double v = load<int>(p);
            return static_cast<float>(normalized ? (2.0 * v + 1.0) / 4294967295.0 : v);
        }
        case GL_UNSIGNED_INT: {
            const double v = load<unsigned int>(p);
            return static_cast<float>(normalized ? v / 4294967295.0 : v);
        }
        case GL_DOUBLE: return static_cast<float>(load<double>(p));
        default: return load<float>(p);
    }
}

}  // namespace

void takeArrayPointer(ClientArray& a, ArrayKind kind, GLint size, GLenum type, GLsizei stride, const GLvoid* pointer) {
    if (!typeTaken(kind, type)) return recordError(GL_INVALID_ENUM);
    if (!sizeTaken(kind, size) || stride < 0) return recordError(GL_INVALID_VALUE);
    a.size = size;
    a.type = type;
    a.stride = stride;
    a.pointer = pointer;
    a.normalized = kind == ArrayKind::Color || kind == ArrayKind::Normal;
}

void readArrayElement(const ClientArray& a, int i, float* out, int room, const float* defaults) {
    const int bytes = typeBytes(a.type);
    const std::size_t stride = a.stride ? static_cast<std::size_t>(a.stride) : static_cast<std::size_t>(a.size * bytes);
    const unsigned char* p = static_cast<const unsigned char*>(a.pointer) + stride * static_cast<std::size_t>(i);
    for (int c = 0; c < room; ++c) out[c] = c < a.size ? component(a.type, p + c * bytes, a.normalized) : defaults[c];
}

int drawFullStore(GLenum& mode, int count) {
    Vertex* v = layer.vertices;
    int keep = 0;
    GLenum drawn = mode;
    switch (mode) {
        case GL_TRIANGLES: keep = count % 3; break;
        case GL_QUADS: keep = count % 4; break;
        case GL_LINES: keep = count % 2; break;
        case GL_LINE_STRIP: keep = 1; break;
        case GL_LINE_LOOP:
            // The rest goes on as a strip; glEnd (or the draw's end) closes it.
            layer.loopFirst = v[0];
            layer.closeLoop = true;
            drawn = mode = GL_LINE_STRIP;
            keep = 1;
            break;
        case GL_TRIANGLE_STRIP:
        case GL_QUAD_STRIP: keep = 2; break;  // an even count keeps the strip's turning
        case GL_TRIANGLE_FAN:
        case GL_POLYGON: keep = 2; break;   // the centre, and the last vertex
        default: break;                     // points
    }
    const bool fan = mode == GL_TRIANGLE_FAN || mode == GL_POLYGON;
    const bool joined = fan || mode == GL_LINE_STRIP || mode == GL_TRIANGLE_STRIP || mode == GL_QUAD_STRIP;
    drawVertices(drawn, v, joined ? count : count - keep);
    if (fan)
        v[1] = v[count - 1];
    else
        for (int k = 0; k < keep; ++k) v[k] = v[count - keep + k];
    return keep;
}

void closeLineLoop(int count) {
    if (!layer.closeLoop) return;
    layer.closeLoop = false;
    if (count < 1) return;
    layer.vertices[1] = layer.loopFirst;
    layer.vertices[0] = layer.vertices[count - 1];
    drawVertices(GL_LINES, layer.vertices, 2);
}

}  // namespace shaderlayer
