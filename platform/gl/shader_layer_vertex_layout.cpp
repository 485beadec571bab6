// The vertices the shader layer streams carry only the attributes the draw's
// program reads: the position always, the colour, the normal and each
// unit's texture coordinates where the linked program has them active (the
// text's vertices need no normal, a single unit's draw one set of
// coordinates, not four). The driver is asked once per program.
#define EMBM_GL_NO_MACROS
#include <cstddef>
#include <cstring>

#include "platform/gl/shader_layer_context.h"

namespace shaderlayer {

namespace {

constexpr std::uint8_t KNOWN = 0x80;  // the driver has been asked
constexpr std::uint8_t ALL_PARTS = PART_COLOR | PART_NORMAL | (((1u << LAYER_UNITS) - 1u) << 2);

std::uint8_t texcoordPart(int unit) { return static_cast<std::uint8_t>(PART_TEXCOORD0 << unit); }

}  // namespace

std::uint8_t programVertexParts(Program& program) {
    if (program.vertexParts & KNOWN) return static_cast<std::uint8_t>(program.vertexParts & ~KNOWN);
    std::uint8_t parts = ALL_PARTS;
    if (glDriver.glGetAttribLocation && program.name) {
        parts = 0;
        if (glDriver.glGetAttribLocation(program.name, "aColor") >= 0) parts |= PART_COLOR;
        if (glDriver.glGetAttribLocation(program.name, "aNormal") >= 0) parts |= PART_NORMAL;
        for (int u = 0; u < LAYER_UNITS; ++u) {
            char name[16] = "aTexCoord0";
            name[9] = static_cast<char>('0' + u);
            if (glDriver.glGetAttribLocation(program.name, name) >= 0) parts |= texcoordPart(u);
        }
    }
    program.vertexParts = static_cast<std::uint8_t>(parts | KNOWN);
    return parts;
}

int vertexStride(std::uint8_t parts) {
    int floats = 4;
    if (parts & PART_COLOR) floats += 4;
    if (parts & PART_NORMAL) floats += 3;
    for (int u = 0; u < LAYER_UNITS; ++u)
        if (parts & texcoordPart(u)) floats += 4;
    return floats * static_cast<int>(sizeof(float));
}

unsigned char* packVertex(const Vertex& v, std::uint8_t parts, unsigned char* out) {
    auto put = [&out](const float* values, std::size_t count) {
        std::memcpy(out, values, sizeof(float) * count);
        out += sizeof(float) * count;
    };
    put(v.position, 4);
    if (parts & PART_COLOR) put(v.color, 4);
    if (parts & PART_NORMAL) put(v.normal, 3);
    for (int u = 0; u < LAYER_UNITS; ++u)
        if (parts & texcoordPart(u)) put(v.texcoord[u], 4);
    return out;
}

void useVertexLayout(std::uint8_t parts) {
    if (layer.arrayParts == (parts | KNOWN)) return;
    layer.arrayParts = static_cast<std::uint8_t>(parts | KNOWN);
    const GLsizei stride = vertexStride(parts);
    std::size_t offset = 0;
    auto attribute = [&](GLuint index, GLint size, bool present) {
        if (!present) {
            glDriver.glDisableVertexAttribArray(index);
            return;
        }
        glDriver.glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
        glDriver.glEnableVertexAttribArray(index);
        offset += sizeof(float) * static_cast<std::size_t>(size);
    };
    attribute(ATTR_POSITION, 4, true);
    attribute(ATTR_COLOR, 4, (parts & PART_COLOR) != 0);
    attribute(ATTR_NORMAL, 3, (parts & PART_NORMAL) != 0);
    for (int u = 0; u < LAYER_UNITS; ++u) attribute(ATTR_TEXCOORD0 + static_cast<GLuint>(u), 4, (parts & texcoordPart(u)) != 0);
}

}  // namespace shaderlayer
