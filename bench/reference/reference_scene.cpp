/*
 * Uploads meshes, quads, programs and a framebuffer object once, then draws frames from them
 * through short helpers that share the same texture, program and vertex array names. Each frame
 * first renders the sphere map offscreen, because the object pass and the phase 1 quad sample it,
 * and then draws into the window: the object and skybox with depth testing, the flat quads and
 * text without. A failed construction step records an error and leaves the scene not ok, so ok()
 * has to be checked before the first frame.
 */
#include "bench/reference/reference_scene.h"

#include <cstddef>
#include <cstdint>
#include <vector>

#include "bench/reference/reference_gl.h"
#include "bench/reference/reference_meshes.h"
#include "math/gl_matrices.h"

namespace {

// Indices are stored and drawn as 16-bit values, so finer meshes must still keep every vertex
// number below 65536.
const int SPHERE_STACKS = 40;
const int SPHERE_SLICES = 40;
const int GRID_CELLS = 4;
const float CUBE_HALF_SIZE = 0.75f;
const float SKYBOX_HALF_SIZE = 10.0f;
// Flat drawing uses this fixed 800 x 600 space whatever the window's size; the orthographic matrix
// stretches it over the viewport.
const float TEXT_WIDTH = 800.0f;
const float TEXT_HEIGHT = 600.0f;

// The order must match the Uniform enum, since the constructor stores the location of entry u
// under enum value u.
const char* const UNIFORM_NAMES[] = {"modelview", "projection", "transform", "tint", "rotatedProjection", "eyeOffset"};

void setMatrix(GLint location, const float* m) { glUniformMatrix4fv(location, 1, GL_FALSE, m); }

// Records the layout in the bound vertex array and ties it to the buffer bound to GL_ARRAY_BUFFER,
// so both must be bound before the call. The pointers are byte offsets into that buffer.
void meshAttributes() {
    const GLsizei stride = sizeof(MeshVertex);
    glEnableVertexAttribArray(ATTRIBUTE_POSITION);
    glVertexAttribPointer(ATTRIBUTE_POSITION, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(ATTRIBUTE_NORMAL);
    glVertexAttribPointer(ATTRIBUTE_NORMAL, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(ATTRIBUTE_SURFACE);
    glVertexAttribPointer(ATTRIBUTE_SURFACE, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(MeshVertex, surface)));
}

// Leaves the given unit active, which later texture calls without a unit of their own rely on.
void bindTexture(int unit, GLenum target, GLuint texture) {
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(target, texture);
}

}  // namespace

// Each early return leaves ok_ false and the names not yet created at zero, which the destructor
// can still pass to the delete calls.
ReferenceScene::ReferenceScene(ReferenceContext& window, float bumpiness) : window_(window) {
    // Textures come first because the framebuffer below needs the sphere map's name and size.
    if (!loadReferenceTextures(textures_, bumpiness, error_)) return;
    for (int i = 0; i < static_cast<int>(ReferenceProgram::Count); ++i) {
        programs_[i] = buildReferenceProgram(static_cast<ReferenceProgram>(i), error_);
        if (!programs_[i]) return;
        // A uniform the program does not use gets location -1, which the glUniform calls silently
        // ignore.
        for (int u = 0; u < UniformCount; ++u) locations_[i][u] = glGetUniformLocation(programs_[i], UNIFORM_NAMES[u]);
    }

    glGenFramebuffers(1, &sphereMapFramebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, sphereMapFramebuffer_);
    // Only level 0 is a render target; smaller levels are derived from it after each pass.
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, textures_.sphereMap, 0);
    glGenRenderbuffers(1, &sphereMapDepth_);
    glBindRenderbuffer(GL_RENDERBUFFER, sphereMapDepth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, textures_.sphereMapSize, textures_.sphereMapSize);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sphereMapDepth_);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // Rebinding before the result is tested leaves the window's framebuffer bound on failure as
    // well as on success.
    glBindFramebuffer(GL_FRAMEBUFFER, window_.windowFramebuffer());
    if (!complete) {
        error_ = "the sphere map's frame-buffer object is incomplete";
        return;
    }

    const Mesh meshes[3] = {
        unitSphereMesh(SPHERE_STACKS, SPHERE_SLICES),
        [] {
            Mesh square;
            appendPlane(square, GRID_CELLS, GRID_CELLS, Vector3(-1, -1, 0), Vector3(0, 0, 1), Vector3(2, 0, 0),
                        Vector3(0, 2, 0));
            return square;
        }(),
        cubeMesh(GRID_CELLS, GRID_CELLS, CUBE_HALF_SIZE),
    };
    // Same order as the meshes array, since both are indexed by i.
    MeshBuffers* buffers[3] = {&sphere_, &square_, &cube_};
    for (int i = 0; i < 3; ++i) {
        MeshBuffers& b = *buffers[i];
        glGenVertexArrays(1, &b.vertexArray);
        glBindVertexArray(b.vertexArray);
        glGenBuffers(1, &b.vertices);
        glBindBuffer(GL_ARRAY_BUFFER, b.vertices);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(meshes[i].vertices.size() * sizeof(MeshVertex)),
                     meshes[i].vertices.data(), GL_STATIC_DRAW);
        glGenBuffers(1, &b.indices);
        // The element buffer binding is part of the vertex array's state, so drawing later needs
        // only the vertex array bound.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.indices);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(meshes[i].indices.size() * sizeof(std::uint16_t)),
                     meshes[i].indices.data(), GL_STATIC_DRAW);
        b.indexCount = static_cast<int>(meshes[i].indices.size());
        meshAttributes();
    }

    // Skybox faces first, then the phase 1 square and the phase 2 screen.
    std::vector<MeshVertex> quads = skyboxVertices(SKYBOX_HALF_SIZE);
    const Vector3 screenNormal(0, 0, 1);
    // Centres a 600 x 600 square in the 800 x 600 space: (800 - 600) * 0.5 = 100, so x runs from
    // 100 to 700.
    appendQuad(quads, Vector3((TEXT_WIDTH - TEXT_HEIGHT) * 0.5f, 0, 0), Vector3(TEXT_HEIGHT, 0, 0),
               Vector3(0, TEXT_HEIGHT, 0), screenNormal);
    appendQuad(quads, Vector3(0, 0, 0), Vector3(TEXT_WIDTH, 0, 0), Vector3(0, TEXT_HEIGHT, 0), screenNormal);
    glGenVertexArrays(1, &quadArray_);
    glBindVertexArray(quadArray_);
    glGenBuffers(1, &quadBuffer_);
    glBindBuffer(GL_ARRAY_BUFFER, quadBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(quads.size() * sizeof(MeshVertex)), quads.data(),
                 GL_STATIC_DRAW);
    meshAttributes();

    // Glyph quads: a buffer rewritten every frame and fixed indices.
    std::vector<std::uint16_t> glyphIndices;
    for (int g = 0; g < MAX_STATUS_GLYPHS; ++g) {
        // Each glyph's four corners become two triangles sharing a diagonal: glyph 1 starts at
        // vertex 4 and gives 4, 5, 6 and 4, 6, 7. The last of 256 glyphs ends at vertex 1023, well
        // within 16 bits.
        const auto v = static_cast<std::uint16_t>(g * GLYPH_VERTICES);
        glyphIndices.insert(glyphIndices.end(), {v, static_cast<std::uint16_t>(v + 1), static_cast<std::uint16_t>(v + 2),
                                                 v, static_cast<std::uint16_t>(v + 2), static_cast<std::uint16_t>(v + 3)});
    }
    glGenVertexArrays(1, &textArray_);
    glBindVertexArray(textArray_);
    glGenBuffers(1, &textBuffer_);
    glBindBuffer(GL_ARRAY_BUFFER, textBuffer_);
    // Reserves room for the full glyph array without filling it, so the per-frame update never has
    // to reallocate.
    glBufferData(GL_ARRAY_BUFFER, sizeof glyphs_, nullptr, GL_DYNAMIC_DRAW);
    glGenBuffers(1, &textIndices_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, textIndices_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(glyphIndices.size() * sizeof(std::uint16_t)),
                 glyphIndices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(ATTRIBUTE_POSITION);
    glVertexAttribPointer(ATTRIBUTE_POSITION, 2, GL_FLOAT, GL_FALSE, sizeof(GlyphVertex),
                          reinterpret_cast<const void*>(offsetof(GlyphVertex, x)));
    glEnableVertexAttribArray(ATTRIBUTE_SURFACE);
    glVertexAttribPointer(ATTRIBUTE_SURFACE, 2, GL_FLOAT, GL_FALSE, sizeof(GlyphVertex),
                          reinterpret_cast<const void*>(offsetof(GlyphVertex, s)));
    glBindVertexArray(0);

    // The cast forces a floating-point aspect ratio: 800 by 600 gives 1.333 rather than 1. It is
    // computed once, from the window's size at construction.
    perspective_ = perspectiveMatrix(45.0, static_cast<double>(window_.width()) / window_.height(), 0.1, 100.0);
    screen_ = orthoMatrix(0.0f, TEXT_WIDTH, 0.0f, TEXT_HEIGHT, -1.0f, 1.0f);

    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClearDepth(1.0);
    glDepthFunc(GL_LEQUAL);
    ok_ = true;
}

// Deletion acts on the current context, so the window's is made current first; the window must
// therefore outlive the scene.
ReferenceScene::~ReferenceScene() {
    window_.makeCurrent();
    for (unsigned program : programs_)
        if (program) glDeleteProgram(program);
    for (MeshBuffers* b : {&sphere_, &square_, &cube_}) {
        glDeleteVertexArrays(1, &b->vertexArray);
        const GLuint names[2] = {b->vertices, b->indices};
        glDeleteBuffers(2, names);
    }
    const GLuint arrays[2] = {quadArray_, textArray_};
    glDeleteVertexArrays(2, arrays);
    const GLuint buffers[3] = {quadBuffer_, textBuffer_, textIndices_};
    glDeleteBuffers(3, buffers);
    glDeleteFramebuffers(1, &sphereMapFramebuffer_);
    glDeleteRenderbuffers(1, &sphereMapDepth_);
    releaseReferenceTextures(textures_);
}

void ReferenceScene::renderFrame(const ReferenceView& camera, const StatusLines& status) {
    renderSphereMap(camera);

    // The sphere map pass leaves its own framebuffer and viewport set, so both are put back before
    // the clear.
    glBindFramebuffer(GL_FRAMEBUFFER, window_.windowFramebuffer());
    glViewport(0, 0, window_.width(), window_.height());
    glEnable(GL_DEPTH_TEST);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (status.phase >= 3) {
        drawObject(camera, status.phase);
        // Drawn after the object so that sky fragments behind it fail the depth test.
        drawSkybox(camera);
    }
    // The flat quads and text must show whatever depth the 3D pass left behind.
    glDisable(GL_DEPTH_TEST);
    drawScreenQuads(status.phase);
    drawStatusLines(status);
    glBindVertexArray(0);
    glUseProgram(0);
}

void ReferenceScene::finishFrame() { glFinish(); }

// Uses only the camera's three direction vectors, not its position, so moving without turning
// gives the same picture. The caller must rebind its framebuffer and viewport afterwards.
void ReferenceScene::renderSphereMap(const ReferenceView& camera) {
    const int size = textures_.sphereMapSize;
    glBindFramebuffer(GL_FRAMEBUFFER, sphereMapFramebuffer_);
    glViewport(0, 0, size, size);
    glEnable(GL_DEPTH_TEST);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // The sphere 200 units ahead along the view direction, under an
    // orthographic projection that fits it into the square.
    Matrix4 rotation;
    rotation.setRotationRows(camera.right, camera.up, -camera.forward);
    // The -1 to 1 sides match the unit sphere's outline, and the depth range accepts eye z from 1
    // down to -200.
    const Matrix4 rotatedProjection = multiply(orthoMatrix(-1, 1, -1, 1, -1, 200), rotation);
    // The view's translation turned back by the true inverse: the camera's
    // frame need not be orthonormal to the last digit, and 200 units
    // magnify what a transpose would miss.
    const Vector3 eyeOffset = transformPoint(rotation.inverse(), Vector3(0.0f, 0.0f, -200.0f));

    const ReferenceProgram program = ReferenceProgram::CubeReflection;
    glUseProgram(programs_[static_cast<int>(program)]);
    setMatrix(location(program, RotatedProjection), rotatedProjection.m);
    glUniform3f(location(program, EyeOffset), eyeOffset.x, eyeOffset.y, eyeOffset.z);
    bindTexture(0, GL_TEXTURE_CUBE_MAP, textures_.cube);
    glBindVertexArray(sphere_.vertexArray);
    glDrawElements(GL_TRIANGLES, sphere_.indexCount, GL_UNSIGNED_SHORT, nullptr);

    // Filter modes 0 and 1 read level 0 alone, so the chain is rebuilt only for modes 2 and 3.
    if (referenceFilterIsMipmapped(textures_.filter)) {
        bindTexture(0, GL_TEXTURE_2D, textures_.sphereMap);
        glGenerateMipmap(GL_TEXTURE_2D);
    }
}

void ReferenceScene::drawObject(const ReferenceView& camera, int phase) {
    // Phases 3 to 11 combine three techniques with three meshes. Phase 7 gives (7 - 3) % 3 = 1,
    // bump-mapped, and falls in 6 to 8, the square.
    const int technique = (phase - 3) % 3;  // 0 plain, 1 bump-mapped, 2 with the earth
    const ReferenceProgram program = technique == 0   ? ReferenceProgram::SphereMapped
                                     : technique == 1 ? ReferenceProgram::BumpMapped
                                                      : ReferenceProgram::BumpMappedEarth;
    glUseProgram(programs_[static_cast<int>(program)]);
    setMatrix(location(program, Modelview), camera.view.m);
    setMatrix(location(program, Projection), perspective_.m);
    bindTexture(2, GL_TEXTURE_2D, textures_.base);
    bindTexture(1, GL_TEXTURE_2D, textures_.bump);
    // Unit 0 is bound last and so stays the active one.
    bindTexture(0, GL_TEXTURE_2D, textures_.sphereMap);
    const MeshBuffers& mesh = phase <= 5 ? sphere_ : phase <= 8 ? square_ : cube_;
    glBindVertexArray(mesh.vertexArray);
    glDrawElements(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_SHORT, nullptr);
}

// Sets both uniforms on every call because the skybox, screen quads and text share one program,
// which keeps the previous user's values.
void ReferenceScene::useTextured(const float transform[16], float r, float g, float b) {
    const ReferenceProgram program = ReferenceProgram::Textured;
    glUseProgram(programs_[static_cast<int>(program)]);
    setMatrix(location(program, Transform), transform);
    glUniform4f(location(program, Tint), r, g, b, 1.0f);
}

void ReferenceScene::drawSkybox(const ReferenceView& camera) {
    // The full view matrix, translation included, keeps the box fixed in the world instead of
    // following the camera.
    const Matrix4 transform = multiply(perspective_, camera.view);
    useTextured(transform.m, 1, 1, 1);
    glBindVertexArray(quadArray_);
    glActiveTexture(GL_TEXTURE0);
    for (int face = 0; face < REFERENCE_SKYBOX_FACES; ++face) {
        glBindTexture(GL_TEXTURE_2D, textures_.skybox[face]);
        glDrawArrays(GL_TRIANGLE_STRIP, face * SKYBOX_FACE_VERTICES, SKYBOX_FACE_VERTICES);
    }
}

void ReferenceScene::drawScreenQuads(int phase) {
    if (phase != 1 && phase != 2) return;
    // The screen quads follow the six skybox faces in the buffer, so phase 1 takes quad 6 and
    // phase 2 quad 7. This needs every quad to have SKYBOX_FACE_VERTICES vertices.
    const int first = (REFERENCE_SKYBOX_FACES + phase - 1) * SKYBOX_FACE_VERTICES;
    if (phase == 1)
        useTextured(screen_.m, 1, 1, 1);
    else
        useTextured(screen_.m, 1, 1, 0);  // the bump texture tinted yellow
    bindTexture(0, GL_TEXTURE_2D, phase == 1 ? textures_.sphereMap : textures_.bump);
    glBindVertexArray(quadArray_);
    glDrawArrays(GL_TRIANGLE_STRIP, first, SKYBOX_FACE_VERTICES);
}

void ReferenceScene::drawStatusLines(const StatusLines& status) {
    // The capacity passed here matches the buffer and index sizes set at construction, so the
    // upload and draw below stay within them.
    const int glyphs = layOutStatusLines(status, glyphs_, MAX_STATUS_GLYPHS);
    useTextured(screen_.m, 1, 1, 1);
    bindTexture(0, GL_TEXTURE_2D, textures_.font);
    glBindVertexArray(textArray_);
    // The vertex array does not restore the GL_ARRAY_BUFFER binding, so it is set explicitly for
    // the upload.
    glBindBuffer(GL_ARRAY_BUFFER, textBuffer_);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(glyphs * GLYPH_VERTICES * sizeof(GlyphVertex)),
                    glyphs_);
    // Black texels leave the background, white ones replace it.
    glEnable(GL_BLEND);
    // The result is source * alpha + background * (1 - source). With alpha 1, a grey texel of 0.5
    // over a background of 0.4 gives 0.5 + 0.2 = 0.7.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_COLOR);
    // Six indices per glyph: 30 glyphs draw 180 indices over the 120 vertices just uploaded, and
    // no glyphs draw nothing.
    glDrawElements(GL_TRIANGLES, glyphs * 6, GL_UNSIGNED_SHORT, nullptr);
    // Blending must be off again before the next frame's sphere map and object, which are drawn
    // opaque.
    glDisable(GL_BLEND);
}
