// Draws a random set-up (random_setup.h) into one tile of the frame buffer
// through a GL table: the program's table with the shader layer in front on a
// core or ES context, or the driver's own entries on a compatibility context,
// where Mesa's fixed pipeline draws it. Every call goes through the table it
// is given, so the two draws make the same calls.
#pragma once

#include "platform/gl/gl_api.h"
#include "tests/platform/gl/shader_layer/random_setup.h"

namespace randomstates {

constexpr int TILE = 32;  // pixels a side

// The textures of random_setup.h, made alike in every context (texels from a
// fixed sequence), and a cube map whose faces agree at every seam.
class TexturePool {
public:
    void create(const GLTable& gl);
    GLuint texture(int index) const { return textures_[index]; }
    GLuint cube() const { return cube_; }

private:
    GLuint textures_[FORMATS * VARIANTS] = {};
    GLuint cube_ = 0;
};

// Puts every state a set-up touches back to GL's initial values.
void resetState(const GLTable& gl);

// The viewport, projection and modelview of the set-up in the tile whose
// lower-left corner is (x, y).
void loadMatrices(const GLTable& gl, const Setup& s, int x, int y);

// Sets the units up and draws the primitives. `moved`: null on the layer,
// where each bump unit moves its target's coordinates itself; on the fixed
// pipeline, per unit, 0 or a texture holding that unit's moved texels at the
// tile's window positions (BumpReference), which the unit then samples texel
// for pixel while the bump units pass the previous colour on.
void drawSetup(const GLTable& gl, const Setup& s, const TexturePool& pool, int x, int y, const GLuint* moved);

// The primitives alone, with each enabled unit's coordinates; the units of
// `movedUnits` (a bit each) get the tile's window position instead.
void emitPrimitives(const GLTable& gl, const Setup& s, unsigned movedUnits);

// The unit's texture matrix, loaded for the active unit (BumpReference
// gives the bump map's coordinates theirs).
void loadTextureMatrix(const GLTable& gl, const UnitSetup& u);

}  // namespace randomstates
