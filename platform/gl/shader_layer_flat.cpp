// GL_FLAT for the primitives that become triangles whose last vertex is not
// the primitive's provoking vertex. Triangles, strips, fans, lines and
// points keep GL's order, and the program's flat colour takes their last
// vertex as GL does; a quad's provoking vertex is its fourth, a quad strip's
// the fourth of each quad, a polygon's its first, so their vertices take
// that colour before they are drawn.
#define EMBM_GL_NO_MACROS
#include <cstring>

#include "platform/gl/shader_layer_context.h"

namespace shaderlayer {

namespace {

// The provoking vertex's colour, and with lighting its normal, which the
// lit colour depends on too (exactly so for directional lights seen from
// afar; a positional light or a local viewer depends on the position, which
// stays).
void paint(Vertex& v, const Vertex& provoking) {
    std::memcpy(v.color, provoking.color, sizeof v.color);
    if (layer.lighting) std::memcpy(v.normal, provoking.normal, sizeof v.normal);
}

}  // namespace

void flattenPrimitive(GLenum& mode, const Vertex*& vertices, int& count) {
    if (layer.shadeModel != GL_FLAT || vertices != layer.vertices) return;
    Vertex* v = layer.vertices;  // the layer's own copy of the primitive
    switch (mode) {
        case GL_QUADS:
            for (int q = 0; q + 3 < count; q += 4) {
                for (int i = 0; i < 3; ++i) paint(v[q + i], v[q + 3]);
            }
            break;
        case GL_POLYGON:
            for (int i = 1; i < count; ++i) paint(v[i], v[0]);
            break;
        case GL_QUAD_STRIP: {
            // Each quad on its own, in the boundary order of a quad.
            Vertex* out = layer.expanded;
            int written = 0;
            for (int i = 0; i + 3 < count; i += 2) {
                const int order[4] = {i, i + 1, i + 3, i + 2};
                for (int k = 0; k < 4; ++k) {
                    out[written + k] = v[order[k]];
                    paint(out[written + k], v[i + 3]);
                }
                written += 4;
            }
            mode = GL_QUADS;
            vertices = layer.expanded;
            count = written;
            break;
        }
        default: break;
    }
}

}  // namespace shaderlayer
