/*
 * Draws one random set-up into a TILE by TILE square, sending every GL call through the table it
 * is given, so the same set-up can be drawn through different tables. TexturePool::create must
 * have filled the pool in that context first. A draw then resets the state, configures the enabled
 * units, loads the matrices and emits three primitives. Because of the reset, a set-up does not
 * depend on the one drawn before it. The optional moved array replaces a unit's texture by one
 * that already holds a bump unit's displaced texels.
 */
#define EMBM_GL_NO_MACROS
#include "tests/platform/gl/shader_layer/random_draw.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace randomstates {

namespace {

// Object positions of the primitives: a parallelogram over most of the tile
// (random_setup.cpp makes its attributes affine, so that it draws alike
// whichever diagonal splits it), a strip of two triangles and a triangle.
const float POSITIONS[VERTICES][2] = {
    {-0.95f, -0.9f}, {0.9f, -0.95f}, {0.95f, 0.92f}, {-0.9f, 0.97f},  // GL_QUADS or GL_TRIANGLE_FAN
    {-0.7f, -0.2f}, {-0.6f, 0.5f},   {0.6f, -0.4f},  {0.7f, 0.3f},    // GL_TRIANGLE_STRIP
    {-0.3f, -0.8f}, {0.8f, 0.1f},    {-0.5f, 0.7f},                   // GL_TRIANGLES
};

// Pseudo-random bytes that depend on the seed alone, so a pool made in another context gets the
// same texels.
std::vector<std::uint8_t> noise(std::uint32_t seed, std::size_t bytes) {
    std::vector<std::uint8_t> out(bytes);
    // The shifts below turn a state of zero into zero again, so the added constant keeps seed 0
    // from giving nothing but zero bytes.
    std::uint32_t x = seed * 2654435761u + 12345u;
    for (std::uint8_t& b : out) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        b = static_cast<std::uint8_t>(x >> 24);
    }
    return out;
}

// Column-major out = a * b, so b acts on a vector first. The result must not share storage with a
// or b, whose elements are still read while it is written.
void multiply(const float a[16], const float b[16], float out[16]) {
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) {
            float v = 0;
            for (int k = 0; k < 4; ++k) v += a[k * 4 + r] * b[c * 4 + k];
            out[c * 4 + r] = v;
        }
}

void identity(float m[16]) {
    // The diagonal of a 4x4 array is at indices 0, 5, 10 and 15, the multiples of 5.
    for (int i = 0; i < 16; ++i) m[i] = (i % 5 == 0) ? 1.0f : 0.0f;
}

// Column-major rotation by `degrees` about an axis.
void rotation(float degrees, float x, float y, float z, float m[16]) {
    // The axis may have any length except zero, which would divide by zero here.
    const float l = std::sqrt(x * x + y * y + z * z);
    x /= l;
    y /= l;
    z /= l;
    const float a = degrees * 3.14159265f / 180.0f, c = std::cos(a), s = std::sin(a), t = 1 - c;
    // Supplies the fourth row and column, which the nine assignments below leave alone. As a check
    // on the signs, 90 degrees about z gives m[1] = 1 and m[4] = -1, turning x towards y.
    identity(m);
    m[0] = t * x * x + c;
    m[1] = t * x * y + s * z;
    m[2] = t * x * z - s * y;
    m[4] = t * x * y - s * z;
    m[5] = t * y * y + c;
    m[6] = t * y * z + s * x;
    m[8] = t * x * z + s * y;
    m[9] = t * y * z - s * x;
    m[10] = t * z * z + c;
}

void activeUnit(const GLTable& gl, int u) { gl.glActiveTextureARB(GL_TEXTURE0 + static_cast<GLenum>(u)); }

// Writes the combiner of the active unit whatever its environment mode is; GL uses these values
// only in GL_COMBINE mode.
void setCombiner(const GLTable& gl, const UnitSetup& u) {
    gl.glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, static_cast<GLint>(u.rgbFunction));
    // A negative bumpTarget marks a unit that bumps nothing, and the bump extension's calls are
    // then left out.
    if (u.bumpTarget >= 0) {
        gl.glTexEnvi(GL_TEXTURE_ENV, GL_BUMP_TARGET_ATI, static_cast<GLint>(GL_TEXTURE0 + u.bumpTarget));
        gl.glTexBumpParameterfvATI(GL_BUMP_ROT_MATRIX_ATI, u.bumpMatrix);
    }
    gl.glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, static_cast<GLint>(u.alphaFunction));
    for (int a = 0; a < 3; ++a) {
        // GL numbers the source and operand names of the three arguments consecutively, so adding
        // a to the first gives the others.
        gl.glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_RGB + a, static_cast<GLint>(u.rgbSource[a]));
        gl.glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_RGB + a, static_cast<GLint>(u.rgbOperand[a]));
        gl.glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_ALPHA + a, static_cast<GLint>(u.alphaSource[a]));
        gl.glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_ALPHA + a, static_cast<GLint>(u.alphaOperand[a]));
    }
}

// The bump unit on the fixed pipeline: the previous colour and alpha, unchanged.
void passPrevious(const GLTable& gl) {
    gl.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
    gl.glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_REPLACE);
    gl.glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_RGB, GL_PREVIOUS);
    gl.glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_RGB, GL_SRC_COLOR);
    gl.glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, GL_REPLACE);
    gl.glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_ALPHA, GL_PREVIOUS);
    gl.glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_ALPHA, GL_SRC_ALPHA);
}

// moved is either null or an array with one texture name per unit, where 0 means that the unit
// keeps its own texture.
void setUnit(const GLTable& gl, const Setup& s, const TexturePool& pool, int n, const GLuint* moved) {
    const UnitSetup& u = s.unit[n];
    // A disabled unit stays as resetState left it.
    if (!u.enabled) return;
    activeUnit(gl, n);
    const GLenum target = u.cube ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D;
    const bool isMoved = moved && moved[n];
    // Moved texels are in a 2D texture, so a unit with an entry in moved must not be a cube unit,
    // or the name would be bound to the wrong target.
    gl.glBindTexture(target, isMoved ? moved[n] : u.cube ? pool.cube() : pool.texture(u.texture));
    gl.glEnable(target);
    // The displacement is already in the target's moved texels, so this unit must not touch the
    // colour. Its coordinates no longer matter either, which is why texgen and the texture matrix
    // are skipped.
    if (moved && u.bumpTarget >= 0) {
        passPrevious(gl);
        return;
    }
    gl.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, static_cast<GLint>(u.mode));
    setCombiner(gl, u);
    gl.glTexEnvf(GL_TEXTURE_ENV, GL_RGB_SCALE, u.rgbScale);
    gl.glTexEnvf(GL_TEXTURE_ENV, GL_ALPHA_SCALE, u.alphaScale);
    gl.glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, u.envColor);
    if (u.texgen) {
        const GLenum coords[3] = {GL_S, GL_T, GL_R};
        const GLenum enables[3] = {GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T, GL_TEXTURE_GEN_R};
        for (int c = 0; c < 3; ++c) {
            // Bits 0, 1 and 2 of the mask stand for S, T and R: a mask of 5 generates S and R and
            // leaves T to the vertex's own coordinate.
            if (!(u.texgenMask & (1u << c))) continue;
            gl.glTexGeni(coords[c], GL_TEXTURE_GEN_MODE, static_cast<GLint>(u.texgen));
            gl.glEnable(enables[c]);
        }
    }
    if (u.textureMatrix) loadTextureMatrix(gl, u);
}

}  // namespace

// Loads shift * rotation * scale on the active unit, so the caller must have selected the unit.
// With scale 2, 90 degrees and shift (0.5, 0), the coordinate (1, 0) becomes (2, 0), then (0, 2),
// then (0.5, 2).
void loadTextureMatrix(const GLTable& gl, const UnitSetup& u) {
    float turn[16], scale[16], both[16];
    rotation(u.matrixAngle, 0, 0, 1, turn);
    identity(scale);
    scale[0] = u.matrixScale[0];
    scale[5] = u.matrixScale[1];
    multiply(turn, scale, both);
    // Writing the fourth column directly equals multiplying by a translation on the left, as turn
    // * scale has no translation of its own.
    both[12] = u.matrixShift[0];
    both[13] = u.matrixShift[1];
    gl.glMatrixMode(GL_TEXTURE);
    gl.glLoadMatrixf(both);
    gl.glMatrixMode(GL_MODELVIEW);
}

void TexturePool::create(const GLTable& gl) {
    // Rows are tightly packed. At GL's default alignment of 4, a three-channel row two texels
    // wide, 6 bytes, would be read as 8, running past the data.
    gl.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (int f = 0; f < FORMATS; ++f)
        for (int v = 0; v < VARIANTS; ++v) {
            const TextureFormat& format = textureFormat(f);
            const int index = textureIndex(f, v);
            gl.glGenTextures(1, &textures_[index]);
            gl.glBindTexture(GL_TEXTURE_2D, textures_[index]);
            const GLint wrap = v == 1 ? GL_CLAMP_TO_EDGE : GL_REPEAT;
            gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
            gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
            gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            // Variant 0 filters within its single level and variant 1 has the full chain its
            // filter needs. A variant above 1 asks for mipmaps but gets level 0 alone, which makes
            // the texture incomplete; the fixed pipeline then treats the unit as if texturing were
            // off.
            gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, v ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
            int side = v == 1 ? 32 : 16;
            // Variant 1 gets six levels, 32, 16, 8, 4, 2 and 1; halving 1 gives 0 and ends the
            // loop.
            for (int level = 0; side >= 1; ++level, side /= 2) {
                // A texture has at most six levels, so steps of 64 keep the seeds of any two
                // images apart: index 3, level 2 uses 195.
                const std::vector<std::uint8_t> texels =
                    noise(static_cast<std::uint32_t>(index * 64 + level + 1),
                          static_cast<std::size_t>(side) * side * static_cast<std::size_t>(format.channels));
                gl.glTexImage2D(GL_TEXTURE_2D, level, format.internalFormat, side, side, 0, format.format,
                                GL_UNSIGNED_BYTE, texels.data());
                if (v != 1) break;  // the others keep level 0 alone
            }
        }
    // Texels from one smooth function of the direction, so that the faces
    // agree at every seam.
    constexpr int SIDE = 16;
    gl.glGenTextures(1, &cube_);
    gl.glBindTexture(GL_TEXTURE_CUBE_MAP, cube_);
    gl.glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl.glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl.glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    for (int face = 0; face < 6; ++face) {
        std::vector<std::uint8_t> texels(SIDE * SIDE * 3);
        for (int y = 0; y < SIDE; ++y)
            for (int x = 0; x < SIDE; ++x) {
                // Texel centres mapped to -1 .. 1: the first of 16 lies at -0.9375, the last at
                // 0.9375.
                const float sc = 2.0f * (x + 0.5f) / SIDE - 1.0f, tc = 2.0f * (y + 0.5f) / SIDE - 1.0f;
                float d[3];
                // GL's rule for choosing a cube face, run backwards from face coordinates to a
                // direction. The cases follow the order of GL's face names, +X, -X, +Y, -Y, +Z,
                // -Z, on which the upload below relies when it adds face to the first.
                switch (face) {
                    case 0: d[0] = 1; d[1] = -tc; d[2] = -sc; break;
                    case 1: d[0] = -1; d[1] = -tc; d[2] = sc; break;
                    case 2: d[0] = sc; d[1] = 1; d[2] = tc; break;
                    case 3: d[0] = sc; d[1] = -1; d[2] = -tc; break;
                    case 4: d[0] = sc; d[1] = -tc; d[2] = 1; break;
                    default: d[0] = -sc; d[1] = -tc; d[2] = -1; break;
                }
                const float l = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
                for (int c = 0; c < 3; ++c) {
                    // The sine keeps v within 0.05 .. 0.95, so the bytes run from 13 to 242 and
                    // the conversion cannot overflow.
                    const float v = 0.5f + 0.45f * std::sin(4.0f * d[c] / l + 2.5f * d[(c + 1) % 3] / l);
                    texels[static_cast<std::size_t>((y * SIDE + x) * 3 + c)] =
                        static_cast<std::uint8_t>(v * 255.0f + 0.5f);
                }
            }
        gl.glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + static_cast<GLenum>(face), 0, GL_RGB8, SIDE, SIDE, 0, GL_RGB,
                        GL_UNSIGNED_BYTE, texels.data());
    }
    // Back to GL's default, so later uploads in this context are not affected.
    gl.glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
}

// Undoes what a set-up can change, on every unit, because setUnit writes only what its own set-up
// uses. It leaves unit 0 active and the modelview matrix selected.
void resetState(const GLTable& gl) {
    static const float ZERO[4] = {0, 0, 0, 0};
    for (int n = 0; n < UNITS; ++n) {
        activeUnit(gl, n);
        gl.glDisable(GL_TEXTURE_2D);
        gl.glDisable(GL_TEXTURE_CUBE_MAP);
        for (GLenum gen : {GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T, GL_TEXTURE_GEN_R}) gl.glDisable(gen);
        for (GLenum coord : {GL_S, GL_T, GL_R}) gl.glTexGeni(coord, GL_TEXTURE_GEN_MODE, GL_EYE_LINEAR);
        UnitSetup initial;
        gl.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        setCombiner(gl, initial);
        gl.glTexEnvf(GL_TEXTURE_ENV, GL_RGB_SCALE, 1.0f);
        gl.glTexEnvf(GL_TEXTURE_ENV, GL_ALPHA_SCALE, 1.0f);
        gl.glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, ZERO);
        // Each unit has its own texture matrix, so this has to happen inside the loop, while the
        // unit is active.
        gl.glMatrixMode(GL_TEXTURE);
        gl.glLoadIdentity();
    }
    activeUnit(gl, 0);
    gl.glMatrixMode(GL_MODELVIEW);
    gl.glLoadIdentity();
    gl.glShadeModel(GL_SMOOTH);
    gl.glDisable(GL_DEPTH_TEST);
    gl.glDisable(GL_BLEND);
}

void loadMatrices(const GLTable& gl, const Setup& s, int x, int y) {
    gl.glViewport(x, y, TILE, TILE);
    float projection[16], modelview[16];
    identity(projection);
    if (s.screen) {
        // Window coordinates of the tile: x, y in 0 .. TILE.
        projection[0] = 2.0f / TILE;
        // With the shifts of -1 below this maps 0 to -1, TILE / 2 to 0 and TILE to 1, the edges
        // and middle of the viewport.
        projection[5] = 2.0f / TILE;
        projection[10] = -1.0f;
        projection[12] = -1.0f;
        projection[13] = -1.0f;
        identity(modelview);
    } else {
        // A 50-degree frustum from 0.5 to 10, the plane 2.6 away, turned.
        const float f = 1.0f / std::tan(25.0f * 3.14159265f / 180.0f), n = 0.5f, fa = 10.0f;
        // f is about 2.14. At distance 2.6 the view reaches about 1.21 to each side of its centre,
        // so the positions, all within 0.97, fit with some room before the turn.
        projection[0] = f;
        projection[5] = f;
        // Together with element 14 this takes depth -0.5 to -1 and depth -10 to 1; the plane's
        // centre at -2.6 lands near 0.70.
        projection[10] = (fa + n) / (n - fa);
        projection[11] = -1.0f;
        projection[14] = 2.0f * fa * n / (n - fa);
        // Clears the 1 that identity put there, so that w is exactly the distance in front of the
        // eye.
        projection[15] = 0.0f;
        float turn[16];
        rotation(s.turn[0], s.turn[1], s.turn[2], s.turn[3], turn);
        float away[16];
        identity(away);
        away[14] = -2.6f;
        // The turn acts first, about the plane's own centre, and the result is then moved away.
        // The other order would swing the plane around the eye and could take it out of view.
        multiply(away, turn, modelview);
    }
    gl.glMatrixMode(GL_PROJECTION);
    gl.glLoadMatrixf(projection);
    gl.glMatrixMode(GL_MODELVIEW);
    gl.glLoadMatrixf(modelview);
}

// Bit n of movedUnits says that unit n samples a moved texture and needs coordinates by pixel
// instead of the set-up's own.
void emitPrimitives(const GLTable& gl, const Setup& s, unsigned movedUnits) {
    // first and count index both POSITIONS and s.vertex; the three ranges 0 to 3, 4 to 7 and 8 to
    // 10 use each row once.
    const struct {
        GLenum mode;
        int first, count;
    } primitives[3] = {{static_cast<GLenum>(s.quadAsFan ? GL_TRIANGLE_FAN : GL_QUADS), 0, 4},
                       {GL_TRIANGLE_STRIP, 4, 4},
                       {GL_TRIANGLES, 8, 3}};
    for (const auto& p : primitives) {
        gl.glBegin(p.mode);
        for (int i = p.first; i < p.first + p.count; ++i) {
            // glVertex3f takes the current colour, normal and texture coordinates with it, so they
            // all have to be set before it.
            const Vertex& v = s.vertex[i];
            gl.glColor4f(v.color[0], v.color[1], v.color[2], v.color[3]);
            gl.glNormal3f(v.normal[0], v.normal[1], v.normal[2]);
            float x = POSITIONS[i][0], y = POSITIONS[i][1];
            if (s.screen) {
                // From -1 .. 1 to the window coordinates loadMatrices sets up for the screen case:
                // -1 becomes 0 and 1 becomes TILE.
                x = (x + 1.0f) * 0.5f * TILE;
                y = (y + 1.0f) * 0.5f * TILE;
            }
            for (int n = 0; n < UNITS; ++n) {
                const UnitSetup& u = s.unit[n];
                const GLenum unit = GL_TEXTURE0 + static_cast<GLenum>(n);
                if (!u.enabled) continue;
                // Holds only for a screen set-up, where x and y already run over 0 .. TILE. The
                // pixel centre i + 0.5 then gets the coordinate (i + 0.5) / TILE, the centre of
                // texel i in a texture TILE wide.
                if (movedUnits & (1u << n))
                    gl.glMultiTexCoord2fARB(unit, x / TILE, y / TILE);  // the texel of this very pixel
                else if (u.cube)
                    gl.glMultiTexCoord3fARB(unit, v.texcoord[n][0], v.texcoord[n][1], v.texcoord[n][2]);
                else
                    gl.glMultiTexCoord2fARB(unit, v.texcoord[n][0], v.texcoord[n][1]);
            }
            gl.glVertex3f(x, y, 0.0f);
        }
        gl.glEnd();
    }
}

void drawSetup(const GLTable& gl, const Setup& s, const TexturePool& pool, int x, int y, const GLuint* moved) {
    resetState(gl);
    // Must follow the reset, which would wipe out what is set here.
    for (int n = 0; n < UNITS; ++n) setUnit(gl, s, pool, n, moved);
    gl.glShadeModel(s.flat ? GL_FLAT : GL_SMOOTH);
    loadMatrices(gl, s, x, y);
    unsigned movedUnits = 0;
    // Turns the array into the mask emitPrimitives takes: a name in moved[1] alone gives 2. With a
    // null moved the mask stays 0 and each unit gets its own coordinates.
    for (int n = 0; n < UNITS; ++n)
        if (moved && moved[n]) movedUnits |= 1u << n;
    emitPrimitives(gl, s, movedUnits);
}

}  // namespace randomstates
