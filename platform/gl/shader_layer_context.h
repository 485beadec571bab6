// What the parts of the shader layer share: the state it keeps for the
// program, and the functions one part calls in another. Internal to
// platform/gl/shader_layer_*.cpp.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/gl/gl_api.h"
#include "platform/gl/shader_layer.h"
#include "platform/gl/shader_layer_matrices.h"
#include "platform/gl/shader_layer_program_cache.h"
#include "platform/gl/shader_layer_state.h"
#include "platform/gl/texture_environment.h"

namespace shaderlayer {

// What the layer knows of one texture object (by name, below TEXTURE_NAMES).
struct TextureInfo {
    std::uint8_t known = 0;  // 1: level 0 was specified through the layer
    std::uint8_t layout = LAYOUT_RGBA;
    std::uint8_t formatClass = texenv::FORMAT_COLOR_ALPHA;
    std::uint8_t generateMipmap = 0;  // GL_GENERATE_MIPMAP_SGIS
    std::uint8_t cubeFaces = 0;       // faces whose level 0 is specified
    std::uint16_t width = 0, height = 0;  // of level 0 (ES 3.0 cannot be asked)
    // Completeness as GL defines it: the levels specified, per cube face (a
    // 2-D texture uses face 0), with the size of each level.
    std::uint16_t faceLevels[6] = {};
    std::uint16_t levelWidth[16] = {}, levelHeight[16] = {};
    std::uint8_t mipmapFilter = 1;  // the minifying filter reads mipmaps (GL's default does)
    std::uint8_t baseLevel = 0;
    std::uint16_t maxLevel = 1000;
};
constexpr GLuint TEXTURE_NAMES = 4096;
constexpr int LARGE_NAME_SLOTS = 256;  // live textures named TEXTURE_NAMES or more

struct ClientArray {
    bool enabled = false;
    bool normalized = false;  // integers map to [0, 1] or [-1, 1] (colours, normals)
    GLint size = 4;
    GLenum type = GL_FLOAT;
    GLsizei stride = 0;
    const GLvoid* pointer = nullptr;
};

constexpr int MAX_VERTICES = 16384;  // per glBegin/glEnd or per glDrawArrays

// How the stream is written (shader_layer_stream.cpp).
enum class StreamWay { SubData, MappedPerWrite, Persistent };

struct LayerContext {
    bool installed = false;
    ShaderDialect dialect = ShaderDialect::Glsl330;
    bool es = false;
    GLenum pendingError = GL_NO_ERROR;

    MatrixStacks matrices;
    int activeUnit = 0;
    int clientUnit = 0;
    int driverUnits = 0;

    // Current vertex attributes.
    float color[4] = {1, 1, 1, 1};
    float normal[3] = {0, 0, 1};
    float texcoord[LAYER_UNITS][4] = {{0, 0, 0, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}};

    // Texture units.
    texenv::UnitState units[LAYER_UNITS];
    float envColor[LAYER_UNITS][4] = {};
    std::uint8_t texgenMode[LAYER_UNITS][4] = {};  // TexGen per s, t, r, q
    bool texgenEnabled[LAYER_UNITS][4] = {};
    GLuint bound2D[LAYER_UNITS] = {};
    GLuint boundCube[LAYER_UNITS] = {};
    float bumpMatrix[LAYER_UNITS][4] = {{1, 0, 0, 1}, {1, 0, 0, 1}, {1, 0, 0, 1}, {1, 0, 0, 1}};
    // Texgen planes per unit and coordinate; eye planes as the modelview
    // at glTexGen made them.
    float objectPlane[LAYER_UNITS][4][4] = {};
    float eyePlane[LAYER_UNITS][4][4] = {};
    float lodBias[LAYER_UNITS] = {};  // GL_TEXTURE_FILTER_CONTROL's GL_TEXTURE_LOD_BIAS
    TextureInfo textures[TEXTURE_NAMES];
    GLuint largeNames[LARGE_NAME_SLOTS] = {};  // 0: a free slot
    TextureInfo largeTextures[LARGE_NAME_SLOTS];

    // Other fixed state kept and answered.
    bool lighting = false, normalize = false, rescaleNormal = false, colorMaterial = false, alphaTest = false,
         fog = false, colorSum = false;
    bool lights[8] = {};
    GLenum shadeModel = GL_SMOOTH;
    GLenum polygonMode[2] = {GL_FILL, GL_FILL};

    // Serials of uniform values, bumped at every change.
    std::uint32_t envSerial = 1, bumpSerial = 1, texgenSerial = 1;
    bool keyDirty = true;
    ProgramKey key{};
    Program* program = nullptr;
    GLuint programInUse = 0;

    // Draws.
    ClientArray vertexArray, colorArray, normalArray, texcoordArray[LAYER_UNITS];
    bool inBegin = false;
    GLenum beginMode = 0;
    int vertexCount = 0;
    // A line loop longer than the vertex store: drawn as a strip, closed at its end.
    bool closeLoop = false;
    Vertex loopFirst{};
    Vertex* vertices = nullptr;  // MAX_VERTICES, the primitive being sent
    Vertex* expanded = nullptr;  // 3 * MAX_VERTICES: quads as triangles, flat quad strips as quads
    GLuint vertexArrayObject = 0;
    // Vertices (and the indices of a batch) are streamed into one buffer,
    // bound for both in the vertex array object where the context can map.
    GLuint streamBuffer = 0;
    GLuint readFramebuffer = 0;  // glGetTexImage reads a texture through it
    GLsizeiptr streamSize = 0;
    GLsizeiptr streamOffset = 0;
    StreamWay stream = StreamWay::SubData;
    bool mapping = false;  // the stream mapped (persistently or per write): a batch's indices beside its vertices
    std::uint8_t arrayParts = 0;  // the vertex layout the attribute pointers describe
    // Triangles of successive draws of one state, drawn as one (shader_layer_batch.cpp):
    // packed vertices and their indices, or, where the stream cannot be
    // mapped (WebGL 2), the triangles' vertices one after another.
    unsigned char* batchBytes = nullptr;  // BATCH_BYTES
    GLuint* batchIndices = nullptr;       // BATCH_INDICES
    int batchVertexCount = 0;
    int batchIndexCount = 0;
    std::uint8_t batchParts = 0;
    int batchStride = 0;
    bool batchIndexed = false;
    // A warm-up pass (shader_layer_warm_up.h): draws build their programs, and draw nothing.
    bool warmingUp = false;

    char extensions[1024] = "";
    ProgramCache programs;
    ShaderLayerStats stats;
};

extern LayerContext layer;

void recordError(GLenum error);

// Program keys and the uniforms of the state (shader_layer_key.cpp).
void buildProgramKey(ProgramKey& key);
void sendStateUniforms(Program& p);
// A draw whose state has no program: GL_INVALID_OPERATION, and said once.
bool refuseDraw();
// After the programs built ahead of use: one line naming those the driver
// rejected, if any; returns how many.
int reportUnbuiltPrograms();
// The flat shade model's colours for primitives whose provoking vertex the
// triangles they become would lose (quads, quad strips, polygons): written
// as separate triangles into `layer.expanded` (shader_layer_flat.cpp).
void flattenPrimitive(GLenum& mode, const Vertex*& vertices, int& count);

// Texture units, enables and environments (shader_layer_units.cpp).
void installUnitEntries();

// Client arrays and long primitives (shader_layer_arrays.cpp).
enum class ArrayKind { Vertex, Color, Normal, TexCoord };
// glVertexPointer and its kin: the types and sizes GL takes for the kind
// (else GL_INVALID_ENUM for the type, GL_INVALID_VALUE for size or stride).
void takeArrayPointer(ClientArray& a, ArrayKind kind, GLint size, GLenum type, GLsizei stride, const GLvoid* pointer);
// Element `i` of an array as floats; components past its size from `defaults`.
void readArrayElement(const ClientArray& a, int i, float* out, int room, const float* defaults);
// `count` (MAX_VERTICES) vertices of a primitive fill layer.vertices: draws
// the complete part and moves what the rest of the primitive still needs to
// the front; returns how many vertices are kept. A line loop goes on as a strip.
int drawFullStore(GLenum& mode, int count);
// After the last piece of a line loop drawn in pieces: its closing segment.
void closeLineLoop(int count);

// Draws (shader_layer_immediate.cpp).
// One primitive of the layer's vertices, through the batch.
void drawVertices(GLenum mode, const Vertex* vertices, int count);
bool createStreamObjects();
void releaseStreamObjects(bool contextLost);
void installImmediateEntries();
// Binds the program of the current state with its uniforms up to date.
bool prepareDraw();
// The stream buffer, bound to GL_ARRAY_BUFFER (and, where it maps, to
// GL_ELEMENT_ARRAY_BUFFER of the bound vertex array object); shader_layer_stream.cpp.
bool createStream();
void releaseStream(bool contextLost);
// Writes `vertexBytes` of vertices `stride` bytes apart, then `indexCount`
// indices made to count from the first of them, into the stream (orphaned
// when full) at a part no earlier draw uses, with one map or one
// glBufferSubData; returns the first vertex's number, -1 if it cannot fit.
// `indices` is the caller's scratch, which it may change.
GLint streamWrite(const unsigned char* vertices, GLsizeiptr vertexBytes, int stride, GLuint* indices, int indexCount);

// Batches (shader_layer_batch.cpp): triangles of successive draws of one
// state are gathered and drawn as one at the next call that is not a vertex,
// an attribute or a draw.
constexpr int BATCH_VERTICES = 32768;
constexpr int BATCH_INDICES = 3 * BATCH_VERTICES;
constexpr std::size_t BATCH_BYTES = 4 * 1024 * 1024;
// False when the primitive cannot join a batch (then it is drawn at once).
bool appendToBatch(GLenum mode, const Vertex* vertices, int count);
void flushBatch();
bool createBatchObjects();
void releaseBatchObjects(bool contextLost);
// Puts a flush in front of every entry that is not a vertex, an attribute or
// a draw (call it last, with every other entry in place).
void installFlushingEntries();

// Textures (shader_layer_textures.cpp).
void installTextureEntries();
// What the layer knows of texture `name` (a record that knows nothing yet
// for a name not seen); null only when LARGE_NAME_SLOTS live textures with
// large names are already followed.
TextureInfo* textureInfo(GLuint name);
// After glDeleteTextures: the name's record is free again.
void forgetTexture(GLuint name);
// True when texture `name` is complete for `target` (TARGET_2D, TARGET_CUBE).
bool textureComplete(GLuint name, std::uint8_t target);
// Deletes (or, with `contextLost`, forgets) the framebuffer glGetTexImage reads through.
void releaseTextureObjects(bool contextLost);

// Vertex layouts (shader_layer_vertex_layout.cpp): the position always, the
// other attributes where the draw's program reads them.
enum VertexPart : std::uint8_t { PART_COLOR = 1, PART_NORMAL = 2, PART_TEXCOORD0 = 4 };  // unit u: PART_TEXCOORD0 << u
std::uint8_t programVertexParts(Program& program);
int vertexStride(std::uint8_t parts);
// Writes the parts of `v` at `out`; returns the byte after them.
unsigned char* packVertex(const Vertex& v, std::uint8_t parts, unsigned char* out);
// Points the vertex array object's attributes at the stream for `parts`.
void useVertexLayout(std::uint8_t parts);

// Display lists, refused (shader_layer_lists.cpp).
void installListEntries();

// Queries (shader_layer_queries.cpp).
void installQueryEntries();
void buildExtensionString();

}  // namespace shaderlayer
