// The dependent read of GL_ATI_envmap_bumpmap, written out in GLSL from the
// extension's own description, for the fixed pipeline to draw bump set-ups
// with: the bump unit's texel gives (du, dv), the rotation matrix turns it,
// the result is added to the target unit's (s, t), and the target's texture
// is sampled there. One pass draws the set-up's primitives with that read
// into a frame buffer of its own and copies the tile into a texture of the
// target's format, so that Mesa's fixed pipeline can then combine every unit
// with the target sampling that texture texel for pixel (random_draw.h).
//
// Compatibility contexts only (GLSL 1.20 and the fixed pipeline's built-in
// attributes); drawn through the table it is given, the driver's.
#pragma once

#include <string>

#include "platform/gl/gl_api.h"
#include "tests/platform/gl/shader_layer/random_draw.h"

namespace randomstates {

class BumpReference {
public:
    // False when the context cannot run it; `error` says why. `side`: the
    // draw frame buffer's.
    bool create(const GLTable& gl, GLuint drawFramebuffer, int side, std::string& error);
    // The moved texels of the unit that bump unit `b` moves, one per pixel of
    // the tile at (x, y), drawn there in a frame buffer of its own (so that
    // every edge falls as in the draw frame buffer); that one is bound again
    // after. Each target unit has a texture of its own.
    GLuint movedTexels(const GLTable& gl, const Setup& s, int b, const TexturePool& pool, int x, int y,
                       std::string& error);

private:
    GLuint program(const GLTable& gl, int bumpUnit, int targetUnit, std::string& error);

    GLuint drawFramebuffer_ = 0;
    GLuint framebuffer_ = 0;
    GLuint colour_ = 0;  // the pass's colour buffer
    GLuint moved_[UNITS] = {};  // the copies in the targets' formats
    GLuint programs_[UNITS][UNITS] = {};
};

}  // namespace randomstates
