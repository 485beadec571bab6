// The bitmap font on real Mesa: the calls that place and choose the glyphs,
// and the glyphs themselves read back from the frame buffer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

#include "font/font.h"
#include "platform/double/win32_double.h"
#include "state/load_failed.h"
#include "tests/texture/gl_fixture.h"
#include "tests/texture/test_files.h"

using testfiles::Picture;

namespace {

// A rectangle inside a 16 x 16 glyph cell, in cell pixels from the cell's
// lower-left corner.
struct Mark {
    int x0, y0, x1, y1;  // inclusive-exclusive
};

// Cell 33 ('A' in set 0): a bar along the left. Cell 34 ('B' in set 0): a
// bar along the bottom. Cell 161 ('A' in set 1): a block in the upper right.
const Mark MARK_33 = {1, 2, 5, 14};
const Mark MARK_34 = {2, 1, 14, 4};
const Mark MARK_161 = {9, 9, 15, 15};

// Grid cells count from the top-left, while y here grows upward. Cell 33 is column 1, row 2, so
// its corner is (16, 256 - 16 - 32) = (16, 208), and MARK_33 fills x 17 to 20 and y 210 to 221.
void paintCell(Picture& font, int cell, const Mark& mark) {
    int cellLeft = (cell % 16) * 16;
    int cellBottom = font.height - 16 - (cell / 16) * 16;  // row 0 of the grid is the top
    for (int y = mark.y0; y < mark.y1; ++y)
        for (int x = mark.x0; x < mark.x1; ++x) {
            std::uint8_t* p = font.at(cellLeft + x, cellBottom + y);
            p[0] = p[1] = p[2] = 255;
        }
}

// The directory is joined to the name as it is, so it must end with a separator. Only three cells
// get a mark; a test that expects pixels from any other cell of this font would find nothing
// painted there.
std::string writeFont(const std::string& dir) {
    Picture font = testfiles::blankPicture(256, 256, 3);
    paintCell(font, 33, MARK_33);
    paintCell(font, 34, MARK_34);
    paintCell(font, 161, MARK_161);
    std::string file = dir + "font.bmp";
    testfiles::writeBmp24(file, font);
    return file;
}

// A glyph drawn with its cell's lower-left corner at (x, y) text units and
// the given scale: which frame-buffer pixels should be white.
struct Placed {
    Mark mark;
    float x, y, scaleX, scaleY;
};

// 0 black, 255 white, -1 too close to an edge to say (filtering).
int expectedAt(const std::vector<Placed>& glyphs, int px, int py) {
    // Works on pixel centres. MARK_161 at (110, 504) and scale 1 spans x 119 to 125: columns 121
    // and 122 can be white, 118 to 120 and 123 to 125 are undecided, and from 117 leftward or 126
    // rightward it is black.
    bool inside = false, nearEdge = false;
    for (const Placed& g : glyphs) {
        float x0 = g.x + g.mark.x0 * g.scaleX, x1 = g.x + g.mark.x1 * g.scaleX;
        float y0 = g.y + g.mark.y0 * g.scaleY, y1 = g.y + g.mark.y1 * g.scaleY;
        float cx = px + 0.5f, cy = py + 0.5f;
        bool in = cx > x0 && cx < x1 && cy > y0 && cy < y1;
        // The rectangle grown and shrunk by 1.5 pixels encloses a band around the outline where
        // filtering may give grey. The margin is in frame-buffer pixels, so it does not scale with
        // the glyph.
        bool grown = cx > x0 - 1.5f && cx < x1 + 1.5f && cy > y0 - 1.5f && cy < y1 + 1.5f;
        bool shrunk = cx > x0 + 1.5f && cx < x1 - 1.5f && cy > y0 + 1.5f && cy < y1 - 1.5f;
        inside |= in;
        if (grown && !shrunk) nearEdge = true;
    }
    // The band of one glyph wins even over the inside of another, so overlapping or touching
    // glyphs lose checked pixels instead of giving false mismatches.
    if (nearEdge) return -1;
    return inside ? 255 : 0;
}

}  // namespace

// Fixture for the font tests. Its own part is a small font file with known marks, written anew for
// each test, and the render and expectPicture pair that compares a drawn frame with computed
// rectangles.
class FontTest : public MesaTextureTest {
protected:
    void SetUp() override {
        MesaTextureTest::SetUp();
        // A skip or fatal failure in the base SetUp returns only from that function, so it has to
        // be asked about here before going on.
        if (IsSkipped() || HasFatalFailure()) return;
        fontFile = writeFont(testfiles::makeTempDirectory());
    }

    // Clears to black, draws with the font in text mode, returns the red
    // channel of the whole 800 x 600 frame buffer.
    std::vector<int> render(Font& font, const std::function<void()>& draw) {
        // The viewport has the size of the 800 x 600 text space that beginText sets up, so one
        // text unit is one pixel and Placed coordinates can be compared with pixels directly.
        glViewport(0, 0, 800, 600);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_TEXTURE_2D);
        // White leaves the texel colours as they are under the default modulating texture
        // environment.
        glColor3f(1, 1, 1);
        font.beginText();
        draw();
        font.endText();
        glDisable(GL_TEXTURE_2D);
        auto rgba = gl->readRGBA();
        std::vector<int> red(800 * 600);
        // One channel is enough for the test font: paintCell writes equal red, green and blue, and
        // the drawing colour is white.
        for (int i = 0; i < 800 * 600; ++i) red[i] = rgba[i * 4];
        return red;
    }

    // Compares a frame from render with what expectedAt computes, allowing 8 levels of difference
    // per pixel.
    void expectPicture(const std::vector<int>& red, const std::vector<Placed>& glyphs) {
        int checked = 0, mismatches = 0;
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 800; ++x) {
                int expected = expectedAt(glyphs, x, y);
                if (expected < 0) continue;
                ++checked;
                if (std::abs(red[y * 800 + x] - expected) > 8) {
                    // Only the first five bad pixels are printed; the others are just counted, so
                    // a misplaced string does not flood the log.
                    if (++mismatches <= 5) ADD_FAILURE() << "pixel " << x << ", " << y << ": " << red[y * 800 + x];
                }
            }
        EXPECT_EQ(mismatches, 0);
        // Guards against a vacuous pass: if the undecided bands swallowed too much, fewer than
        // 400,000 of the 480,000 pixels would be compared.
        EXPECT_GT(checked, 800 * 500);
    }

    std::string fontFile;
};

TEST_F(FontTest, LoadsTheFontTextureAndCompilesNothing) {
    bool failed = false;
    glrecorder::start();
    Font font(fontFile.c_str(), failed);
    glrecorder::stop();
    EXPECT_FALSE(failed);
    EXPECT_TRUE(glrecorder::callsNamed("glGenLists").empty());
    EXPECT_TRUE(glrecorder::callsNamed("glNewList").empty());
    // Font texture: repeating, mipmapped with the nearest level.
    ASSERT_TRUE(glIsTexture(font.texture.textureId));
    // Texture parameters are read from the texture bound to the target, so the font's own must be
    // bound first.
    glBindTexture(GL_TEXTURE_2D, font.texture.textureId);
    EXPECT_EQ(textureParameter(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S), GL_REPEAT);
    EXPECT_EQ(textureParameter(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER), GL_LINEAR_MIPMAP_NEAREST);
}

TEST_F(FontTest, DestructionDeletesTheTexture) {
    GLuint textureId = 0;
    {
        // The inner block ends the font's life before the last check. The id is copied out because
        // the object is gone by then.
        bool failed = false;
        Font font(fontFile.c_str(), failed);
        textureId = font.texture.textureId;
        EXPECT_TRUE(glIsTexture(textureId));
    }
    EXPECT_FALSE(glIsTexture(textureId));
}

TEST_F(FontTest, MissingPictureSetsTheFlag) {
    bool failed = false;
    std::string missing = fontFile + ".gone.bmp";
    {
        // The block also runs the destructor on a font that has no texture, before the flag and
        // the message box are checked.
        Font font(missing.c_str(), failed);
        EXPECT_EQ(font.texture.textureId, 0u);
    }
    EXPECT_TRUE(failed);
    auto boxes = win32double::callsNamed("MessageBox");
    // Fatal on purpose, since the next line indexes the first box.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, missing);
}

namespace {

// The quads of one recorded draw: cell, lower-left corner, and whether the
// quad is the cell's 16 x 16 square there with the cell's texture rectangle
// in the corner order of GL_QUADS (lower left, lower right, upper right,
// upper left).
struct DrawnGlyph {
    int cell;
    float x, y;
    bool wellFormed;
};

// Turns the recorded vertex arrays back into cells. Arrays that are not two floats per vertex give
// an empty list, which the callers then notice as a wrong glyph count.
std::vector<DrawnGlyph> drawnGlyphs(const GLCall& draw) {
    std::vector<DrawnGlyph> out;
    if (draw.vertexSize != 2 || draw.texCoordSize != 2) return out;
    // A quad is four corners of two floats, so eight floats in each array.
    const size_t quads = draw.vertices.size() / 8;
    for (size_t q = 0; q < quads; ++q) {
        const float* v = &draw.vertices[q * 8];
        const float* t = &draw.texCoords[q * 8];
        // Adding 0.5 rounds to the nearest cell. For cell 33 the first corner is (1/16, 13/16):
        // column 1, row 15 - 13 = 2, and 2 * 16 + 1 = 33.
        const int column = static_cast<int>(t[0] * 16.0f + 0.5f);
        const int row = 15 - static_cast<int>(t[1] * 16.0f + 0.5f);  // t[1]: the cell's bottom
        // Sixteenths are exact in binary floating point, so the comparison below can use plain
        // equality.
        const float l = column / 16.0f, r = (column + 1) / 16.0f, b = (15 - row) / 16.0f, u = (16 - row) / 16.0f;
        const float x = v[0], y = v[1];
        const float expectedV[8] = {x, y, x + 16, y, x + 16, y + 16, x, y + 16};
        const float expectedT[8] = {l, b, r, b, r, u, l, u};
        bool same = true;
        for (int i = 0; i < 8; ++i) same = same && v[i] == expectedV[i] && t[i] == expectedT[i];
        out.push_back({row * 16 + column, x, y, same});
    }
    return out;
}

}  // namespace

// One call and what it must record. For kind 0 the scale is neither passed nor checked, because
// print issues no glScalef.
struct PrintCase {
    const char* what;
    int kind;  // 0 print, 1 printScaled, 2 printAt
    int a, b;  // column and row, or x and y
    const char* text;
    int charSet;
    float scaleX, scaleY;
    float translateX, translateY;
    std::vector<int> cells;  // the glyphs drawn, in order
};

TEST_F(FontTest, PlacesTextAndChoosesTheCharacterSet) {
    // The start is (11 * column, 584 - 16 * row), unaffected by scale: column 3, row 2 gives (33,
    // 552). The cell is the byte taken as signed, minus 32, plus 128 in set 1: 'H' is 72 - 32 +
    // 128 = 168, and 0xc1 is -63 - 32 + 128 = 33. A negative result draws nothing.
    const PrintCase cases[] = {
        {"top-left cell", 0, 0, 0, "A", 0, 1, 1, 0, 584, {33}},
        {"column 3, row 2, set 1", 0, 3, 2, "Hi", 1, 1, 1, 33, 552, {168, 201}},
        {"set 5 draws like set 1", 0, 0, 0, "x", 5, 1, 1, 0, 584, {216}},
        {"row 37 is half below the text space", 0, 0, 37, "A", 0, 1, 1, 0, -8, {33}},
        {"column 73 starts outside", 0, 73, 0, "A", 0, 1, 1, 803, 584, {33}},
        {"scaled", 1, 2, 1, "AB", 0, 0.5f, 1.0f, 22, 568, {33, 34}},
        {"at a point", 2, 100, 200, "Go", 1, 2.0f, 1.5f, 100, 200, {167, 207}},
        {"set 0: bytes below the space and from 0x80 have no glyph", 0, 0, 0, "~\x1f\x80\xff !", 0, 1, 1, 0, 584,
         {94, 0, 1}},
        {"set 1: bytes below the space and from 0xa0 fall in set 0's cells, 0x80..0x9f in none", 0, 0, 0,
         "\x01\x1f\x9f\xa0\xc1\xff\x80\x7f", 1, 1, 1, 0, 584, {97, 127, 0, 33, 95, 223}},
        {"a set below 0 has no glyphs", 0, 0, 0, "AB", -1, 1, 1, 0, 584, {}},
        {"empty string", 0, 1, 1, "", 0, 1, 1, 11, 568, {}},
    };
    bool failed = false;
    Font font(fontFile.c_str(), failed);
    ASSERT_FALSE(failed);
    // One bracket serves all cases, as each call starts with glLoadIdentity and so does not
    // inherit the position or scale of the one before.
    font.beginText();
    for (const PrintCase& c : cases) {
        SCOPED_TRACE(c.what);
        glrecorder::start();
        if (c.kind == 0) font.print(c.a, c.b, c.text, c.charSet);
        if (c.kind == 1) font.printScaled(c.a, c.b, c.text, c.charSet, c.scaleX, c.scaleY);
        if (c.kind == 2) font.printAt(c.a, c.b, c.text, c.charSet, c.scaleX, c.scaleY);
        glrecorder::stop();
        std::vector<std::string> expectedNames = {"glLoadIdentity", "glTranslatef"};
        if (c.kind != 0) expectedNames.push_back("glScalef");
        if (!c.cells.empty()) expectedNames.push_back("glDrawArrays");
        // The whole call list is compared, so a string without glyphs must still set the matrix
        // but must not issue an empty draw.
        EXPECT_EQ(glrecorder::callNames(), expectedNames);
        EXPECT_EQ(glrecorder::callsNamed("glTranslatef").at(0).args,
                  (std::vector<double>{c.translateX, c.translateY, 0}));
        if (c.kind != 0) {
            EXPECT_EQ(glrecorder::callsNamed("glScalef").at(0).args,
                      (std::vector<double>{c.scaleX, c.scaleY, 1}));
        }
        if (!c.cells.empty()) {
            GLCall draw = glrecorder::callsNamed("glDrawArrays").at(0);
            EXPECT_EQ(draw.args, (std::vector<double>{GL_QUADS, 0, 4.0 * c.cells.size()}));
            std::vector<DrawnGlyph> glyphs = drawnGlyphs(draw);
            ASSERT_EQ(glyphs.size(), c.cells.size());
            for (size_t i = 0; i < glyphs.size(); ++i) {
                EXPECT_EQ(glyphs[i].cell, c.cells[i]) << i;
                // Positions are in unscaled units because the scale sits in the matrix. The index
                // counts drawn glyphs, so a skipped byte leaves no gap.
                EXPECT_EQ(glyphs[i].x, 11.0f * i) << i;
                EXPECT_EQ(glyphs[i].y, 0.0f) << i;
                EXPECT_TRUE(glyphs[i].wellFormed) << i;
            }
        }
        glrecorder::clear();
    }
    font.endText();
}

// A string longer than one draw holds goes out in several, the pen running
// on from one to the next.
TEST_F(FontTest, LongStringsAreDrawnInParts) {
    bool failed = false;
    Font font(fontFile.c_str(), failed);
    ASSERT_FALSE(failed);
    std::string text;
    // Cycles through the 90 characters from '!' to 'z', which all have a glyph in set 0, so no
    // byte is skipped and text index equals glyph index.
    for (int i = 0; i < 2 * FONT_GLYPHS_PER_DRAW + 5; ++i) text += static_cast<char>('!' + i % 90);
    font.beginText();
    glrecorder::start();
    font.print(0, 0, text.c_str(), 0);
    glrecorder::stop();
    font.endText();
    std::vector<GLCall> draws = glrecorder::callsNamed("glDrawArrays");
    ASSERT_EQ(draws.size(), 3u);
    size_t next = 0;
    for (const GLCall& draw : draws) {
        for (const DrawnGlyph& g : drawnGlyphs(draw)) {
            ASSERT_LT(next, text.size());
            EXPECT_EQ(g.cell, text[next] - 32) << next;
            // The index runs across all draws, so the second draw must continue at 11 *
            // FONT_GLYPHS_PER_DRAW and not restart at 0.
            EXPECT_EQ(g.x, 11.0f * next) << next;
            EXPECT_TRUE(g.wellFormed) << next;
            ++next;
        }
    }
    EXPECT_EQ(next, text.size());
    EXPECT_EQ(draws[2].args[2], 4.0 * 5);
}

TEST_F(FontTest, TextModeBracketRestoresTheMatrices) {
    bool failed = false;
    Font font(fontFile.c_str(), failed);
    GLint projectionDepth = 0, modelviewDepth = 0;
    glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &projectionDepth);
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &modelviewDepth);
    // Switched on beforehand so that both the switching off in beginText and the restoring in
    // endText can be seen.
    glEnable(GL_DEPTH_TEST);
    glMatrixMode(GL_MODELVIEW);
    font.beginText();
    GLint depth = 0;
    glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &depth);
    EXPECT_EQ(depth, projectionDepth + 1);
    GLfloat projection[16];
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    // An orthographic projection of 0 to 800 by 0 to 600: scale 2/800 and 2/600, with the origin
    // moved to -1 in both directions.
    EXPECT_FLOAT_EQ(projection[0], 2.0f / 800.0f);
    EXPECT_FLOAT_EQ(projection[5], 2.0f / 600.0f);
    EXPECT_FLOAT_EQ(projection[12], -1.0f);
    EXPECT_FLOAT_EQ(projection[13], -1.0f);
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    GLint source = 0, destination = 0;
    glGetIntegerv(GL_BLEND_SRC, &source);
    glGetIntegerv(GL_BLEND_DST, &destination);
    EXPECT_EQ(source, GL_SRC_ALPHA);
    // With a source alpha of 1, a black texel keeps the background and a white one replaces it.
    EXPECT_EQ(destination, GL_ONE_MINUS_SRC_COLOR);
    // Printing changes the current matrix, so the bracket is tested with real use in between.
    font.print(0, 0, "AB", 0);
    font.endText();
    glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &depth);
    EXPECT_EQ(depth, projectionDepth);
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
    EXPECT_EQ(depth, modelviewDepth);
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
}

TEST_F(FontTest, DrawsTheGlyphsItPlaces) {
    bool failed = false;
    Font font(fontFile.c_str(), failed);
    ASSERT_FALSE(failed);
    struct DrawCase {
        const char* what;
        std::function<void()> draw;
        std::vector<Placed> glyphs;
    };
    const std::vector<DrawCase> cases = {
        {"AB at the top-left cell: B 11 units right of A",
         [&] { font.print(0, 0, "AB", 0); },
         {{MARK_33, 0, 584, 1, 1}, {MARK_34, 11, 584, 1, 1}}},
        {"set 1 uses cell 161", [&] { font.print(10, 5, "A", 1); }, {{MARK_161, 110, 504, 1, 1}}},
        {"bytes outside the set draw nothing and do not advance",
         [&] { font.print(2, 3, "A\x90\x01" "B", 0); },
         {{MARK_33, 22, 536, 1, 1}, {MARK_34, 33, 536, 1, 1}}},
        {"scaled to half width: B 5.5 units right",
         [&] { font.printScaled(4, 10, "AB", 0, 0.5f, 1.0f); },
         {{MARK_33, 44, 424, 0.5f, 1}, {MARK_34, 49.5f, 424, 0.5f, 1}}},
        {"at a point, doubled",
         [&] { font.printAt(300, 100, "BA", 0, 2.0f, 2.0f); },
         {{MARK_34, 300, 100, 2, 2}, {MARK_33, 322, 100, 2, 2}}},
        {"past one draw's glyphs: the last of the first draw and the first of the next",
         [&] {
             // B becomes glyph FONT_GLYPHS_PER_DRAW - 2, the space after it fills the first draw,
             // and A opens the second. The spaces advance the pen but show nothing, as cell 0 is
             // unpainted.
             std::string text(FONT_GLYPHS_PER_DRAW - 2, ' ');
             text += "B A";
             font.printAt(-1000, 300, text.c_str(), 0, 1.0f, 1.0f);
         },
         {{MARK_34, -1000 + 11.0f * (FONT_GLYPHS_PER_DRAW - 2), 300, 1, 1},
          {MARK_33, -1000 + 11.0f * FONT_GLYPHS_PER_DRAW, 300, 1, 1}}},
    };
    for (const DrawCase& c : cases) {
        SCOPED_TRACE(c.what);
        expectPicture(render(font, c.draw), c.glyphs);
    }
}

// The glyph quads draw the pixels of the way the font was once drawn: one
// display list per cell (the quad, then the advance as a translation) and a
// glCallLists per string, here built by the test. Every byte in both
// character sets, plain and scaled, with the shipped font.
TEST_F(FontTest, DrawsThePixelsOfOneDisplayListPerGlyph) {
    bool failed = false;
    // The path is relative, so the test must run from the directory that holds data.
    Font font("data/font.bmp", failed);
    ASSERT_FALSE(failed);
    const GLuint lists = glGenLists(256);
    for (int cell = 0; cell < 256; ++cell) {
        const float left = static_cast<float>(cell % 16) / 16.0f, right = left + 1.0f / 16.0f;
        const float top = 1.0f - static_cast<float>(cell / 16) / 16.0f, bottom = top - 1.0f / 16.0f;
        glNewList(lists + cell, GL_COMPILE);
        glBegin(GL_QUADS);
        glTexCoord2f(left, bottom);
        glVertex2f(0, 0);
        glTexCoord2f(right, bottom);
        glVertex2f(16, 0);
        glTexCoord2f(right, top);
        glVertex2f(16, 16);
        glTexCoord2f(left, top);
        glVertex2f(0, 16);
        glEnd();
        // The translation stays in the matrix after the list ends and is itself scaled, so the
        // next list draws 11 scaled units further right.
        glTranslatef(11, 0, 0);
        glEndList();
    }
    struct Line {
        int column, row, charSet;
        float scaleX, scaleY;
        std::string text;
    };
    std::vector<Line> lines;
    for (int charSet : {0, 1})
        for (int first = 1; first < 256; first += 64) {
            std::string text;
            for (int b = first; b < first + 64 && b < 256; ++b) text += static_cast<char>(b);
            const int row = 1 + static_cast<int>(lines.size()) * 2;
            const float scale = lines.size() % 3 == 0 ? 1.0f : lines.size() % 3 == 1 ? 0.94f : 0.75f;
            lines.push_back({static_cast<int>(lines.size()) % 3, row, charSet, scale, 1.0f + 0.25f * (row % 2), text});
        }
    lines.push_back({2, 33, 0, 1.5f, 1.5f, "Environment mapped bump mapping (EMBM)"});
    std::vector<int> fromLists = render(font, [&] {
        for (const Line& l : lines) {
            // The previous line's lists leave their advances in the matrix, so each line starts
            // from the identity.
            glLoadIdentity();
            glTranslatef(l.column * 11.0f, 584.0f - l.row * 16.0f, 0.0f);
            glScalef(l.scaleX, l.scaleY, 1.0f);
            // GL_BYTE is signed, so 0xc1 in set 1 calls lists - 32 + 128 - 63 = lists + 33. Names
            // that have no list are ignored by glCallLists.
            glListBase(lists - 32 + static_cast<GLuint>(128 * l.charSet));
            glCallLists(static_cast<GLsizei>(l.text.size()), GL_BYTE, l.text.data());
        }
    });
    std::vector<int> fromFont = render(font, [&] {
        for (const Line& l : lines) font.printScaled(l.column, l.row, l.text.c_str(), l.charSet, l.scaleX, l.scaleY);
    });
    glDeleteLists(lists, 256);
    int lit = 0, differing = 0, worst = 0;
    for (size_t i = 0; i < fromLists.size(); ++i) {
        // Makes sure there is text to compare, since two black frames would agree as well.
        lit += fromLists[i] > 64;
        const int d = std::abs(fromLists[i] - fromFont[i]);
        differing += d > 1;
        worst = std::max(worst, d);
    }
    EXPECT_GT(lit, 5000) << "the text shows";
    // Up to 20 pixels may differ by more than one level to allow for rounding, and none by more
    // than 8.
    EXPECT_LE(differing, 20) << "pixels off by more than a level (worst " << worst << ")";
    EXPECT_LE(worst, 8);
}
