// Draws without a bump unit stay the fixed pipeline's: after a bump draw, a
// plain draw gives exactly the picture of a context that never had the
// stand-in in front of its table. And a display list or a vertex-array draw
// made with a bump unit enabled runs the stand-in's program like an
// immediate draw.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "platform/gl/envmap_bumpmap_standin.h"
#include "platform/gl/gl_api.h"
#include "tests/platform/gl/standin/standin_support.h"
#include "tests/support/offscreen_gl.h"

using namespace standintest;

namespace {

constexpr int W = 32;
constexpr int H = 32;

// The origin plus either or both slopes stays between 0.4 and 1.0 in every channel, so the colour
// is not clamped anywhere on the quad.
const AffineColor PRIMARY = {{0.7f, 0.9f, 0.4f, 1.0f}, {0.3f, -0.5f, 0.2f, -0.4f}, {-0.2f, 0.1f, 0.35f, -0.1f}};
const AffineCoord COORDS[3] = {{0.0f, 1.0f, 0.0f, 1.0f}, {0.3f - 0.498f, 1.1f, 0.1f - 0.498f, 0.95f},
                               {0.0f, 2.0f, 0.0f, 2.0f}};

// Texture names belong to the context that was current when they were made, so each context needs
// its own set.
struct Textures {
    GLuint base = 0, sphere = 0, bump = 0;
};

// The same texels in every context: the generator restarts from one seed.
Textures makeTextures() {
    // A local generator, so the texels do not depend on what ran before. One shared between the
    // two contexts would give the second one other textures, and the exact comparison would fail.
    std::mt19937 random(4242);
    Textures t;
    activeTexture(GL_TEXTURE0_ARB);
    t.base = upload(randomTexture(random, 8, 8, GL_RGB, GL_LINEAR, GL_REPEAT));
    t.sphere = upload(randomTexture(random, 16, 16, GL_RGBA, GL_LINEAR, GL_REPEAT));
    t.bump = upload(randomTexture(random, 8, 8, GL_RGB, GL_NEAREST, GL_REPEAT));
    return t;
}


// Leaves the unit active, and the environment calls that follow depend on that.
void useUnit(GLenum unit, GLuint texture) {
    activeTexture(unit);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture);
}

// The bump-mapping units with the sphere map added to the base texture.
void setUpBumpUnits(const Textures& t, const GLfloat matrix[4]) {
    useUnit(GL_TEXTURE0_ARB, t.base);
    setCombiner(GL_MODULATE, GL_PREVIOUS_ARB);
    useUnit(GL_TEXTURE1_ARB, t.sphere);
    setCombiner(GL_ADD, GL_PREVIOUS_ARB);
    useUnit(GL_TEXTURE2_ARB, t.bump);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE_ARB);
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB_ARB, GL_BUMP_ENVMAP_ATI);
    // Unit 1 holds the sphere map, so its lookups are the ones shifted; the base texture on unit 0
    // stays in place.
    glTexEnvi(GL_TEXTURE_ENV, GL_BUMP_TARGET_ATI, GL_TEXTURE1_ARB);
    texBumpMatrix(matrix);
}

// What the frame does after a bump draw: unit 1 back to the neutral
// combiner, every unit above 0 off, unit 0 active and neutral.
void restoreUnits() {
    activeTexture(GL_TEXTURE1_ARB);
    glEnable(GL_TEXTURE_2D);
    setCombiner(GL_MODULATE, GL_PREVIOUS_ARB);
    for (int u = 1; u < 3; ++u) {
        activeTexture(GL_TEXTURE0_ARB + u);
        // Only the enable is cleared. Unit 2 keeps its bump combiner, so the plain draws also
        // check that a bump environment on a disabled unit has no effect.
        glDisable(GL_TEXTURE_2D);
    }
    activeTexture(GL_TEXTURE0_ARB);
    glEnable(GL_TEXTURE_2D);
    setCombiner(GL_MODULATE, GL_PREVIOUS_ARB);
}

// Plain draws, each setting every unit it uses; unit 2 keeps whatever
// environment it had unless the draw enables it.
struct PlainDraw {
    const char* name;
    // A plain function pointer is enough because the lambdas capture nothing; the textures come in
    // as the argument, since their names differ between contexts.
    void (*setUp)(const Textures&);
};

// Both halves of the test walk this table in order, and a picture's position is its only link to
// its draw.
const PlainDraw PLAIN_DRAWS[] = {
    {"unit 0 alone", [](const Textures& t) {
         useUnit(GL_TEXTURE0_ARB, t.sphere);
         setCombiner(GL_MODULATE, GL_PREVIOUS_ARB);
     }},
    {"two units, the second adding", [](const Textures& t) {
         useUnit(GL_TEXTURE0_ARB, t.base);
         setCombiner(GL_MODULATE, GL_PREVIOUS_ARB);
         useUnit(GL_TEXTURE1_ARB, t.sphere);
         // Uses the older add mode instead of a combiner, so both ways of setting an environment
         // are tried after a bump draw.
         glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_ADD);
         activeTexture(GL_TEXTURE0_ARB);
     }},
    {"three units, the former bump unit combining again", [](const Textures& t) {
         useUnit(GL_TEXTURE0_ARB, t.base);
         setCombiner(GL_REPLACE, GL_TEXTURE);
         useUnit(GL_TEXTURE1_ARB, t.sphere);
         setCombiner(GL_MODULATE, GL_PREVIOUS_ARB);
         useUnit(GL_TEXTURE2_ARB, t.bump);
         // Replaces the bump function left in unit 2, so enabling the unit now gives an ordinary
         // third texture and the bump counter must not move.
         setCombiner(GL_ADD, GL_PREVIOUS_ARB);
         activeTexture(GL_TEXTURE0_ARB);
     }},
};

void clearAndDraw() {
    screenProjection(W, H);
    // The clear colour is set on every call, so contexts start from the same background. Later
    // bare glClear calls in a test reuse it.
    glClearColor(0.1f, 0.2f, 0.3f, 0.4f);
    glClear(GL_COLOR_BUFFER_BIT);
    drawQuad(W, H, COORDS, 3, PRIMARY);
}

}  // namespace

TEST(StandInFixedPipeline, PlainDrawsAfterABumpDrawMatchAContextWithoutTheStandIn) {
    // Declared outside both blocks because the pictures must outlive the contexts they were read
    // from.
    std::vector<std::vector<std::uint8_t>> afterBump, untouched;
    {
        OffscreenGL gl(W, H);
        REQUIRE_GL(gl);
        ASSERT_TRUE(envmapBumpmapStandInActive());
        Textures t = makeTextures();
        const GLfloat matrix[4] = {0.6f, -0.2f, 0.3f, 0.8f};
        for (const PlainDraw& draw : PLAIN_DRAWS) {
            int before = envmapBumpmapStandInStats().bumpDraws;
            // Repeated before each plain draw, so every one of them follows directly on a bump
            // draw instead of on the previous plain draw.
            setUpBumpUnits(t, matrix);
            clearAndDraw();
            EXPECT_EQ(envmapBumpmapStandInStats().bumpDraws, before + 1);
            restoreUnits();
            draw.setUp(t);
            clearAndDraw();
            EXPECT_EQ(envmapBumpmapStandInStats().bumpDraws, before + 1) << draw.name;
            afterBump.push_back(gl.readRGBA());
            restoreUnits();
        }
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "the driver saw no enum it does not know";
    }
    {
        OffscreenGL gl(W, H);
        REQUIRE_GL(gl);
        glTable = glDriver;  // as if the stand-in had never been installed
        Textures t = makeTextures();
        for (const PlainDraw& draw : PLAIN_DRAWS) {
            draw.setUp(t);
            clearAndDraw();
            untouched.push_back(gl.readRGBA());
            restoreUnits();
        }
    }
    // An assertion, not an expectation, because the loop below indexes both lists with one
    // counter.
    ASSERT_EQ(afterBump.size(), untouched.size());
    for (size_t i = 0; i < afterBump.size(); ++i) {
        SCOPED_TRACE(PLAIN_DRAWS[i].name);
        std::string report;
        // The same driver draws both pictures, so even a difference of 1 means the bump draw left
        // some state behind.
        EXPECT_EQ(maxDifference(afterBump[i], untouched[i], W, 0, report), 0) << report;
    }
}

TEST(StandInFixedPipeline, DisplayListsDrawnWithABumpUnitRunTheProgram) {
    OffscreenGL gl(W, H);
    REQUIRE_GL(gl);
    Textures t = makeTextures();
    const GLfloat matrix[4] = {0.4f, 0.3f, -0.3f, 0.4f};
    setUpBumpUnits(t, matrix);

    int before = envmapBumpmapStandInStats().bumpDraws;
    GLuint list = glGenLists(1);
    // Set before the list is opened, so the matrix calls run at once and do not become part of the
    // list.
    screenProjection(W, H);
    glNewList(list, GL_COMPILE);
    drawQuad(W, H, COORDS, 3, PRIMARY);
    glEndList();
    EXPECT_EQ(envmapBumpmapStandInStats().bumpDraws, before) << "compiling draws nothing";

    // Comes before the list is drawn, since it also sets the clear colour that the next glClear
    // uses.
    clearAndDraw();
    std::vector<std::uint8_t> immediate = gl.readRGBA();
    glClear(GL_COLOR_BUFFER_BIT);
    const GLuint lists[1] = {0};
    // glCallLists adds the base to each entry, so base plus offset 0 is the list itself. This
    // tests the call that takes an array of lists, not glCallList.
    glListBase(list);
    glCallLists(1, GL_UNSIGNED_INT, lists);
    // The base is context state and would shift the names in any later glCallLists, so it goes
    // back to 0.
    glListBase(0);
    std::vector<std::uint8_t> fromList = gl.readRGBA();
    // One for the immediate quad and one for the list. Compiling added none, so the program must
    // have been chosen when the list was called.
    EXPECT_EQ(envmapBumpmapStandInStats().bumpDraws, before + 2);
    std::string report;
    EXPECT_EQ(maxDifference(fromList, immediate, W, 0, report), 0) << report;

    // Without the bump unit the same list, drawn right after the bump draw,
    // is the fixed pipeline's again.
    activeTexture(GL_TEXTURE2_ARB);
    // Units 0 and 1 keep their set-up, so the list holds the same commands and only the state
    // around it has changed.
    glDisable(GL_TEXTURE_2D);
    glClear(GL_COLOR_BUFFER_BIT);
    glListBase(list);
    glCallLists(1, GL_UNSIGNED_INT, lists);
    glListBase(0);
    fromList = gl.readRGBA();
    clearAndDraw();
    immediate = gl.readRGBA();
    EXPECT_EQ(envmapBumpmapStandInStats().bumpDraws, before + 2);
    EXPECT_EQ(maxDifference(fromList, immediate, W, 0, report), 0) << report;
    glDeleteLists(list, 1);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// The same quad from client arrays (one colour, coordinates for every unit)
// draws the immediate quad's picture, with the bump unit and without it.
TEST(StandInFixedPipeline, ArrayDrawsWithABumpUnitRunTheProgram) {
    OffscreenGL gl(W, H);
    REQUIRE_GL(gl);
    typedef void(EMBM_GLAPI * ClientActiveTextureFn)(GLenum);
    // The client unit is selected by its own call; activeTexture does not affect which unit
    // glTexCoordPointer sets.
    auto clientActiveTexture = entry<ClientActiveTextureFn>("glClientActiveTextureARB");
    ASSERT_NE(clientActiveTexture, nullptr);
    Textures t = makeTextures();
    const GLfloat matrix[4] = {0.5f, -0.3f, 0.2f, 0.6f};
    setUpBumpUnits(t, matrix);
    // Both slopes are zero because the array path sends a single glColor4f, and the immediate quad
    // must have that same colour at every corner.
    const AffineColor colour = {{0.8f, 0.6f, 0.9f, 0.7f}, {0, 0, 0, 0}, {0, 0, 0, 0}};
    const float corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // Coordinates are ordered by unit, then vertex, then component, so coords[u] is a packed array
    // that can be passed with stride 0. Corner (1, 1) becomes position (32, 32).
    GLfloat positions[4][2], coords[3][4][2];
    for (int v = 0; v < 4; ++v) {
        positions[v][0] = corners[v][0] * W;
        positions[v][1] = corners[v][1] * H;
        for (int u = 0; u < 3; ++u) {
            coords[u][v][0] = COORDS[u].s(corners[v][0]);
            coords[u][v][1] = COORDS[u].t(corners[v][1]);
        }
    }
    // GL keeps only the pointers and reads the arrays during glDrawArrays, so they must still be
    // alive at each call; here they are locals of the enclosing test.
    auto arrayQuad = [&] {
        glColor4f(colour.origin.r, colour.origin.g, colour.origin.b, colour.origin.a);
        glVertexPointer(2, GL_FLOAT, 0, positions);
        glEnableClientState(GL_VERTEX_ARRAY);
        for (int u = 0; u < 3; ++u) {
            clientActiveTexture(GL_TEXTURE0_ARB + u);
            glTexCoordPointer(2, GL_FLOAT, 0, coords[u]);
            glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        }
        glDrawArrays(GL_QUADS, 0, 4);
        // Counts down so that client unit 0 is selected at the end, as it is by default.
        for (int u = 2; u >= 0; --u) {
            clientActiveTexture(GL_TEXTURE0_ARB + u);
            glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        }
        glDisableClientState(GL_VERTEX_ARRAY);
    };
    screenProjection(W, H);
    // The bump case runs first, so the second round also checks that array draws go back to the
    // fixed pipeline. Coordinates for unit 2 are sent both times and simply go unused when it is
    // off.
    for (bool bump : {true, false}) {
        SCOPED_TRACE(bump ? "with the bump unit" : "without it");
        activeTexture(GL_TEXTURE2_ARB);
        if (bump)
            glEnable(GL_TEXTURE_2D);
        else
            glDisable(GL_TEXTURE_2D);
        activeTexture(GL_TEXTURE0_ARB);
        const int before = envmapBumpmapStandInStats().bumpDraws;
        glClear(GL_COLOR_BUFFER_BIT);
        drawQuad(W, H, COORDS, 3, colour);
        std::vector<std::uint8_t> immediate = gl.readRGBA();
        glClear(GL_COLOR_BUFFER_BIT);
        arrayQuad();
        std::vector<std::uint8_t> fromArrays = gl.readRGBA();
        // Both quads count with the bump unit on, the immediate one and the one from arrays; with
        // it off neither may.
        EXPECT_EQ(envmapBumpmapStandInStats().bumpDraws, before + (bump ? 2 : 0));
        std::string report;
        EXPECT_EQ(maxDifference(fromArrays, immediate, W, 0, report), 0) << report;
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}
