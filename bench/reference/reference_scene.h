// The reference program: the pictures of the program's eleven phases drawn
// as one would write them today. Every frame renders the sphere map from the
// cube map into a frame-buffer object and builds its mip chain with one
// glGenerateMipmap; the objects come from vertex buffers with GLSL 1.20
// programs (the bump-moved read of the sphere map in the fragment program);
// the skybox, the screen quads of phases 1 and 2, and the status lines as one
// buffer of glyph quads in one draw. Nothing is allocated per frame.
#pragma once

#include <string>

#include "bench/reference/reference_context.h"
#include "bench/reference/reference_shaders.h"
#include "bench/reference/reference_text.h"
#include "bench/reference/reference_textures.h"
#include "math/matrix4.h"
#include "math/vector3.h"

// The camera: its view matrix (rows right, up, -forward, then the eye's
// translation) and its unit vectors.
struct ReferenceView {
    Matrix4 view;
    Vector3 right, up, forward;
};

class ReferenceScene {
public:
    // Loads the data files of the working directory and builds everything
    // in the window's context (current on entry).
    explicit ReferenceScene(ReferenceContext& window, float bumpiness = 1.0f);
    ~ReferenceScene();
    ReferenceScene(const ReferenceScene&) = delete;
    ReferenceScene& operator=(const ReferenceScene&) = delete;

    bool ok() const { return ok_; }
    const std::string& error() const { return error_; }
    int sphereMapSize() const { return textures_.sphereMapSize; }
    unsigned sphereMapTexture() const { return textures_.sphereMap; }

    // One frame of `status.phase` (1 to 11) into the window, without finishing it.
    void renderFrame(const ReferenceView& camera, const StatusLines& status);
    // glFinish, as the buffer swap would.
    void finishFrame();
    // The frame's first step alone: the sphere map of the camera's
    // orientation with its mip chain (for timing the frame's parts).
    void renderSphereMap(const ReferenceView& camera);

private:
    struct MeshBuffers {
        unsigned vertexArray = 0, vertices = 0, indices = 0;
        int indexCount = 0;
    };

    void drawObject(const ReferenceView& camera, int phase);
    void drawSkybox(const ReferenceView& camera);
    void drawScreenQuads(int phase);
    void drawStatusLines(const StatusLines& status);
    void useTextured(const float transform[16], float r, float g, float b);
    enum Uniform { Modelview, Projection, Transform, Tint, RotatedProjection, EyeOffset, UniformCount };
    int location(ReferenceProgram program, Uniform uniform) const {
        return locations_[static_cast<int>(program)][uniform];
    }

    ReferenceContext& window_;
    bool ok_ = false;
    std::string error_;
    ReferenceTextures textures_;
    unsigned programs_[static_cast<int>(ReferenceProgram::Count)] = {};
    int locations_[static_cast<int>(ReferenceProgram::Count)][UniformCount] = {};
    unsigned sphereMapFramebuffer_ = 0, sphereMapDepth_ = 0;
    MeshBuffers sphere_, square_, cube_;
    unsigned quadArray_ = 0, quadBuffer_ = 0;  // skybox faces, then the phase 1 and 2 quads
    unsigned textArray_ = 0, textBuffer_ = 0, textIndices_ = 0;
    Matrix4 perspective_, screen_;
    GlyphVertex glyphs_[MAX_STATUS_GLYPHS * GLYPH_VERTICES];
};
