// States past those the demo's phases use, drawn through the shader layer on
// a core 3.3 and an ES 3.0 context and through Mesa's fixed pipeline on a
// compatibility context: flat shading, linear texgen, DOT3_RGBA's alpha,
// incomplete textures, proxy targets, other units' texels as combine
// sources, the LOD bias, the normal's rescaling, client arrays of other
// types, primitives longer than the layer's vertex store, and lighting. The same calls
// must give the same pictures, within a few levels and a few edge pixels.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "geometry/skybox.h"
#include "geometry/sphere.h"
#include "platform/gl/gl_api.h"
#include "platform/gl/gl_capabilities.h"
#include "platform/gl/shader_layer.h"
#include "tests/platform/gl/shader_layer/layer_context.h"
#include "tests/support/offscreen_gl.h"

namespace {

// The size of every picture. screenView() maps one unit to one pixel with it, and the coordinates
// of the flat cases are written for 128 by 96.
constexpr int W = 128;
constexpr int H = 96;

// F has to be the entry's exact signature, calling convention included, since the cast checks
// nothing.
template <typename F>
F entry(const char* name) {
    return reinterpret_cast<F>(glTableEntry(name));
}
// Looks its entry up on each call, so it goes through the table as it stands for the current
// context; drawOn makes a new context for every picture.
void activeTexture(GLenum unit) { entry<void(EMBM_GLAPI*)(GLenum)>("glActiveTextureARB")(unit); }
void multiTexCoord2f(GLenum unit, float s, float t) {
    entry<void(EMBM_GLAPI*)(GLenum, GLfloat, GLfloat)>("glMultiTexCoord2fARB")(unit, s, t);
}

// Smooth waves that depend only on the seed, so each context gets the same texels. Each channel
// has a frequency of its own, which makes swapped channels visible, and alpha varies like the
// others.
std::vector<std::uint8_t> pattern(int w, int h, int channels, float seed) {
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(w) * h * channels);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < channels; ++c) {
                float v = 0.5f + 0.3f * std::sin(seed + 0.37f * x * (c + 1) + 0.11f * y) +
                          0.2f * std::cos(seed * 2.0f + 0.23f * y * (c + 2) - 0.05f * x);
                // The sum spans 0.5 plus or minus 0.3 plus or minus 0.2, just 0 to 1; the clamp
                // catches rounding past the ends before the conversion to a byte.
                v = v < 0.0f ? 0.0f : v > 1.0f ? 1.0f : v;
                bytes[(static_cast<std::size_t>(y) * w + x) * channels + c] = static_cast<std::uint8_t>(v * 255.0f + 0.5f);
            }
    return bytes;
}

// Leaves the new texture bound on the active unit, which is why most callers drop the name. Only
// level 0 is given, so with a mipmap filter the texture is incomplete until glGenerateMipmap runs.
// The name is not deleted here; it goes with the context.
GLuint texture2D(int size, float seed, GLint minFilter = GL_LINEAR, GLint internalFormat = GL_RGBA8) {
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
    const std::vector<std::uint8_t> texels = pattern(size, size, 4, seed);
    glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, size, size, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    return name;
}

// A cube map of `faces` faces (six: complete), 16 texels a side, sampled
// nearest (ES filters across the seams of faces, the fixed pipeline does not).
GLuint cubeMap(int faces) {
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_CUBE_MAP, name);
    // A filter without mipmaps, so that one level per face is enough and completeness depends on
    // the number of faces alone.
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    for (int f = 0; f < faces; ++f) {
        std::vector<std::uint8_t> texels(16 * 16 * 3);
        // Each face is one flat colour: face 2 is 100, 160, 220. The blue of face 3 comes to 260
        // and wraps to 4 in the byte, which does no harm, as the reds (20, 60, 100 and so on) keep
        // the faces apart.
        for (std::size_t i = 0; i < texels.size(); ++i) texels[i] = static_cast<std::uint8_t>(40 * f + (i % 3) * 60 + 20);
        glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + f, 0, GL_RGB8, 16, 16, 0, GL_RGB, GL_UNSIGNED_BYTE, texels.data());
    }
    return name;
}

void clear() {
    // Reads back as 26, 51, 77, the numbers the test uses to tell drawn pixels from untouched
    // ones. Both places have to change together.
    glClearColor(0.1f, 0.2f, 0.3f, 1.0f);
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// One unit is one pixel, with y going up from the bottom edge. Both matrices are replaced,
// whatever they held.
void screenView() {
    glViewport(0, 0, W, H);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0.0, W, 0.0, H, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

// Replaces both matrices, so light positions and eye planes meant for another modelview must be
// set before this call. It leaves the modelview current, and callers add their own scaling after
// it.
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

// A screen quad with a colour and unit-0 coordinates at each corner.
void colouredQuad() {
    // The quad keeps 8 pixels clear of the borders, so its edges are part of the comparison too.
    const float corners[4][2] = {{8, 8}, {W - 8.0f, 8}, {W - 8.0f, H - 8.0f}, {8, H - 8.0f}};
    glBegin(GL_QUADS);
    for (int i = 0; i < 4; ++i) {
        // Over the four corners red rises from 0.2 to 0.8, green falls from 0.9 to 0.3 and alpha
        // falls from 1 to 0.55, so each corner can be told from the others.
        glColor4f(0.2f + 0.2f * i, 0.9f - 0.2f * i, 0.5f + 0.1f * i, 1.0f - 0.15f * i);
        multiTexCoord2f(GL_TEXTURE0, corners[i][0] / 40.0f, corners[i][1] / 50.0f);
        // Unit 1 gets the axes swapped and other divisors, so a layer that gave both units the
        // same coordinates would draw a different picture.
        multiTexCoord2f(GL_TEXTURE1, corners[i][1] / 30.0f, corners[i][0] / 60.0f);
        glVertex2f(corners[i][0], corners[i][1]);
    }
    glEnd();
    // The last corner's colour would otherwise stay current for whatever is drawn next.
    glColor4f(1, 1, 1, 1);
}

void dot3Rgba(float rgbScale, float alphaScale) {
    clear();
    screenView();
    glEnable(GL_TEXTURE_2D);
    texture2D(16, 1.5f);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_DOT3_RGBA);
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_RGB, GL_TEXTURE);
    glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_RGB, GL_SRC_COLOR);
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE1_RGB, GL_PRIMARY_COLOR);
    glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND1_RGB, GL_SRC_COLOR);
    glTexEnvf(GL_TEXTURE_ENV, GL_RGB_SCALE, rgbScale);
    glTexEnvf(GL_TEXTURE_ENV, GL_ALPHA_SCALE, alphaScale);
    // The alpha shows in the colour through blending, and in the alpha channel.
    glEnable(GL_BLEND);
    // With this function a wrong alpha also shifts the colour, because it decides how much of the
    // clear colour shows through.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    colouredQuad();
    glDisable(GL_BLEND);
}

// Every primitive type with a colour of its own at each vertex.
void flatPrimitives() {
    clear();
    screenView();
    // One vertex gives each primitive its colour: the first for a polygon, the last for the other
    // modes. A mode the layer turns into triangles must keep that choice.
    glShadeModel(GL_FLAT);
    static const GLenum MODES[] = {GL_TRIANGLES, GL_TRIANGLE_STRIP, GL_TRIANGLE_FAN, GL_QUADS, GL_QUAD_STRIP,
                                   GL_POLYGON,   GL_LINES,          GL_LINE_STRIP,   GL_LINE_LOOP};
    int cell = 0;
    for (GLenum mode : MODES) {
        // Nine cells in rows of three, 40 by 30 pixels apart. Mode 4 starts at 44, 34. The shapes
        // reach at most 34 by 26, so neighbours do not touch and the last cell ends at 118, 90,
        // inside the picture.
        const float x0 = 4.0f + 40.0f * (cell % 3), y0 = 4.0f + 30.0f * (cell / 3);
        ++cell;
        // Six vertices around a cell, in the order that suits each mode.
        const float ring[6][2] = {{0, 0}, {34, 2}, {4, 24}, {32, 26}, {6, 12}, {30, 14}};
        const float strip[6][2] = {{0, 0}, {2, 24}, {16, 2}, {18, 26}, {34, 0}, {32, 24}};
        const float fan[6][2] = {{17, 13}, {0, 0}, {34, 2}, {32, 26}, {4, 24}, {0, 10}};
        const float quads[8][2] = {{0, 0}, {16, 0}, {16, 12}, {0, 12}, {18, 14}, {34, 14}, {34, 26}, {18, 26}};
        const float(*points)[2] = ring;
        int count = 6;
        if (mode == GL_TRIANGLE_STRIP || mode == GL_QUAD_STRIP) points = strip;
        if (mode == GL_TRIANGLE_FAN || mode == GL_POLYGON) points = fan;
        if (mode == GL_POLYGON) count = 5;
        // The only mode with eight points, two separate quads, so the second one's colour is
        // tested as well.
        if (mode == GL_QUADS) {
            points = quads;
            count = 8;
        }
        glBegin(mode);
        for (int i = 0; i < count; ++i) {
            // The products modulo 10 differ for every i up to 7: red runs 0, 0.7, 0.4, 0.1, 0.8
            // and on. A colour taken from the wrong vertex is therefore seen.
            glColor3f((i * 37 % 10) / 10.0f, (i * 53 % 10) / 10.0f, (i * 71 % 10) / 10.0f);
            glVertex2f(x0 + points[i][0], y0 + points[i][1]);
        }
        glEnd();
    }
    glShadeModel(GL_SMOOTH);
    glColor3f(1, 1, 1);
}

void linearTexgen(GLenum mode) {
    clear();
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_TEXTURE_2D);
    GLuint t = texture2D(32, 2.5f);
    glBindTexture(GL_TEXTURE_2D, t);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    // Eye planes are taken under this modelview, then the view moves on.
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glRotatef(30.0f, 0.0f, 0.0f, 1.0f);
    glTranslatef(0.3f, -0.2f, 0.0f);
    const GLfloat sPlane[4] = {1.5f, 0.3f, 0.0f, 0.25f};
    const GLfloat tPlane[4] = {0.0f, 1.0f, 0.8f, -0.5f};
    // Makes q vary with x, 1.1 at x = 1 and 0.9 at x = -1 for the object plane, so the picture is
    // right only if s and t are divided by q at each pixel.
    const GLfloat qPlane[4] = {0.1f, 0.0f, 0.0f, 1.0f};
    // Both modes use the same numbers. Object planes apply to the vertex as given, so for them the
    // modelview set above makes no difference.
    const GLenum pname = mode == GL_EYE_LINEAR ? GL_EYE_PLANE : GL_OBJECT_PLANE;
    glTexGenfv(GL_S, pname, sPlane);
    glTexGenfv(GL_T, pname, tPlane);
    glTexGenfv(GL_Q, pname, qPlane);
    for (GLenum coord : {GL_S, GL_T, GL_Q}) glTexGeni(coord, GL_TEXTURE_GEN_MODE, static_cast<GLint>(mode));
    glEnable(GL_TEXTURE_GEN_S);
    glEnable(GL_TEXTURE_GEN_T);
    glEnable(GL_TEXTURE_GEN_Q);
    // Has to follow the planes: GL fixes eye planes with the modelview current when they are set.
    // A layer that used the modelview of the draw would give another picture.
    perspectiveView(50.0f);
    drawUnitSphere(20, 20);
    for (GLenum cap : {GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T, GL_TEXTURE_GEN_Q}) glDisable(cap);
    glDisable(GL_DEPTH_TEST);
}

// A sphere map on a sphere drawn at half size: the normals shrink with it
// unless GL_NORMALIZE or GL_RESCALE_NORMAL restores them.
void scaledNormals(GLenum cap) {
    // Called with 0, GL_NORMALIZE or GL_RESCALE_NORMAL; 0 turns neither on.
    clear();
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_TEXTURE_2D);
    texture2D(32, 3.5f);
    glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    glEnable(GL_TEXTURE_GEN_S);
    glEnable(GL_TEXTURE_GEN_T);
    perspectiveView(20.0f);
    // Normals go through the inverse of the modelview, so this scale changes their length by 1 /
    // 0.4 = 2.5. It is the same on all three axes, which is what GL_RESCALE_NORMAL can undo with a
    // single factor.
    glScalef(0.4f, 0.4f, 0.4f);
    if (cap) glEnable(cap);
    drawUnitSphere(20, 20);
    if (cap) glDisable(cap);
    glDisable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);
    glDisable(GL_DEPTH_TEST);
}

// One picture to compare. The name is kept as a pointer and has to outlive the list; the literals
// used here do.
struct Case {
    const char* name;
    // Run once for each context, so it must set up its own view, textures and state, and must not
    // count on names from an earlier run.
    std::function<void()> draw;
};

// Lights: 0 directional and white, 1 a positional spot of its own colour with
// attenuation; a shiny material.
void twoLights() {
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // The fourth component of 0 makes it a direction. It is set under the identity, so it stays
    // fixed to the eye when the sphere is turned later.
    const GLfloat direction[4] = {-0.4f, 0.5f, 1.0f, 0.0f};
    glLightfv(GL_LIGHT0, GL_POSITION, direction);
    const GLfloat ambient[4] = {0.05f, 0.05f, 0.1f, 1.0f}, diffuse[4] = {0.9f, 0.4f, 0.2f, 1.0f},
                  specular[4] = {0.5f, 1.0f, 0.5f, 1.0f}, position[4] = {1.5f, -1.0f, 1.0f, 1.0f},
                  spotDirection[3] = {-0.5f, 0.3f, -1.0f}, exponent = 6.0f, cutoff = 40.0f, linear = 0.3f;
    glTranslatef(0.2f, 0.0f, -1.0f);  // the light's position and direction are taken under this modelview
    glLightfv(GL_LIGHT1, GL_AMBIENT, ambient);
    glLightfv(GL_LIGHT1, GL_DIFFUSE, diffuse);
    glLightfv(GL_LIGHT1, GL_SPECULAR, specular);
    glLightfv(GL_LIGHT1, GL_POSITION, position);
    glLightfv(GL_LIGHT1, GL_SPOT_DIRECTION, spotDirection);
    // The single values go through the vector calls too, hence the addresses of plain floats.
    glLightfv(GL_LIGHT1, GL_SPOT_EXPONENT, &exponent);
    glLightfv(GL_LIGHT1, GL_SPOT_CUTOFF, &cutoff);
    glLightfv(GL_LIGHT1, GL_LINEAR_ATTENUATION, &linear);
    const GLfloat matSpecular[4] = {0.8f, 0.8f, 0.8f, 1.0f}, shininess = 20.0f, emission[4] = {0.05f, 0.0f, 0.1f, 1.0f};
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, matSpecular);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SHININESS, &shininess);
    // Front only, unlike the two above, so in the two-sided case the back keeps its own emission.
    glMaterialfv(GL_FRONT, GL_EMISSION, emission);
    glEnable(GL_LIGHT0);
    glEnable(GL_LIGHT1);
    glEnable(GL_LIGHTING);
}

// The order matters: lights first, then setUp under the modelview twoLights() leaves, then the
// view, which replaces that modelview. Lighting and depth testing are turned off at the end, but
// what setUp turned on stays on for the caller to use or undo.
void litSphere(const std::function<void()>& setUp) {
    clear();
    glEnable(GL_DEPTH_TEST);
    twoLights();
    setUp();
    perspectiveView(25.0f);
    drawUnitSphere(24, 24);
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
}

void addLightingCases(std::vector<Case>& all) {
    all.push_back({"lighting as the program sets it up, one directional light", [] {
                       clear();
                       glEnable(GL_DEPTH_TEST);
                       const GLfloat ambient[4] = {0.2f, 0.2f, 0.2f, 1.0f}, diffuse[4] = {0.8f, 0.8f, 0.8f, 1.0f},
                                     position[4] = {0.0f, 0.0f, 1.0f, 0.0f}, white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
                       glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
                       glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
                       // Set before perspectiveView(), so the light keeps shining from the eye's
                       // side and is not turned by the 10 degrees.
                       glLightfv(GL_LIGHT0, GL_POSITION, position);
                       glEnable(GL_LIGHT0);
                       glMaterialfv(GL_FRONT, GL_AMBIENT_AND_DIFFUSE, white);
                       glEnable(GL_LIGHTING);
                       perspectiveView(10.0f);
                       drawUnitSphere(24, 24);
                       glDisable(GL_LIGHTING);
                       glDisable(GL_DEPTH_TEST);
                   }});
    all.push_back({"lighting: a directional light and a positional spot, shiny", [] { litSphere([] {}); }});
    all.push_back({"lighting: colour material, local viewer, normalized", [] {
                       litSphere([] {
                           const GLfloat local = 1.0f;
                           glLightModelfv(GL_LIGHT_MODEL_LOCAL_VIEWER, &local);
                           glEnable(GL_COLOR_MATERIAL);
                           glEnable(GL_NORMALIZE);
                           // Comes after GL_COLOR_MATERIAL is on, so the material takes this
                           // colour.
                           glColor4f(0.3f, 0.8f, 0.6f, 0.7f);
                       });
                       // Off again, the material keeps the colour it tracked.
                       glDisable(GL_COLOR_MATERIAL);
                       // The material no longer follows the colour, so this white must not reach
                       // the second sphere; if it does, the layer is tracking too long.
                       glColor4f(1, 1, 1, 1);
                       // litSphere() turned both off on its way out, and the second sphere needs
                       // them again.
                       glEnable(GL_LIGHTING);
                       glEnable(GL_DEPTH_TEST);
                       // Added to the view litSphere() left, so the small sphere sits beside the
                       // first. GL_NORMALIZE is still on and makes up for the scaling.
                       glTranslatef(0.9f, 0.5f, 0.5f);
                       glScalef(0.4f, 0.4f, 0.4f);
                       drawUnitSphere(16, 16);
                       glDisable(GL_LIGHTING);
                       glDisable(GL_DEPTH_TEST);
                       glDisable(GL_NORMALIZE);
                   }});
    all.push_back({"lighting: separate specular over a modulated texture", [] {
                       litSphere([] {
                           // This enum travels as a float through the vector call and has to be
                           // read back as an enum. With it the highlight is added after texturing
                           // instead of being darkened by the texels.
                           const GLfloat separate = static_cast<GLfloat>(GL_SEPARATE_SPECULAR_COLOR);
                           glLightModelfv(GL_LIGHT_MODEL_COLOR_CONTROL, &separate);
                           glEnable(GL_TEXTURE_2D);
                           texture2D(32, 13.5f);
                       });
                       glDisable(GL_TEXTURE_2D);
                   }});
    all.push_back({"lighting: two sides, the back of a quad lit with its own material", [] {
                       clear();
                       twoLights();
                       const GLfloat twoSide = 1.0f, back[4] = {0.2f, 0.9f, 0.3f, 1.0f};
                       glLightModelfv(GL_LIGHT_MODEL_TWO_SIDE, &twoSide);
                       // Changes only the back's ambient and diffuse. The specular and shininess
                       // from twoLights() apply to both sides.
                       glMaterialfv(GL_BACK, GL_AMBIENT_AND_DIFFUSE, back);
                       perspectiveView(0.0f);
                       // Two quads facing the viewer with normals away: the front one is
                       // wound clockwise, so its back is seen; the other counter-clockwise.
                       glNormal3f(0.3f, 0.2f, -1.0f);
                       glBegin(GL_QUADS);
                       glVertex3f(-1.2f, -0.8f, 0.0f);
                       glVertex3f(-1.2f, 0.8f, 0.0f);
                       glVertex3f(-0.1f, 0.8f, 0.0f);
                       glVertex3f(-0.1f, -0.8f, 0.0f);
                       // This normal points towards the viewer, the first quad's away. GL turns
                       // the normal round for a back face, so both quads are lit from the viewer's
                       // side, each with the material of the side that is seen.
                       glNormal3f(-0.3f, 0.2f, 1.0f);
                       glVertex3f(0.1f, -0.8f, 0.0f);
                       glVertex3f(1.2f, -0.8f, 0.0f);
                       glVertex3f(1.2f, 0.8f, 0.0f);
                       glVertex3f(0.1f, 0.8f, 0.0f);
                       glEnd();
                       glDisable(GL_LIGHTING);
                   }});
    all.push_back({"fog as GL starts it, over a lit textured sphere and a quad going far", [] {
                       litSphere([] {
                           // No fog parameter is set, so GL's starting values apply: exponential,
                           // density 1, black. At a distance of 2 a colour keeps about e to the
                           // power -2, or 0.14, of itself.
                           glEnable(GL_FOG);
                           glEnable(GL_TEXTURE_2D);
                           texture2D(32, 14.5f);
                       });
                       glEnable(GL_FOG);
                       // litSphere() left depth testing off; the quad needs it to pass behind the
                       // sphere correctly.
                       glEnable(GL_DEPTH_TEST);
                       glColor4f(0.9f, 0.8f, 0.3f, 1.0f);
                       drawQuad(Vector3(-3, -1.2f, 2), Vector3(0, 1, 0), Vector3(6, 0, 0), Vector3(0, 0, -5));
                       glDisable(GL_FOG);
                       glDisable(GL_TEXTURE_2D);
                       glDisable(GL_DEPTH_TEST);
                       glColor4f(1, 1, 1, 1);
                   }});
    all.push_back({"lighting: flat shading of a lit sphere", [] {
                       // Set inside setUp so that only the lit sphere is flat: each triangle then
                       // takes the lit colour of a single vertex.
                       litSphere([] { glShadeModel(GL_FLAT); });
                       glShadeModel(GL_SMOOTH);
                   }});
}

// The first of three groups. Tests are numbered by position in the joined list, so a case put in
// the middle shifts the numbers of those after it.
std::vector<Case> allCases() {
    std::vector<Case> all = {
        {"DOT3_RGBA, RGB scale 1, alpha scale 4", [] { dot3Rgba(1.0f, 4.0f); }},
        {"DOT3_RGBA, RGB scale 2, alpha scale 1", [] { dot3Rgba(2.0f, 1.0f); }},
        {"an incomplete texture (level 0, mipmap filter) turns its unit off",
         [] {
             clear();
             screenView();
             activeTexture(GL_TEXTURE0);
             glEnable(GL_TEXTURE_2D);
             // Only level 0 exists and the filter wants mipmaps, so this texture is incomplete.
             // Unit 1 then has to add its texel to the plain vertex colour.
             texture2D(16, 4.5f, GL_LINEAR_MIPMAP_LINEAR);
             activeTexture(GL_TEXTURE1);
             glEnable(GL_TEXTURE_2D);
             texture2D(16, 5.5f);
             glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_ADD);
             colouredQuad();
             // Puts the active unit back, since calls such as texture2D() work on whichever unit
             // is active.
             activeTexture(GL_TEXTURE0);
         }},
        {"a cube map missing a face gives way to the enabled 2-D texture",
         [] {
             clear();
             screenView();
             glEnable(GL_TEXTURE_2D);
             texture2D(16, 6.5f);
             glEnable(GL_TEXTURE_CUBE_MAP);
             // A cube map goes before a 2-D texture when both are enabled, so the 2-D texels show
             // only if the map with five faces is passed over.
             cubeMap(5);
             colouredQuad();
             glDisable(GL_TEXTURE_CUBE_MAP);
         }},
        {"proxy images leave the bound textures alone",
         [] {
             clear();
             perspectiveView(10.0f);
             glEnable(GL_TEXTURE_CUBE_MAP);
             cubeMap(6);
             glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_REFLECTION_MAP);
             glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_REFLECTION_MAP);
             glTexGeni(GL_R, GL_TEXTURE_GEN_MODE, GL_REFLECTION_MAP);
             for (GLenum cap : {GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T, GL_TEXTURE_GEN_R}) glEnable(cap);
             // Size and format differ from the bound map's 16 texels of GL_RGB8. A layer that took
             // the proxy for an image of the bound texture would sample it wrongly or count it as
             // incomplete.
             glTexImage2D(GL_PROXY_TEXTURE_2D, 0, GL_ALPHA8, 64, 64, 0, GL_ALPHA, GL_UNSIGNED_BYTE, nullptr);
             glTexImage2D(GL_PROXY_TEXTURE_CUBE_MAP, 0, GL_LUMINANCE8, 64, 64, 0, GL_LUMINANCE, GL_UNSIGNED_BYTE, nullptr);
             glGetError();  // ES has no proxies: its error is not what this case is about
             drawUnitSphere(16, 16);
             for (GLenum cap : {GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T, GL_TEXTURE_GEN_R}) glDisable(cap);
             glDisable(GL_TEXTURE_CUBE_MAP);
         }},
        {"flat shading of every primitive type", flatPrimitives},
        {"object-linear texgen of s, t and q", [] { linearTexgen(GL_OBJECT_LINEAR); }},
        {"eye-linear texgen, planes set under another modelview", [] { linearTexgen(GL_EYE_LINEAR); }},
        {"GL_TEXTURE0 and GL_TEXTURE1 as sources of unit 1",
         [] {
             // Unit 1 mixes both texels by the alpha it gets from unit 0, which is the vertex
             // alpha. At the corner with alpha 0.55 the colour is 0.55 of unit 0's texel and 0.45
             // of unit 1's.
             clear();
             screenView();
             activeTexture(GL_TEXTURE0);
             glEnable(GL_TEXTURE_2D);
             texture2D(16, 7.5f);
             // Unit 0 passes the primary colour on: only unit 1 reads its texel.
             glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
             glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_REPLACE);
             glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_RGB, GL_PRIMARY_COLOR);
             glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, GL_REPLACE);
             glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_ALPHA, GL_PRIMARY_COLOR);
             activeTexture(GL_TEXTURE1);
             glEnable(GL_TEXTURE_2D);
             texture2D(16, 8.5f);
             glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
             glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_INTERPOLATE);
             // Names a unit outright, where GL_TEXTURE would mean the unit's own texel. Unit 0's
             // texture has to be sampled even though its own combiner ignores it.
             glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_RGB, GL_TEXTURE0);
             glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE1_RGB, GL_TEXTURE1);
             glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE2_RGB, GL_PREVIOUS);
             glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND2_RGB, GL_SRC_ALPHA);
             glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, GL_MODULATE);
             glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_ALPHA, GL_TEXTURE0);
             glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE1_ALPHA, GL_PREVIOUS);
             colouredQuad();
             activeTexture(GL_TEXTURE0);
         }},
        {"LOD bias of the texture unit",
         [] {
             clear();
             perspectiveView(70.0f);
             glEnable(GL_TEXTURE_2D);
             GLuint t = texture2D(64, 9.5f, GL_LINEAR_MIPMAP_LINEAR);
             glBindTexture(GL_TEXTURE_2D, t);
             glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
             glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
             // Needed because the filter asks for mipmaps and texture2D() uploads level 0 alone;
             // without it the unit would be off and the bias untested.
             glGenerateMipmap(GL_TEXTURE_2D);
             // A pixel that would read level 0 exactly now reads halfway between level 1 (32
             // texels) and level 2 (16 texels), a blur easily seen beyond the tolerance.
             glTexEnvf(GL_TEXTURE_FILTER_CONTROL, GL_TEXTURE_LOD_BIAS, 1.5f);
             drawQuad(Vector3(-2, -2, 0), Vector3(0, 0, 1), Vector3(4, 0, 0), Vector3(0, 4, 0));
             glTexEnvf(GL_TEXTURE_FILTER_CONTROL, GL_TEXTURE_LOD_BIAS, 0.0f);
         }},
        {"sphere map on a scaled sphere, normals as they are", [] { scaledNormals(0); }},
        {"sphere map on a scaled sphere, GL_NORMALIZE", [] { scaledNormals(GL_NORMALIZE); }},
        {"sphere map on a scaled sphere, GL_RESCALE_NORMAL", [] { scaledNormals(GL_RESCALE_NORMAL); }},
        {"colour sum on, with the default secondary colour",
         [] {
             clear();
             screenView();
             glEnable(GL_TEXTURE_2D);
             texture2D(16, 10.5f);
             // The secondary colour is left black, so the sum must add nothing to the textured
             // quad.
             glEnable(GL_COLOR_SUM);
             colouredQuad();
             glDisable(GL_COLOR_SUM);
         }},
    };
    return all;
}

// Client arrays of other types than GL_FLOAT, and primitives longer than
// the layer keeps at once.
void addArrayCases(std::vector<Case>& all) {
    all.push_back({"arrays: int vertices, unsigned byte colours, short texcoords, byte normals", [] {
                       clear();
                       screenView();
                       glEnable(GL_TEXTURE_2D);
                       texture2D(16, 11.5f);
                       // Interleaved, 16 bytes to a vertex: two ints, four colour bytes, two
                       // shorts. The stride passed below is sizeof(V), so each array has to step
                       // over the others' data.
                       struct V {
                           GLint x, y;
                           GLubyte rgba[4];
                           GLshort s, t;
                       };
                       const V v[4] = {{8, 8, {255, 0, 40, 255}, 0, 0},
                                       {120, 8, {0, 255, 90, 128}, 3, 0},
                                       {120, 88, {30, 60, 255, 200}, 3, 2},
                                       {8, 88, {200, 200, 0, 255}, 0, 2}};
                       // Integers are read in two ways here: positions and texture coordinates
                       // keep their value, so 120 is pixel 120 and 3 is three repeats, while
                       // colour bytes are scaled, 255 to 1.0.
                       glVertexPointer(2, GL_INT, sizeof(V), &v[0].x);
                       glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(V), v[0].rgba);
                       glTexCoordPointer(2, GL_SHORT, sizeof(V), &v[0].s);
                       glEnableClientState(GL_VERTEX_ARRAY);
                       glEnableClientState(GL_COLOR_ARRAY);
                       glEnableClientState(GL_TEXTURE_COORD_ARRAY);
                       glDrawArrays(GL_QUADS, 0, 4);
                       glDisableClientState(GL_COLOR_ARRAY);
                       glDisableClientState(GL_TEXTURE_COORD_ARRAY);
                       glDisableClientState(GL_VERTEX_ARRAY);
                       // GL leaves the current colour undefined after a draw with the colour array
                       // on, so it is set again.
                       glColor4f(1, 1, 1, 1);
                   }});
    all.push_back({"arrays: double vertices, unsigned short and int colours, byte normals for a sphere map", [] {
                       clear();
                       perspectiveView(0.0f);
                       glEnable(GL_TEXTURE_2D);
                       texture2D(16, 12.5f);
                       glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
                       glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
                       glEnable(GL_TEXTURE_GEN_S);
                       glEnable(GL_TEXTURE_GEN_T);
                       const GLdouble xyz[4][3] = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
                       const GLbyte normals[4][3] = {{-90, -90, 60}, {90, -90, 60}, {90, 90, 60}, {-90, 90, 60}};
                       const GLushort colours[4][3] = {{65535, 0, 30000}, {0, 65535, 0}, {20000, 20000, 65535}, {65535, 65535, 0}};
                       // A stride of 0 means tightly packed: 24 bytes to a vertex here, 3 to a
                       // normal and 6 to a colour.
                       glVertexPointer(3, GL_DOUBLE, 0, xyz);
                       glNormalPointer(GL_BYTE, 0, normals);
                       glColorPointer(3, GL_UNSIGNED_SHORT, 0, colours);
                       glEnableClientState(GL_VERTEX_ARRAY);
                       glEnableClientState(GL_NORMAL_ARRAY);
                       glEnableClientState(GL_COLOR_ARRAY);
                       glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
                       // The largest unsigned int stands for 1.0 and 2147483647 for about 0.5, so
                       // the scaling must go by the full 32-bit range.
                       const GLuint bright[4][4] = {{4294967295u, 0, 0, 4294967295u}, {0, 4294967295u, 0, 2147483647u},
                                                    {0, 0, 4294967295u, 4294967295u}, {2147483647u, 2147483647u, 0, 4294967295u}};
                       // Only the colours are replaced; the vertex and normal pointers of the
                       // first draw are still in force.
                       glColorPointer(4, GL_UNSIGNED_INT, 0, bright);
                       // Half the size at the same depth. Depth testing is off, so the second fan
                       // covers the middle of the first and both stay visible.
                       glScalef(0.5f, 0.5f, 1.0f);
                       glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
                       glDisableClientState(GL_COLOR_ARRAY);
                       glDisableClientState(GL_NORMAL_ARRAY);
                       glDisableClientState(GL_VERTEX_ARRAY);
                       glDisable(GL_TEXTURE_GEN_S);
                       glDisable(GL_TEXTURE_GEN_T);
                       glColor4f(1, 1, 1, 1);
                   }});
    // 40,001 vertices: more than twice what the layer holds at once.
    struct Long {
        const char* name;
        GLenum mode;
        bool arrays;
    };
    // Static because the lambdas below hold references to these rows and run long after this
    // function has returned.
    static const Long LONG[] = {
        {"a triangle strip of 40,001 vertices from arrays", GL_TRIANGLE_STRIP, true},
        {"a triangle fan of 40,001 vertices, immediate", GL_TRIANGLE_FAN, false},
        {"a polygon of 40,001 vertices, flat, from arrays", GL_POLYGON, true},
        {"a line loop of 40,001 vertices, immediate", GL_LINE_LOOP, false},
        {"triangles of 40,001 vertices, immediate", GL_TRIANGLES, false},
        {"a quad strip of 40,001 vertices, flat, immediate", GL_QUAD_STRIP, false},
    };
    for (const Long& l : LONG)
        all.push_back({l.name, [&l] {
                           // Not a multiple of 2 or 3, so incomplete primitives are tested too:
                           // the triangles leave two vertices over and the quad strip one, and GL
                           // ignores those.
                           constexpr int N = 40001;
                           std::vector<float> xy(2 * N), rgb(3 * N);
                           for (int i = 0; i < N; ++i) {
                               // Runs from 0 to a full turn, reached at the last vertex, so that a
                               // fan closes its circle.
                               const float a = 6.2831853f * i / (N - 1);
                               // Strips zig-zag along a band, fans and loops go round a circle.
                               const bool band = l.mode == GL_TRIANGLE_STRIP || l.mode == GL_QUAD_STRIP || l.mode == GL_TRIANGLES;
                               // Odd vertices lie on the outer radius and even ones on the inner,
                               // which gives the strips a ring 20 pixels wide.
                               const float r = band ? (i % 2 ? 40.0f : 20.0f) : 40.0f;
                               // Strips stop just short of the full turn, so the end of the band
                               // does not run over its start.
                               const float turn = band ? a * 0.999f : a;
                               // Three neighbouring vertices share almost the same angle, so
                               // separate triangles would have next to no area. Moving them 0, 3
                               // and 6 pixels to the right gives each one some width.
                               xy[2 * i] = W / 2 + r * std::cos(turn) + (l.mode == GL_TRIANGLES ? (i % 3) * 3.0f : 0.0f);
                               xy[2 * i + 1] = H / 2 + r * std::sin(turn);
                               rgb[3 * i] = 0.5f + 0.5f * std::sin(a * 3);
                               rgb[3 * i + 1] = 0.5f + 0.5f * std::cos(a * 5);
                               // Changes with every vertex, so a vertex lost or repeated where the
                               // layer splits the primitive changes the colours.
                               rgb[3 * i + 2] = static_cast<float>(i % 7) / 7.0f;
                           }
                           if (l.mode == GL_TRIANGLE_FAN || l.mode == GL_POLYGON) {
                               xy[0] = W / 2;  // the centre
                               xy[1] = H / 2;
                           }
                           clear();
                           screenView();
                           // A flat polygon has one colour throughout, that of vertex 0: 0.5, 1.0,
                           // 0. Every piece the layer cuts it into has to keep that colour, though
                           // the later pieces come long after the vertex.
                           if (l.mode == GL_POLYGON || l.mode == GL_QUAD_STRIP) glShadeModel(GL_FLAT);
                           if (l.arrays) {
                               glVertexPointer(2, GL_FLOAT, 0, xy.data());
                               glColorPointer(3, GL_FLOAT, 0, rgb.data());
                               glEnableClientState(GL_VERTEX_ARRAY);
                               glEnableClientState(GL_COLOR_ARRAY);
                               // One call for the whole primitive: the splitting is left to the
                               // layer.
                               glDrawArrays(l.mode, 0, N);
                               glDisableClientState(GL_COLOR_ARRAY);
                               glDisableClientState(GL_VERTEX_ARRAY);
                           } else {
                               glBegin(l.mode);
                               for (int i = 0; i < N; ++i) {
                                   glColor3f(rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]);
                                   glVertex2f(xy[2 * i], xy[2 * i + 1]);
                               }
                               glEnd();
                           }
                           glShadeModel(GL_SMOOTH);
                           glColor4f(1, 1, 1, 1);
                       }});
}

// Makes no GL calls, because it also runs before main, when the tests are registered and no
// context exists. GL belongs inside each case's draw.
std::vector<Case> cases() {
    std::vector<Case> all = allCases();
    addArrayCases(all);
    addLightingCases(all);
    return all;
}

// unmapped: the layer writes its stream with glBufferSubData, as on WebGL 2
// (no mapping there): batches are then unindexed and hold fewer vertices, and
// a long primitive goes past them.
std::vector<std::uint8_t> drawOn(ContextKind kind, const Case& c, std::string& error, bool unmapped = false) {
    // Each picture gets a new context, so no state passes from one case or kind to the next.
    KindContext gl(kind, W, H);
    if (!gl.ok()) {
        // An empty picture means that nothing was drawn, with the reason in error.
        error = gl.error();
        return {};
    }
    if (unmapped) {
        // Has to be null before the layer is installed again, so that the new layer comes up
        // without mapping.
        glDriver.glMapBufferRange = nullptr;
        releaseShaderLayer();
        if (!installShaderLayer(kind == ContextKind::Es30 ? ShaderDialect::Essl300 : ShaderDialect::Glsl330)) {
            error = "the layer did not install without mapping";
            return {};
        }
    }
    // Every context gets the same capabilities, so drawing code that looks at them takes the same
    // path in each picture.
    glCaps = GLCapabilities{};
    glCaps.textureUnits = 4;
    c.draw();
    glFinish();
    // Read after everything is drawn, so one check covers the whole case. The picture is returned
    // even after an error, so callers have to look at error as well as at the pixels.
    const GLenum e = glGetError();
    if (e != GL_NO_ERROR) {
        char text[64];
        std::snprintf(text, sizeof text, "GL error 0x%04X on %s", e, contextKindName(kind));
        error = text;
    }
    return gl.readRGBA();
}

// max is the largest difference of any channel in the picture; beyond counts the pixels that
// exceed the allowance.
struct Difference {
    int max = 0;
    int beyond = 0;
};

Difference compare(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b, int allowance) {
    Difference d;
    for (std::size_t p = 0; p + 3 < a.size() && p + 3 < b.size(); p += 4) {
        int pixel = 0;
        // A pixel counts by its worst channel, alpha included. 26, 51, 77, 255 against 26, 56, 77,
        // 255 differs by 5 and is beyond an allowance of 4; a difference of exactly 4 is not.
        for (int c = 0; c < 4; ++c) pixel = std::max(pixel, std::abs(static_cast<int>(a[p + c]) - static_cast<int>(b[p + c])));
        d.max = std::max(d.max, pixel);
        if (pixel > allowance) ++d.beyond;
    }
    return d;
}

constexpr int LEVELS = 4;
// Out of 12,288 pixels: room for edges rasterized a little differently, but not for a missing line
// or cell.
constexpr int EDGE_PIXELS = 6;

// The parameter is a position in cases().
class FixedStates : public ::testing::TestWithParam<int> {};

TEST_P(FixedStates, MatchMesasFixedPipeline) {
    // Built once and kept, so the reference to the case stays valid for the whole test.
    static const std::vector<Case> all = cases();
    const Case& c = all[static_cast<std::size_t>(GetParam())];
    SCOPED_TRACE(c.name);
    std::string error;
    const std::vector<std::uint8_t> reference = drawOn(ContextKind::Compatibility, c, error);
    // Here an empty picture can only mean that there was no context, so there is nothing to
    // compare with.
    if (reference.empty()) SKIP_WITHOUT_GL("no compatibility context: " + error);
    ASSERT_EQ(error, "");
    // The case must draw something: a picture of the clear colour alone
    // would match a layer that draws nothing.
    int drawn = 0;
    // The clear colour as bytes: 0.1, 0.2 and 0.3 of 255, rounded.
    for (std::size_t p = 0; p + 3 < reference.size(); p += 4)
        if (reference[p] != 26 || reference[p + 1] != 51 || reference[p + 2] != 77) ++drawn;
    // About one pixel in fifty, 245 of them, has to differ from the clear colour.
    EXPECT_GT(drawn, W * H / 50) << "the reference draws next to nothing";
    struct Way {
        ContextKind kind;
        bool unmapped;
        const char* name;
    };
    // The third way is a core context made to write its buffers without mapping, which takes the
    // layer's other streaming path.
    for (const Way way : {Way{ContextKind::Core33, false, "core"}, Way{ContextKind::Es30, false, "es"},
                          Way{ContextKind::Core33, true, "core, unmapped"}}) {
        std::string kindError;
        const std::vector<std::uint8_t> pixels = drawOn(way.kind, c, kindError, way.unmapped);
        // Once the reference exists, a missing core or ES context is a failure and not a reason to
        // skip.
        ASSERT_FALSE(pixels.empty()) << kindError;
        EXPECT_EQ(kindError, "");
        const Difference d = compare(reference, pixels, LEVELS);
        std::printf("%-75s %-14s max %3d, %d pixels beyond %d levels\n", c.name, way.name, d.max, d.beyond, LEVELS);
        // Only the number of pixels decides; the largest difference is shown to help find the
        // cause.
        EXPECT_LE(d.beyond, EDGE_PIXELS) << way.name << ": max difference " << d.max;
    }
}

// The end of the range is exclusive, so the indices run from 0 to the last case, and a case added
// to any group is picked up by itself.
INSTANTIATE_TEST_SUITE_P(States, FixedStates, ::testing::Range(0, static_cast<int>(cases().size())));

}  // namespace
