// The shader layer's draws: immediate mode (glBegin ... glEnd with the
// current colour, normal and texture coordinates of every unit), the client
// arrays of the text, the matrix calls, and the program and uniforms of each
// draw. Vertices are gathered into arrays made at install and streamed, with
// only the attributes the draw's program reads, into one buffer object
// (shader_layer_stream.cpp), each draw (or batch, with its indices) in one
// write; nothing is allocated per draw. Quads become triangles, quad strips
// triangle strips, polygons fans.
#define EMBM_GL_NO_MACROS
#include <cstddef>
#include <cstring>

#include "platform/gl/shader_layer_context.h"
#include "platform/gl/shader_layer_program_text.h"

namespace shaderlayer {

namespace {

// A flat quad strip of MAX_VERTICES becomes up to twice as many quad
// vertices, and those quads half as many again as triangles.
constexpr int EXPANDED_VERTICES = MAX_VERTICES * 3;

// --- current attributes ------------------------------------------------------

void setTexCoord(int unit, float s, float t, float r, float q) {
    float* c = layer.texcoord[unit];
    c[0] = s;
    c[1] = t;
    c[2] = r;
    c[3] = q;
}

int unitOf(GLenum unit) {
    const GLint index = static_cast<GLint>(unit) - GL_TEXTURE0;
    if (index < 0 || index >= LAYER_UNITS) {
        // A unit the driver has but the layer does not keep is no error; its coordinates are just
        // dropped. Were LAYER_UNITS 4 and driverUnits 8, unit 5 would give -1 silently and unit 8
        // would give -1 with GL_INVALID_ENUM.
        if (index < 0 || index >= layer.driverUnits) recordError(GL_INVALID_ENUM);
        return -1;
    }
    return index;
}

void EMBM_GLAPI layerColor3f(GLfloat r, GLfloat g, GLfloat b) {
    layer.color[0] = r;
    layer.color[1] = g;
    layer.color[2] = b;
    // Three-component colours are opaque; without this the alpha of an earlier glColor4f would
    // carry over.
    layer.color[3] = 1.0f;
}
void EMBM_GLAPI layerColor4f(GLfloat r, GLfloat g, GLfloat b, GLfloat a) {
    layer.color[0] = r;
    layer.color[1] = g;
    layer.color[2] = b;
    layer.color[3] = a;
}
void EMBM_GLAPI layerNormal3f(GLfloat x, GLfloat y, GLfloat z) {
    layer.normal[0] = x;
    layer.normal[1] = y;
    layer.normal[2] = z;
}
void EMBM_GLAPI layerNormal3fv(const GLfloat* v) { layerNormal3f(v[0], v[1], v[2]); }
void EMBM_GLAPI layerTexCoord2f(GLfloat s, GLfloat t) { setTexCoord(0, s, t, 0.0f, 1.0f); }
void EMBM_GLAPI layerMultiTexCoord1f(GLenum unit, GLfloat s) {
    int u = unitOf(unit);
    if (u >= 0) setTexCoord(u, s, 0.0f, 0.0f, 1.0f);
}
void EMBM_GLAPI layerMultiTexCoord1fv(GLenum unit, const GLfloat* v) { layerMultiTexCoord1f(unit, v[0]); }
void EMBM_GLAPI layerMultiTexCoord2f(GLenum unit, GLfloat s, GLfloat t) {
    int u = unitOf(unit);
    if (u >= 0) setTexCoord(u, s, t, 0.0f, 1.0f);
}
void EMBM_GLAPI layerMultiTexCoord2fv(GLenum unit, const GLfloat* v) { layerMultiTexCoord2f(unit, v[0], v[1]); }
void EMBM_GLAPI layerMultiTexCoord3f(GLenum unit, GLfloat s, GLfloat t, GLfloat r) {
    int u = unitOf(unit);
    if (u >= 0) setTexCoord(u, s, t, r, 1.0f);
}
void EMBM_GLAPI layerMultiTexCoord3fv(GLenum unit, const GLfloat* v) {
    layerMultiTexCoord3f(unit, v[0], v[1], v[2]);
}

// Takes a snapshot of the current attributes, so a later glColor or glNormal changes only the
// vertices that follow. The copies use the sizes of the Vertex fields, which must match those of
// the layer's arrays.
void currentVertex(Vertex& v, float x, float y, float z, float w) {
    v.position[0] = x;
    v.position[1] = y;
    v.position[2] = z;
    v.position[3] = w;
    std::memcpy(v.color, layer.color, sizeof v.color);
    std::memcpy(v.normal, layer.normal, sizeof v.normal);
    std::memcpy(v.texcoord, layer.texcoord, sizeof v.texcoord);
}

// --- drawing -----------------------------------------------------------------

// The primitive the driver draws for `mode`, with the vertices to send;
// quads are written as triangles into `layer.expanded`.
bool drawablePrimitive(GLenum& mode, const Vertex*& vertices, int& count) {
    switch (mode) {
        case GL_POINTS:
        case GL_LINES:
        case GL_LINE_STRIP:
        case GL_LINE_LOOP:
        case GL_TRIANGLES:
        case GL_TRIANGLE_STRIP:
        case GL_TRIANGLE_FAN: return true;
        // An odd last vertex completes no quad but would add a triangle to the strip: 7 vertices
        // become 6, which is 4 triangles for 2 quads.
        case GL_QUAD_STRIP: mode = GL_TRIANGLE_STRIP; count &= ~1; return true;
        case GL_POLYGON: mode = GL_TRIANGLE_FAN; return true;
        case GL_QUADS: {
            // From the last quad back: the quads of a flat quad strip are
            // already in layer.expanded, and each quad's triangles land at
            // or after its own vertices.
            const int quads = count / 4;
            // With two quads already in layer.expanded, quad 1 reads 4 to 7 and writes 6 to 11,
            // then quad 0 reads 0 to 3 and writes 0 to 5. Going forward, quad 0 would overwrite
            // vertices 4 and 5 before quad 1 had read them.
            for (int q = quads - 1; q >= 0; --q) {
                // Copies, not references: for quad 0 the output starts on its own vertices, and
                // writing out[3] would destroy v3 before out[5] takes it.
                const Vertex v0 = vertices[4 * q], v1 = vertices[4 * q + 1], v2 = vertices[4 * q + 2],
                             v3 = vertices[4 * q + 3];
                Vertex* out = layer.expanded + 6 * q;
                out[0] = v0;
                out[1] = v1;
                out[2] = v2;
                out[3] = v0;
                out[4] = v2;
                out[5] = v3;
            }
            mode = GL_TRIANGLES;
            vertices = layer.expanded;
            // Vertices beyond the last whole quad are dropped: 10 vertices make 2 quads, so 12
            // vertices are sent.
            count = quads * 6;
            return true;
        }
    }
    recordError(GL_INVALID_ENUM);
    return false;
}

// Tries the batch first and draws directly only what the batch turns down, such as points and
// lines. The mode, pointer and count are local copies which the helpers below may replace
// together, so they must be passed on as a set.
void draw(GLenum mode, const Vertex* vertices, int count) {
    if (count <= 0) return;
    if (layer.warmingUp) {
        // Only the program of the state, and what it reads, for the frames to come.
        if (prepareDraw()) programVertexParts(*layer.program);
        return;
    }
    flattenPrimitive(mode, vertices, count);
    // True means there is nothing left to do here, not that triangles were stored: it also covers
    // primitives with too few vertices and states whose program was refused.
    if (appendToBatch(mode, vertices, count)) return;
    // The triangles gathered so far come earlier in the program's order, so they must reach the
    // driver before this draw. It also empties batchBytes, which the loop below borrows.
    flushBatch();
    if (!drawablePrimitive(mode, vertices, count) || count <= 0) return;
    if (!prepareDraw()) return;
    const std::uint8_t parts = programVertexParts(*layer.program);
    const int stride = vertexStride(parts);
    // What the batch's store holds at once. Only triangles made of quads can
    // be longer (up to three times the vertex store), and they are drawn in
    // pieces of whole triangles.
    const int fits = static_cast<int>(BATCH_BYTES / static_cast<std::size_t>(stride));
    // A strip, fan or loop cannot simply be cut, since its pieces would have to share vertices;
    // separate triangles can.
    if (count > fits && mode != GL_TRIANGLES) return recordError(GL_OUT_OF_MEMORY);
    // Rounded down so that no triangle is split between two writes: with room for 100 vertices a
    // piece is 99, and 249 vertices go out as 99, 99 and 51.
    const int piece = mode == GL_TRIANGLES ? fits / 3 * 3 : fits;
    useVertexLayout(parts);
    for (int from = 0; from < count; from += piece) {
        const int n = count - from < piece ? count - from : piece;
        unsigned char* out = layer.batchBytes;  // free: the batch was just drawn
        for (int i = 0; i < n; ++i) out = packVertex(vertices[from + i], parts, out);
        const GLint first = streamWrite(layer.batchBytes, static_cast<GLsizeiptr>(n) * stride, stride, nullptr, 0);
        // Pieces already sent stay drawn; only the rest of the primitive is lost.
        if (first < 0) return recordError(GL_OUT_OF_MEMORY);
        glDriver.glDrawArrays(mode, first, n);
        ++layer.stats.draws;
    }
}

// --- immediate mode ----------------------------------------------------------

void EMBM_GLAPI layerBegin(GLenum mode) {
    // A nested glBegin leaves the primitive under way as it was, with its mode and vertices.
    if (layer.inBegin) return recordError(GL_INVALID_OPERATION);
    layer.inBegin = true;
    layer.beginMode = mode;
    layer.vertexCount = 0;
    // The flag belongs to one primitive; left over from an earlier long loop, it would give this
    // one a closing segment it should not have.
    layer.closeLoop = false;
}

void EMBM_GLAPI layerEnd() {
    if (!layer.inBegin) return recordError(GL_INVALID_OPERATION);  // no flush either: nothing was drawn
    layer.inBegin = false;
    // The pointer has to be layer.vertices itself: flattenPrimitive compares it and leaves
    // vertices held anywhere else without their flat colours.
    draw(layer.beginMode, layer.vertices, layer.vertexCount);
    // Comes after the draw, because the closing segment of a loop sent in pieces follows its last
    // piece.
    closeLineLoop(layer.vertexCount);
}

void emitVertex(float x, float y, float z) {
    if (!layer.inBegin) return;  // outside glBegin/glEnd a vertex does nothing
    // The store is emptied only when one more vertex arrives, so a primitive of exactly 16384
    // vertices still goes out whole from glEnd. The 16385th draws the complete part and lands
    // behind the vertices kept at the front. beginMode is passed by reference because a line loop
    // goes on as a strip.
    if (layer.vertexCount == MAX_VERTICES) layer.vertexCount = drawFullStore(layer.beginMode, layer.vertexCount);
    currentVertex(layer.vertices[layer.vertexCount++], x, y, z, 1.0f);
}

void EMBM_GLAPI layerVertex2f(GLfloat x, GLfloat y) { emitVertex(x, y, 0.0f); }
void EMBM_GLAPI layerVertex3f(GLfloat x, GLfloat y, GLfloat z) { emitVertex(x, y, z); }
void EMBM_GLAPI layerVertex3fv(const GLfloat* v) { emitVertex(v[0], v[1], v[2]); }

// --- client arrays -----------------------------------------------------------

ClientArray* clientArray(GLenum array) {
    switch (array) {
        case GL_VERTEX_ARRAY: return &layer.vertexArray;
        case GL_COLOR_ARRAY: return &layer.colorArray;
        case GL_NORMAL_ARRAY: return &layer.normalArray;
        // The client unit counts at the time of the call: switching it afterwards does not move a
        // pointer or an enable already set.
        case GL_TEXTURE_COORD_ARRAY: return &layer.texcoordArray[layer.clientUnit];
    }
    return nullptr;
}

void EMBM_GLAPI layerEnableClientState(GLenum array) {
    // Only the flag changes; the pointer and format stay, so an array can be disabled and enabled
    // again without being specified anew.
    if (ClientArray* a = clientArray(array)) a->enabled = true;
    else recordError(GL_INVALID_ENUM);
}
void EMBM_GLAPI layerDisableClientState(GLenum array) {
    if (ClientArray* a = clientArray(array)) a->enabled = false;
    else recordError(GL_INVALID_ENUM);
}

void EMBM_GLAPI layerVertexPointer(GLint size, GLenum type, GLsizei stride, const GLvoid* pointer) {
    takeArrayPointer(layer.vertexArray, ArrayKind::Vertex, size, type, stride, pointer);
}
void EMBM_GLAPI layerTexCoordPointer(GLint size, GLenum type, GLsizei stride, const GLvoid* pointer) {
    takeArrayPointer(layer.texcoordArray[layer.clientUnit], ArrayKind::TexCoord, size, type, stride, pointer);
}
void EMBM_GLAPI layerColorPointer(GLint size, GLenum type, GLsizei stride, const GLvoid* pointer) {
    takeArrayPointer(layer.colorArray, ArrayKind::Color, size, type, stride, pointer);
}
void EMBM_GLAPI layerNormalPointer(GLenum type, GLsizei stride, const GLvoid* pointer) {
    // glNormalPointer has no size parameter, as normals have three components.
    takeArrayPointer(layer.normalArray, ArrayKind::Normal, 3, type, stride, pointer);
}

void EMBM_GLAPI layerGetPointerv(GLenum pname, GLvoid** params) {
    if (!params) return;
    switch (pname) {
        case GL_VERTEX_ARRAY_POINTER: *params = const_cast<GLvoid*>(layer.vertexArray.pointer); break;
        case GL_TEXTURE_COORD_ARRAY_POINTER:
            *params = const_cast<GLvoid*>(layer.texcoordArray[layer.clientUnit].pointer);
            break;
        default: recordError(GL_INVALID_ENUM); break;
    }
}

void EMBM_GLAPI layerDrawArrays(GLenum mode, GLint first, GLsizei count) {
    if (layer.inBegin) return recordError(GL_INVALID_OPERATION);
    if (first < 0 || count < 0) return recordError(GL_INVALID_VALUE);
    // Without positions there is nothing to draw, and GL reports no error for it.
    if (!layer.vertexArray.enabled || !layer.vertexArray.pointer) return;
    layer.closeLoop = false;
    int stored = 0;
    static const float POSITION_DEFAULT[4] = {0, 0, 0, 1};
    static const float TEXCOORD_DEFAULT[4] = {0, 0, 0, 1};
    static const float COLOR_DEFAULT[4] = {0, 0, 0, 1};
    for (GLsizei i = 0; i < count; ++i) {
        // Checked before each store, as in emitVertex. The mode may change here, which is why the
        // draw after the loop uses the parameter and not a saved copy.
        if (stored == MAX_VERTICES) stored = drawFullStore(mode, stored);
        Vertex& v = layer.vertices[stored++];
        // Fills every attribute from the current values first, so those whose array is disabled
        // keep them; the enabled arrays then overwrite their own. The elements are read during
        // this call, and the caller may change its memory afterwards.
        currentVertex(v, 0.0f, 0.0f, 0.0f, 1.0f);
        // Missing components come from the defaults: an array of size 2 holding (3, 5) gives the
        // position (3, 5, 0, 1).
        readArrayElement(layer.vertexArray, first + i, v.position, 4, POSITION_DEFAULT);
        if (layer.colorArray.enabled && layer.colorArray.pointer)
            readArrayElement(layer.colorArray, first + i, v.color, 4, COLOR_DEFAULT);
        if (layer.normalArray.enabled && layer.normalArray.pointer)
            readArrayElement(layer.normalArray, first + i, v.normal, 3, POSITION_DEFAULT);
        // Each unit has its own array, so the client unit selected at the moment plays no part.
        for (int u = 0; u < LAYER_UNITS; ++u) {
            const ClientArray& a = layer.texcoordArray[u];
            if (a.enabled && a.pointer) readArrayElement(a, first + i, v.texcoord[u], 4, TEXCOORD_DEFAULT);
        }
    }
    draw(mode, layer.vertices, stored);
    closeLineLoop(stored);
}

// --- matrices ----------------------------------------------------------------

Matrix4 fromFloats(const GLfloat* m) {
    // Reads a whole matrix from the pointer, in the order it is later handed to glUniformMatrix4fv
    // without transposing.
    Matrix4 r;
    std::memcpy(r.m, m, sizeof r.m);
    return r;
}

// Neither this nor the other matrix calls are among the names in joinsBatches, so triangles
// gathered under the old matrix are drawn before it changes.
void EMBM_GLAPI layerMatrixMode(GLenum mode) {
    if (!layer.matrices.setMode(mode)) recordError(GL_INVALID_ENUM);
}
void EMBM_GLAPI layerLoadIdentity() { layer.matrices.load(Matrix4{}); }
void EMBM_GLAPI layerLoadMatrixf(const GLfloat* m) { layer.matrices.load(fromFloats(m)); }
void EMBM_GLAPI layerMultMatrixf(const GLfloat* m) { layer.matrices.multiply(fromFloats(m)); }
void EMBM_GLAPI layerPushMatrix() {
    // A failed push is reported as an error, like a failed pop below.
    if (layer.matrices.push() != StackError::None) recordError(GL_STACK_OVERFLOW);
}
void EMBM_GLAPI layerPopMatrix() {
    if (layer.matrices.pop() != StackError::None) recordError(GL_STACK_UNDERFLOW);
}
void EMBM_GLAPI layerOrtho(GLdouble l, GLdouble r, GLdouble b, GLdouble t, GLdouble n, GLdouble f) {
    // Equal bounds would make the projection divide by zero; the current matrix is left untouched.
    if (l == r || b == t || n == f) return recordError(GL_INVALID_VALUE);
    layer.matrices.multiply(orthoMatrix(l, r, b, t, n, f));
}
void EMBM_GLAPI layerTranslatef(GLfloat x, GLfloat y, GLfloat z) { layer.matrices.multiply(translationMatrix(x, y, z)); }
void EMBM_GLAPI layerScalef(GLfloat x, GLfloat y, GLfloat z) { layer.matrices.multiply(scalingMatrix(x, y, z)); }
void EMBM_GLAPI layerRotatef(GLfloat a, GLfloat x, GLfloat y, GLfloat z) {
    layer.matrices.multiply(rotationMatrix(a, x, y, z));
}
void EMBM_GLAPI layerPerspective(GLdouble fovy, GLdouble aspect, GLdouble zNear, GLdouble zFar) {
    layer.matrices.multiply(perspectiveMatrix(fovy, aspect, zNear, zFar));
}

// --- the program of a draw ---------------------------------------------------

void buildKey() { buildProgramKey(layer.key); }

// Uniform values belong to the program object, so each Program remembers the serials it was last
// sent and is compared on its own. The program must already be in use, since glUniform calls act
// on the current one.
void sendUniforms(Program& p) {
    MatrixStacks& m = layer.matrices;
    // The uniform called projection receives projection times modelview, so a change of either
    // matrix makes it stale. The serials are stored only after this test; storing the modelview's
    // earlier would hide its change here.
    if (p.modelviewSerial != m.modelviewSerial || p.projectionSerial != m.projectionSerial) {
        const Matrix4 mvp = multiply(m.projection(), m.modelview());
        glDriver.glUniformMatrix4fv(p.projection, 1, GL_FALSE, mvp.m);
    }
    if (p.modelviewSerial != m.modelviewSerial) {
        glDriver.glUniformMatrix4fv(p.modelview, 1, GL_FALSE, m.modelview().m);
        // A negative location means the program has no such uniform, which also saves computing
        // the matrix.
        if (p.normalMatrix >= 0) {
            float n[9];
            normalMatrix(m.modelview(), n);
            glDriver.glUniformMatrix3fv(p.normalMatrix, 1, GL_FALSE, n);
        }
        p.modelviewSerial = m.modelviewSerial;
    }
    p.projectionSerial = m.projectionSerial;
    if (p.textureSerial != m.textureSerial) {
        if (p.texMatrix >= 0) {
            // The units' matrices go in one array upload, 16 floats each: unit 2 starts at element
            // 32.
            float all[16 * LAYER_UNITS];
            for (int u = 0; u < LAYER_UNITS; ++u) std::memcpy(all + 16 * u, m.texture(u).m, sizeof(float) * 16);
            glDriver.glUniformMatrix4fv(p.texMatrix, LAYER_UNITS, GL_FALSE, all);
        }
        p.textureSerial = m.textureSerial;
    }
    if (p.envSerial != layer.envSerial) {
        if (p.envColor >= 0) glDriver.glUniform4fv(p.envColor, LAYER_UNITS, &layer.envColor[0][0]);
        // Noted even when the program has no such uniform, so the comparison passes until the next
        // change.
        p.envSerial = layer.envSerial;
    }
    if (p.bumpSerial != layer.bumpSerial) {
        if (p.bumpMatrix >= 0) glDriver.glUniform4fv(p.bumpMatrix, LAYER_UNITS, &layer.bumpMatrix[0][0]);
        p.bumpSerial = layer.bumpSerial;
    }
    sendStateUniforms(p);
}

}  // namespace

void drawVertices(GLenum mode, const Vertex* vertices, int count) { draw(mode, vertices, count); }

bool prepareDraw() {
    // The key is rebuilt and looked up only after a state change marked it dirty. It starts out
    // dirty, so the first draw finds a program before the pointer is used below.
    if (layer.keyDirty) {
        buildKey();
        bool built = false;
        layer.program = layer.programs.find(layer.key, layer.dialect, built);
        if (built) {
            // GL may give a deleted program's name to a new one; the comparison below would then
            // take the new program for the bound one and skip glUseProgram.
            layer.programInUse = 0;  // the entry may have held a program deleted to make room
            ++layer.stats.programsBuilt;
            if (!layer.program->name) ++layer.stats.programsRejected;
        }
        // Cleared for a rejected program too: later draws in the same state are refused at once,
        // without another lookup.
        layer.keyDirty = false;
    }
    if (!layer.program->name) return refuseDraw();
    if (layer.programInUse != layer.program->name) {
        glDriver.glUseProgram(layer.program->name);
        layer.programInUse = layer.program->name;
    }
    // Runs for every prepared draw, as matrices and other values can change while the program
    // stays the same. It must follow glUseProgram.
    sendUniforms(*layer.program);
    return true;
}

bool createStreamObjects() {
    layer.vertices = new Vertex[MAX_VERTICES];
    // Room for the worst case: a flat quad strip of 16384 vertices has 8191 quads, which are 32764
    // quad vertices and then 49146 triangle vertices, within the 49152 here.
    layer.expanded = new Vertex[EXPANDED_VERTICES];
    glDriver.glGenVertexArrays(1, &layer.vertexArrayObject);
    // Bound before the stream is created, because the index buffer binding is recorded in the
    // bound vertex array object.
    glDriver.glBindVertexArray(layer.vertexArrayObject);
    const bool stream = createStream();
    // The new vertex array object describes no attributes yet, so a layout remembered from an
    // earlier install must not count as set.
    layer.arrayParts = 0;
    useVertexLayout(PART_COLOR | PART_NORMAL);
    // The batch's memory is allocated only if the steps before succeeded. After a failure
    // releaseStreamObjects can still clean up, since pointers never set are null.
    return layer.vertexArrayObject != 0 && stream && createBatchObjects();
}

void releaseStreamObjects(bool contextLost) {
    releaseBatchObjects(contextLost);
    releaseStream(contextLost);
    // With the context lost its object names mean nothing any more, so only the layer's own memory
    // is freed.
    if (!contextLost && layer.vertexArrayObject) {
        glDriver.glBindVertexArray(0);
        glDriver.glDeleteVertexArrays(1, &layer.vertexArrayObject);
    }
    layer.vertexArrayObject = 0;
    delete[] layer.vertices;
    delete[] layer.expanded;
    // Null pointers make a second release harmless, as delete[] ignores them.
    layer.vertices = nullptr;
    layer.expanded = nullptr;
}

// Has to run before installFlushingEntries, which copies the table and puts its flushes in front
// of the entries found there. An entry set afterwards would replace the flushing one.
void installImmediateEntries() {
    glTable.glBegin = &layerBegin;
    glTable.glEnd = &layerEnd;
    glTable.glVertex2f = &layerVertex2f;
    glTable.glVertex3f = &layerVertex3f;
    glTable.glVertex3fv = &layerVertex3fv;
    glTable.glNormal3f = &layerNormal3f;
    glTable.glNormal3fv = &layerNormal3fv;
    glTable.glTexCoord2f = &layerTexCoord2f;
    glTable.glColor3f = &layerColor3f;
    glTable.glColor4f = &layerColor4f;
    glTable.glMultiTexCoord1fARB = &layerMultiTexCoord1f;
    glTable.glMultiTexCoord1fvARB = &layerMultiTexCoord1fv;
    glTable.glMultiTexCoord2fARB = &layerMultiTexCoord2f;
    glTable.glMultiTexCoord2fvARB = &layerMultiTexCoord2fv;
    glTable.glMultiTexCoord3fARB = &layerMultiTexCoord3f;
    glTable.glMultiTexCoord3fvARB = &layerMultiTexCoord3fv;
    glTable.glVertexPointer = &layerVertexPointer;
    glTable.glTexCoordPointer = &layerTexCoordPointer;
    glTable.glColorPointer = &layerColorPointer;
    glTable.glNormalPointer = &layerNormalPointer;
    glTable.glEnableClientState = &layerEnableClientState;
    glTable.glDisableClientState = &layerDisableClientState;
    glTable.glDrawArrays = &layerDrawArrays;
    glTable.glGetPointerv = &layerGetPointerv;
    glTable.glMatrixMode = &layerMatrixMode;
    glTable.glLoadIdentity = &layerLoadIdentity;
    glTable.glLoadMatrixf = &layerLoadMatrixf;
    glTable.glMultMatrixf = &layerMultMatrixf;
    glTable.glPushMatrix = &layerPushMatrix;
    glTable.glPopMatrix = &layerPopMatrix;
    glTable.glOrtho = &layerOrtho;
    glTable.glTranslatef = &layerTranslatef;
    glTable.glScalef = &layerScalef;
    glTable.glRotatef = &layerRotatef;
    glTable.gluPerspective = &layerPerspective;
}

}  // namespace shaderlayer
