// The program's texture-environment and texgen states, and the bump read,
// drawn through the shader layer on a core 3.3 and on an ES 3.0 context and
// through Mesa's fixed pipeline (with the bump stand-in) on a compatibility
// context: the same calls must give the same pictures. The tolerance allows
// a few levels (rounding of interpolated values, the odd edge pixel) and
// nothing that a wrong combiner, a missing texgen or a swapped unit leaves.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "geometry/plane.h"
#include "geometry/skybox.h"
#include "geometry/sphere.h"
#include "geometry/sphere_map_pass.h"
#include "platform/gl/gl_api.h"
#include "platform/gl/gl_capabilities.h"
#include "tests/platform/gl/shader_layer/layer_context.h"
#include "tests/support/offscreen_gl.h"

namespace {

// Builds a list of drawing cases, each a closure over plain GL calls, and replays each one on
// three kinds of context to compare the pixels. The test parameter is an index into that list.
// drawOn opens a context of one kind, resets glCaps, runs the closure and reads the frame back;
// compare then measures the core and ES frames against the compatibility one. Closures share no
// objects: each clears the frame, creates its own textures, sets up a view and draws. The helpers
// act on the current context and the active texture unit, so the order of their calls matters
// inside a case.
constexpr int W = 128;
constexpr int H = 96;

// Looks the function up anew on each call and keeps nothing, because drawOn opens a new context
// for each picture and a pointer from one context need not hold in the next. F has to match the
// real signature, calling convention included, since the cast checks nothing.
template <typename F>
F entry(const char* name) {
    return reinterpret_cast<F>(glTableEntry(name));
}
void activeTexture(GLenum unit) { entry<void(EMBM_GLAPI*)(GLenum)>("glActiveTextureARB")(unit); }

// Smooth texels with some detail: sums of sines, per channel.
std::vector<std::uint8_t> pattern(int w, int h, int channels, float seed) {
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(w) * h * channels);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < channels; ++c) {
                // The two waves swing by 0.3 and 0.2 around 0.5, so v spans 0 to 1 and the clamp
                // below only catches rounding. The factors c + 1 and c + 2 give the channels
                // different frequencies, which makes swapped channels visible.
                float v = 0.5f + 0.3f * std::sin(seed + 0.37f * x * (c + 1) + 0.11f * y) +
                          0.2f * std::cos(seed * 2.0f + 0.23f * y * (c + 2) - 0.05f * x);
                v = v < 0.0f ? 0.0f : v > 1.0f ? 1.0f : v;
                // Adding 0.5 rounds to the nearest level. With seed 0.5 at x = y = 0, v is 0.5 +
                // 0.144 + 0.108 = 0.752, and 0.752 * 255 + 0.5 = 192.2 is stored as 192.
                bytes[(static_cast<std::size_t>(y) * w + x) * channels + c] = static_cast<std::uint8_t>(v * 255.0f + 0.5f);
            }
    return bytes;
}

// Creates a patterned texture and leaves it bound to the active unit; several cases ignore the
// returned name and rely on that binding. The channel count has to agree with the format, because
// it alone sizes the texel buffer that GL reads.
GLuint texture2D(int w, int h, GLint internalFormat, GLenum format, int channels, float seed,
                 GLint minFilter = GL_LINEAR, bool generateMipmap = false) {
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
    // Has to come before glTexImage2D: with this parameter set, it is the upload of level 0 that
    // builds the smaller levels.
    if (generateMipmap) glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP_SGIS, GL_TRUE);
    std::vector<std::uint8_t> texels = pattern(w, h, channels, seed);
    // The pattern's rows are packed without padding, so GL must not round the row length up to 4
    // bytes. The default of 4 is put back after the upload.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, w, h, 0, format, GL_UNSIGNED_BYTE, texels.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    return name;
}

// Returns a cube map of 32 by 32 faces, left bound to the cube-map target of the active unit.
GLuint cubeMap() {
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_CUBE_MAP_ARB, name);
    glTexParameteri(GL_TEXTURE_CUBE_MAP_ARB, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_CUBE_MAP_ARB, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_CUBE_MAP_ARB, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_CUBE_MAP_ARB, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    // Texels from one function of the direction, so that faces agree at
    // every seam (as the program's data does): ES filters across seams.
    for (int face = 0; face < 6; ++face) {
        // A row is 32 * 3 = 96 bytes, a multiple of 4, so the default unpack alignment fits
        // without a change.
        std::vector<std::uint8_t> texels(32 * 32 * 3);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                // Maps the texel's centre to the range -1 to 1 across the face: x = 0 gives 2 *
                // 0.5 / 32 - 1 = -0.96875 and x = 31 gives +0.96875, so no sample lies exactly on
                // a seam.
                const float sc = 2.0f * (x + 0.5f) / 32.0f - 1.0f, tc = 2.0f * (y + 0.5f) / 32.0f - 1.0f;
                float d[3];
                // Inverts GL's rule for choosing a face and its coordinates: the major axis is
                // fixed at 1 or -1, and sc and tc go to the other two axes with the signs GL
                // defines. A wrong sign here would break the agreement at the seams.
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
                    // Dividing by the length makes the colour depend on direction alone, not on
                    // the face. The value stays between 0.1 and 0.9, so it needs no clamp.
                    const float v = 0.5f + 0.4f * std::sin(3.0f * d[c] / l + 2.0f * d[(c + 1) % 3] / l);
                    texels[(y * 32 + x) * 3 + c] = static_cast<std::uint8_t>(v * 255.0f + 0.5f);
                }
            }
        // The six face targets are consecutive enums in the order +X, -X, +Y, -Y, +Z, -Z, which is
        // the order of the switch above.
        glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X_ARB + face, 0, GL_RGB8, 32, 32, 0, GL_RGB, GL_UNSIGNED_BYTE,
                     texels.data());
    }
    return name;
}

// Puts the origin 3 units in front of the eye and turns the model by the given degrees about a
// tilted axis. The modelview matrix stays selected, so later transforms in a case apply to the
// model.
void perspectiveView(float turn) {
    glViewport(0, 0, W, H);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(45.0, static_cast<double>(W) / H, 0.1, 100.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(0.0f, 0.0f, -3.0f);
    glRotatef(turn, 0.3f, 1.0f, 0.1f);
}

// One unit is one pixel, with the origin at the lower left corner. It sets the viewport and both
// matrices afresh, so it can follow a perspective view or a pass that changed them.
void screenView() {
    glViewport(0, 0, W, H);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0.0, W, 0.0, H, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

// Sets the colour half of the active unit's combiner and leaves alpha alone. Argument 0 is the
// caller's choice, argument 1 the texture's colour, argument 2 its alpha. GL_MODULATE and GL_ADD
// read the first two and GL_REPLACE only the first, which is why replacing passes GL_TEXTURE as
// source0.
void setCombiner(GLint function, GLint source0) {
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB_ARB, function);
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_RGB_ARB, source0);
    glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_RGB_ARB, GL_SRC_COLOR);
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE1_RGB_ARB, GL_TEXTURE);
    glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND1_RGB_ARB, GL_SRC_COLOR);
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE2_RGB_ARB, GL_TEXTURE);
    glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND2_RGB_ARB, GL_SRC_ALPHA);
}

// Also turns the depth test on, so cases that draw flat layers have to disable it after this call,
// not before.
void clear() {
    glClearColor(0.1f, 0.2f, 0.3f, 1.0f);
    glClearDepth(1.0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// The three units of the bump-mapping phases; `add`: the earth's sphere map
// is added, else it replaces.
void embmUnits(GLuint base, GLuint sphereMap, GLuint bump, bool add, const GLfloat matrix[4]) {
    // Unit 0 has no earlier unit, so its GL_PREVIOUS_ARB is the primary colour: the base texture
    // is tinted by the lighting or the current colour.
    activeTexture(GL_TEXTURE0_ARB);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, base);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE_ARB);
    setCombiner(GL_MODULATE, GL_PREVIOUS_ARB);
    activeTexture(GL_TEXTURE1_ARB);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, sphereMap);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE_ARB);
    if (add)
        setCombiner(GL_ADD, GL_PREVIOUS_ARB);
    else
        setCombiner(GL_REPLACE, GL_TEXTURE);
    activeTexture(GL_TEXTURE2_ARB);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, bump);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE_ARB);
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB_ARB, GL_BUMP_ENVMAP_ATI);
    // Unit 2 adds no colour of its own here: its texels, put through the matrix, shift the
    // coordinates with which unit 1 looks up the sphere map. Unit 2 is still active on return, so
    // a texture created afterwards would take the bump map's binding.
    glTexEnvi(GL_TEXTURE_ENV, GL_BUMP_TARGET_ATI, GL_TEXTURE1_ARB);
    entry<void(EMBM_GLAPI*)(GLenum, const GLfloat*)>("glTexBumpParameterfvATI")(GL_BUMP_ROT_MATRIX_ATI, matrix);
}

// drawOn empties glCaps before each picture, so a case that needs these pointers has to fill them
// itself, with its context current.
void useTableForMultitexture() {
    glCaps.glMultiTexCoord2fARB = entry<MultiTexCoord2fFn>("glMultiTexCoord2fARB");
    glCaps.glActiveTextureARB = entry<ActiveTextureFn>("glActiveTextureARB");
}

const GLfloat IDENTITY[4] = {1.0f, 0.0f, 0.0f, 1.0f};
// A quarter turn scaled by 0.6. Transposing it flips its sign, so a layer that mixed up rows and
// columns would show here, whereas IDENTITY looks the same either way.
const GLfloat TURNED[4] = {0.0f, -0.6f, 0.6f, 0.0f};

struct Case {
    // Borrowed text, not a copy: the characters have to outlive the Case.
    const char* name;
    // Runs once per context kind, so it must create whatever it uses and keep no GL names between
    // runs.
    std::function<void()> draw;
};

// Only builds the list and makes no GL call itself; the closures' bodies run later, inside drawOn.
// This matters because the list is also built when the tests are registered, before drawOn has
// opened a context.
std::vector<Case> cases() {
    return {
        {"modulate, tinted screen quad",
         [] {
             clear();
             screenView();
             glDisable(GL_DEPTH_TEST);
             glEnable(GL_TEXTURE_2D);
             texture2D(64, 64, GL_RGB8, GL_RGB, 3, 0.5f);
             // Modulating with yellow multiplies blue by 0, so a tint that is lost shows at once
             // in the blue channel.
             glColor3f(1.0f, 1.0f, 0.0f);
             // The quad spans -50 to 50 and -40 to 40 around its own origin, so this move puts its
             // centre at window position (64, 48), about which it is then turned.
             glTranslatef(W * 0.5f, H * 0.5f, 0.0f);
             glRotatef(17.0f, 0.0f, 0.0f, 1.0f);
             drawQuad(Vector3(-50, -40, 0), Vector3(0, 0, 1), Vector3(100, 0, 0), Vector3(0, 80, 0));
             glColor3f(1.0f, 1.0f, 1.0f);
         }},
        {"modulate in perspective, BGR data and a CPU mip chain",
         [] {
             clear();
             perspectiveView(60.0f);
             glEnable(GL_TEXTURE_2D);
             GLuint t = texture2D(64, 64, GL_RGB8, GL_BGR_EXT, 3, 1.5f, GL_LINEAR_MIPMAP_LINEAR);
             glBindTexture(GL_TEXTURE_2D, t);
             // Uploads levels 1 to 6 with sides 32, 16, 8, 4, 2 and 1, ending when 1 / 2 gives 0.
             // A mipmapping filter needs the chain complete down to 1 by 1. Each level has its own
             // seed, so picking the wrong level changes the picture.
             for (int level = 1, side = 32; side >= 1; ++level, side /= 2) {
                 std::vector<std::uint8_t> texels = pattern(side, side, 3, 1.5f + level);
                 // Needed for the small levels: a row of side 2 is 6 bytes, which an alignment of
                 // 4 would read as 8. texture2D has put the alignment back to 4.
                 glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
                 glTexImage2D(GL_TEXTURE_2D, level, GL_RGB8, side, side, 0, GL_BGR_EXT, GL_UNSIGNED_BYTE,
                              texels.data());
             }
             drawQuad(Vector3(-2, -2, 0), Vector3(0, 0, 1), Vector3(4, 0, 0), Vector3(0, 4, 0));
         }},
        {"generated mipmaps, alpha texture under blending",
         [] {
             clear();
             perspectiveView(70.0f);
             glEnable(GL_TEXTURE_2D);
             texture2D(64, 64, GL_RGB8, GL_RGB, 3, 2.5f, GL_LINEAR_MIPMAP_NEAREST, true);
             drawQuad(Vector3(-2, -2, 0), Vector3(0, 0, 1), Vector3(4, 0, 0), Vector3(0, 4, 0));
             // An alpha texture under modulate keeps the incoming colour and scales only its
             // alpha, so the quad is orange with the pattern as its opacity.
             texture2D(32, 32, GL_ALPHA8, GL_ALPHA, 1, 3.5f);
             glEnable(GL_BLEND);
             glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
             glColor4f(1.0f, 0.5f, 0.25f, 1.0f);
             glDisable(GL_DEPTH_TEST);
             drawQuad(Vector3(-1, -1, 0.5f), Vector3(0, 0, 1), Vector3(2, 0, 0), Vector3(0, 2, 0));
             glDisable(GL_BLEND);
             glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
         }},
        {"text from client arrays, blended, and the help veil",
         [] {
             clear();
             screenView();
             glEnable(GL_TEXTURE_2D);
             texture2D(64, 64, GL_RGB8, GL_RGB, 3, 4.5f);
             drawQuad(Vector3(0, 0, 0), Vector3(0, 0, 1), Vector3(W, 0, 0), Vector3(0, H, 0));
             glDisable(GL_DEPTH_TEST);
             glDisable(GL_TEXTURE_2D);
             glEnable(GL_BLEND);
             glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
             // Black at alpha 0.6 leaves 40 percent of the picture beneath.
             glColor4f(0.0f, 0.0f, 0.0f, 0.6f);
             glBegin(GL_QUADS);
             glVertex2f(10, 10);
             glVertex2f(W - 10, 10);
             glVertex2f(W - 10, H - 30);
             glVertex2f(10, H - 30);
             glEnd();
             glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
             glEnable(GL_TEXTURE_2D);
             texture2D(32, 32, GL_RGB8, GL_RGB, 3, 5.5f);
             // The RGB texture has alpha 1, so each channel becomes source + destination * (1 -
             // source): black texels leave the background as it is and bright ones cover it.
             glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_COLOR);
             struct V { float s, t, x, y; };
             // Two glyph-like quads: a 16-pixel square showing one quarter of the texture, and a
             // 32-pixel square showing the opposite quarter enlarged.
             V quads[8] = {{0, 0, 5, 50},   {0.5f, 0, 21, 50},   {0.5f, 0.5f, 21, 66},   {0, 0.5f, 5, 66},
                           {0.5f, 0.5f, 30, 20}, {1, 0.5f, 62, 20}, {1, 1, 62, 52}, {0.5f, 1, 30, 52}};
             // Both pointers walk the same interleaved structs, one starting at s and the other at
             // x. Client arrays are read when drawing, so quads has to stay alive until
             // glDrawArrays returns.
             glTexCoordPointer(2, GL_FLOAT, sizeof(V), &quads[0].s);
             glVertexPointer(2, GL_FLOAT, sizeof(V), &quads[0].x);
             glEnableClientState(GL_TEXTURE_COORD_ARRAY);
             glEnableClientState(GL_VERTEX_ARRAY);
             glColor3f(0.9f, 0.9f, 1.0f);
             glDrawArrays(GL_QUADS, 0, 8);
             glDisableClientState(GL_VERTEX_ARRAY);
             glDisableClientState(GL_TEXTURE_COORD_ARRAY);
             glDisable(GL_BLEND);
             glColor3f(1.0f, 1.0f, 1.0f);
         }},
        {"sphere-map texgen on a sphere",
         [] {
             clear();
             perspectiveView(30.0f);
             glEnable(GL_TEXTURE_2D);
             texture2D(64, 64, GL_RGB8, GL_RGB, 3, 6.5f);
             glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
             glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
             // Generated coordinates replace the ones the sphere supplies, on S and T separately,
             // so both have to be enabled.
             glEnable(GL_TEXTURE_GEN_S);
             glEnable(GL_TEXTURE_GEN_T);
             drawUnitSphere(24, 24);
             glDisable(GL_TEXTURE_GEN_S);
             glDisable(GL_TEXTURE_GEN_T);
         }},
        {"reflection-map texgen with the cube map (the sphere-map pass)",
         [] {
             clear();
             glEnable(GL_TEXTURE_2D);
             GLuint cube = cubeMap();
             // The target already holds a pattern, so a pass whose result did not reach the
             // texture would show that pattern instead of the reflection.
             GLuint target = texture2D(64, 64, GL_RGB8, GL_RGB, 3, 7.5f);
             SphereMapTarget t;
             t.texture = target;
             t.size = 64;
             // The three vectors passed below are a right-handed orthonormal basis turned 0.7
             // radians about the y axis; the first and third have the dot product c * s - s * c =
             // 0.
             const float c = std::cos(0.7f), s = std::sin(0.7f);
             renderSphereMap(Vector3(c, 0, -s), Vector3(0, 1, 0), Vector3(s, 0, c), cube, t);
             // The copied map, shown beside the pass.
             screenView();
             glDisable(GL_DEPTH_TEST);
             drawQuad(Vector3(64, 0, 0), Vector3(0, 0, 1), Vector3(64, 0, 0), Vector3(0, 64, 0));
         }},
        {"bump-mapped earth, sphere map added, identity matrix",
         [] {
             clear();
             useTableForMultitexture();
             // The textures are made before embmUnits switches units, so these bindings land on
             // the unit active at the start and embmUnits then binds each one where it belongs.
             GLuint base = texture2D(64, 32, GL_RGB8, GL_RGB, 3, 8.5f);
             GLuint map = texture2D(64, 64, GL_RGB8, GL_RGB, 3, 9.5f);
             GLuint bump = texture2D(32, 32, GL_RGB8, GL_RGB, 3, 10.5f);
             perspectiveView(40.0f);
             embmUnits(base, map, bump, true, IDENTITY);
             drawEmbmSphere(24, 24);
         }},
        {"bump-mapped square, sphere map replaces, turned matrix",
         [] {
             clear();
             useTableForMultitexture();
             GLuint base = texture2D(64, 32, GL_RGB8, GL_RGB, 3, 11.5f);
             GLuint map = texture2D(64, 64, GL_RGB8, GL_RGB, 3, 12.5f);
             GLuint bump = texture2D(32, 32, GL_RGB8, GL_RGB, 3, 13.5f);
             perspectiveView(25.0f);
             // With replace, unit 1 discards the colour from unit 0, so the base texture does not
             // show in RGB and the picture is the shifted sphere map alone.
             embmUnits(base, map, bump, false, TURNED);
             drawEmbmPlane(4, 4, Vector3(-1, -1, 0), Vector3(0, 0, 1), Vector3(2, 0, 0), Vector3(0, 2, 0));
         }},
        {"bump-mapped cube, alpha base texture",
         [] {
             clear();
             useTableForMultitexture();
             // In a combiner an alpha texture supplies black as its colour, unlike in plain
             // modulate. Unit 0 therefore yields black, and the added sphere map is the colour
             // that remains.
             GLuint base = texture2D(32, 32, GL_ALPHA8, GL_ALPHA, 1, 14.5f);
             GLuint map = texture2D(64, 64, GL_RGB8, GL_RGB, 3, 15.5f);
             GLuint bump = texture2D(32, 32, GL_RGB8, GL_RGB, 3, 16.5f);
             perspectiveView(35.0f);
             embmUnits(base, map, bump, true, IDENTITY);
             drawEmbmCube(4, 4, 0.75f);
         }},
    };
}

// Every texture format the layer stores differently, under every older
// environment mode, over a smoothly coloured quad and blended by its alpha
// onto the background, so that both colour and alpha show.
struct FormatCase {
    const char* name;
    GLint internalFormat;
    GLenum format;
    // Bytes per texel in the uploaded data; it has to match format, for example 2 for
    // luminance-alpha.
    int channels;
};
// Intensity is uploaded as luminance because GL has no external intensity format. The unsized
// entry uses the old component count 3 as its internal format.
const FormatCase FORMATS[] = {
    {"RGB", GL_RGB8, GL_RGB, 3},          {"RGBA", GL_RGBA8, GL_RGBA, 4},
    {"BGRA", GL_RGBA8, GL_BGRA_EXT, 4},   {"alpha", GL_ALPHA8, GL_ALPHA, 1},
    {"luminance", GL_LUMINANCE8, GL_LUMINANCE, 1}, {"luminance-alpha", GL_LUMINANCE8_ALPHA8, GL_LUMINANCE_ALPHA, 2},
    {"intensity", GL_INTENSITY8, GL_LUMINANCE, 1}, {"RGB, unsized", 3, GL_RGB, 3},
};
const struct {
    const char* name;
    GLenum mode;
} MODES[] = {{"modulate", GL_MODULATE}, {"replace", GL_REPLACE}, {"decal", GL_DECAL}, {"blend", GL_BLEND}, {"add", GL_ADD}};

// The strip runs lower left, lower right, upper left, upper right, which fixes the diagonal along
// which colours are interpolated. Texture coordinates reach 1.5 and 1.2, so wrapping is drawn too,
// and the alphas from 0.2 to 0.9 make the blending vary over the quad. White is restored at the
// end.
void colouredQuad() {
    screenView();
    glBegin(GL_TRIANGLE_STRIP);
    glColor4f(1.0f, 0.2f, 0.4f, 0.9f);
    glTexCoord2f(0.0f, 0.0f);
    glVertex2f(8, 8);
    glColor4f(0.3f, 1.0f, 0.2f, 0.5f);
    glTexCoord2f(1.5f, 0.0f);
    glVertex2f(W - 8, 8);
    glColor4f(0.2f, 0.4f, 1.0f, 0.7f);
    glTexCoord2f(0.0f, 1.2f);
    glVertex2f(8, H - 8);
    glColor4f(0.9f, 0.9f, 0.1f, 0.2f);
    glTexCoord2f(1.5f, 1.2f);
    glVertex2f(W - 8, H - 8);
    glEnd();
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}

void addFormatCases(std::vector<Case>& out) {
    static std::vector<std::string> names;
    names.reserve(64);
    for (const FormatCase& f : FORMATS)
        for (const auto& m : MODES) {
            names.push_back(std::string(f.name) + " texture, " + m.name);
            // Captures by value, so the closure does not depend on the loop variables.
            out.push_back({names.back().c_str(), [f, m] {
                               clear();
                               glDisable(GL_DEPTH_TEST);
                               glEnable(GL_TEXTURE_2D);
                               texture2D(16, 16, f.internalFormat, f.format, f.channels, 20.5f);
                               glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, static_cast<GLint>(m.mode));
                               // Read only by the blend mode, where each channel is incoming * (1
                               // - texel) + constant * texel; the other modes ignore it.
                               const GLfloat envColor[4] = {0.2f, 0.6f, 0.9f, 0.4f};
                               glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, envColor);
                               glEnable(GL_BLEND);
                               glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
                               colouredQuad();
                               glDisable(GL_BLEND);
                           }});
        }
}

// Combiner functions, sources, operands and scales on two units.
void addCombinerCases(std::vector<Case>& out) {
    // One setting of unit 1's colour combiner: source[i] and operand[i] describe argument i, and
    // scale multiplies the result before it is clamped. GL accepts 1, 2 and 4 as scales.
    struct Combine {
        const char* name;
        GLint function;
        GLint source[3];
        GLint operand[3];
        float scale;
    };
    // Static because the closures below keep references to these entries after the function
    // returns. As an example, add signed with a previous value of 0.4 and a texture alpha of 0.7
    // gives 0.4 + (1 - 0.7) - 0.5 = 0.2, and the scale of 4 makes it 0.8.
    static const Combine COMBINES[] = {
        {"subtract texture from primary, scale 2", GL_SUBTRACT_ARB, {GL_PRIMARY_COLOR_ARB, GL_TEXTURE, GL_TEXTURE},
         {GL_SRC_COLOR, GL_SRC_COLOR, GL_SRC_ALPHA}, 2.0f},
        {"interpolate constant and previous by texture alpha", GL_INTERPOLATE_ARB,
         {GL_CONSTANT_ARB, GL_PREVIOUS_ARB, GL_TEXTURE}, {GL_SRC_COLOR, GL_ONE_MINUS_SRC_COLOR, GL_SRC_ALPHA}, 1.0f},
        {"add signed, scale 4", GL_ADD_SIGNED_ARB, {GL_PREVIOUS_ARB, GL_TEXTURE, GL_TEXTURE},
         {GL_SRC_COLOR, GL_ONE_MINUS_SRC_ALPHA, GL_SRC_ALPHA}, 4.0f},
        {"dot3 of texture and primary", GL_DOT3_RGB_ARB, {GL_TEXTURE, GL_PRIMARY_COLOR_ARB, GL_TEXTURE},
         {GL_SRC_COLOR, GL_SRC_COLOR, GL_SRC_ALPHA}, 1.0f},
    };
    for (const Combine& c : COMBINES)
        out.push_back({c.name, [&c] {
                           clear();
                           glDisable(GL_DEPTH_TEST);
                           activeTexture(GL_TEXTURE0_ARB);
                           glEnable(GL_TEXTURE_2D);
                           texture2D(16, 16, GL_RGBA8, GL_RGBA, 4, 30.5f);
                           // Switching first makes the next enable, texture and environment calls
                           // belong to unit 1. Unit 0 keeps its own environment and feeds unit 1
                           // as GL_PREVIOUS_ARB.
                           activeTexture(GL_TEXTURE1_ARB);
                           glEnable(GL_TEXTURE_2D);
                           texture2D(16, 16, GL_RGBA8, GL_RGBA, 4, 31.5f);
                           glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE_ARB);
                           glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB_ARB, c.function);
                           glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA_ARB, GL_MODULATE);
                           // The enums for sources 0 to 2 are consecutive, and so are those for
                           // the operands, so adding a selects the argument.
                           for (int a = 0; a < 3; ++a) {
                               glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_RGB_ARB + a, c.source[a]);
                               glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_RGB_ARB + a, c.operand[a]);
                           }
                           glTexEnvf(GL_TEXTURE_ENV, GL_RGB_SCALE_ARB, c.scale);
                           const GLfloat envColor[4] = {0.7f, 0.3f, 0.5f, 0.6f};
                           glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, envColor);
                           glCaps.glMultiTexCoord2fARB = entry<MultiTexCoord2fFn>("glMultiTexCoord2fARB");
                           screenView();
                           glBegin(GL_QUADS);
                           const float corners[4][2] = {{8, 8}, {W - 8.0f, 8}, {W - 8.0f, H - 8.0f}, {8, H - 8.0f}};
                           for (int i = 0; i < 4; ++i) {
                               glColor4f(0.2f + 0.2f * i, 0.9f - 0.2f * i, 0.5f, 1.0f);
                               // Unit 1 gets the axes swapped and other divisors, so exchanged
                               // units cannot look alike. The corner (120, 88) has (3, 1.76) on
                               // unit 0 and (2.93, 2) on unit 1.
                               glCaps.glMultiTexCoord2fARB(GL_TEXTURE0_ARB, corners[i][0] / 40.0f, corners[i][1] / 50.0f);
                               glCaps.glMultiTexCoord2fARB(GL_TEXTURE1_ARB, corners[i][1] / 30.0f, corners[i][0] / 60.0f);
                               glVertex2f(corners[i][0], corners[i][1]);
                           }
                           glEnd();
                       }});
}

// An empty result means that no context could be opened. A GL error also fills error but still
// returns the pixels, so callers have to check both.
std::vector<std::uint8_t> drawOn(ContextKind kind, const Case& c, std::string& error) {
    KindContext gl(kind, W, H);
    if (!gl.ok()) {
        error = gl.error();
        return {};
    }
    // Drops function pointers that a case stored for the previous context.
    glCaps = GLCapabilities{};
    glCaps.textureUnits = 4;
    c.draw();
    glFinish();
    GLenum e = glGetError();
    if (e != GL_NO_ERROR) {
        char text[64];
        std::snprintf(text, sizeof text, "GL error 0x%04X on %s", e, contextKindName(kind));
        error = text;
    }
    return gl.readRGBA();
}

struct Difference {
    int max = 0;
    int beyond = 0;  // pixels differing by more than the edge allowance
};

// Counts pixels, not channels: a pixel's difference is the largest over its four channels.
// Differences of 2, 5, 0 and 1 count once beyond an allowance of 4. The loop runs over a's size,
// so b must be at least as long.
Difference compare(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b, int allowance) {
    Difference d;
    for (std::size_t p = 0; p + 3 < a.size(); p += 4) {
        int pixel = 0;
        for (int c = 0; c < 4; ++c) {
            int diff = std::abs(static_cast<int>(a[p + c]) - static_cast<int>(b[p + c]));
            if (diff > pixel) pixel = diff;
        }
        if (pixel > d.max) d.max = pixel;
        if (pixel > allowance) ++d.beyond;
    }
    return d;
}

// The order gives the test indices: 0 to 8 are the hand-written cases, 9 to 48 the 8 formats times
// 5 modes, 49 to 52 the combiners. It has to be the same on each call, since registration and the
// test build the list separately.
std::vector<Case> allCases() {
    std::vector<Case> all = cases();
    addFormatCases(all);
    addCombinerCases(all);
    return all;
}

class LayerPictures : public ::testing::TestWithParam<int> {};

// A few levels everywhere; a handful of edge pixels (triangle edges that
// fall on pixel centres can round either way) may differ more.
constexpr int LEVELS = 4;  // ES filters cube maps across face seams: up to 4 there
// Six out of 128 * 96 = 12288 pixels.
constexpr int EDGE_PIXELS = 6;

TEST_P(LayerPictures, MatchTheFixedPipeline) {
    static const std::vector<Case> all = allCases();
    const Case& c = all[static_cast<std::size_t>(GetParam())];
    SCOPED_TRACE(c.name);
    std::string error;
    const std::vector<std::uint8_t> reference = drawOn(ContextKind::Compatibility, c, error);
    // Comes before the check of error, which is also set when no context opens: without a
    // reference the test is skipped, whereas a GL error in the reference fails it.
    if (reference.empty()) SKIP_WITHOUT_GL("no compatibility context: " + error);
    ASSERT_EQ(error, "");
    for (ContextKind kind : {ContextKind::Core33, ContextKind::Es30}) {
        std::string kindError;
        const std::vector<std::uint8_t> pixels = drawOn(kind, c, kindError);
        // Stops the test here, because compare would index an empty vector. The GL error check
        // after it only records a failure, so the difference is still measured and printed.
        ASSERT_FALSE(pixels.empty()) << kindError;
        EXPECT_EQ(kindError, "");
        const Difference d = compare(reference, pixels, LEVELS);
        std::printf("%-62s %-8s max %3d, %d pixels beyond %d levels\n", c.name, contextKindName(kind), d.max, d.beyond,
                    LEVELS);
        EXPECT_LE(d.beyond, EDGE_PIXELS) << contextKindName(kind) << ": max difference " << d.max;
    }
}

// Range leaves out its end, so the parameters run from 0 to the last valid index.
INSTANTIATE_TEST_SUITE_P(States, LayerPictures, ::testing::Range(0, static_cast<int>(allCases().size())));

}  // namespace
