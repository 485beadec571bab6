// The bitmap font on real Mesa: the calls that place and choose the glyphs,
// and the glyphs themselves read back from the frame buffer.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>

#include "font/font.h"
#include "platform/double/win32_double.h"
#include "shell/load_failed.h"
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

void paintCell(Picture& font, int cell, const Mark& mark) {
    int cellLeft = (cell % 16) * 16;
    int cellBottom = font.height - 16 - (cell / 16) * 16;  // row 0 of the grid is the top
    for (int y = mark.y0; y < mark.y1; ++y)
        for (int x = mark.x0; x < mark.x1; ++x) {
            std::uint8_t* p = font.at(cellLeft + x, cellBottom + y);
            p[0] = p[1] = p[2] = 255;
        }
}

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
    bool inside = false, nearEdge = false;
    for (const Placed& g : glyphs) {
        float x0 = g.x + g.mark.x0 * g.scaleX, x1 = g.x + g.mark.x1 * g.scaleX;
        float y0 = g.y + g.mark.y0 * g.scaleY, y1 = g.y + g.mark.y1 * g.scaleY;
        float cx = px + 0.5f, cy = py + 0.5f;
        bool in = cx > x0 && cx < x1 && cy > y0 && cy < y1;
        bool grown = cx > x0 - 1.5f && cx < x1 + 1.5f && cy > y0 - 1.5f && cy < y1 + 1.5f;
        bool shrunk = cx > x0 + 1.5f && cx < x1 - 1.5f && cy > y0 + 1.5f && cy < y1 - 1.5f;
        inside |= in;
        if (grown && !shrunk) nearEdge = true;
    }
    if (nearEdge) return -1;
    return inside ? 255 : 0;
}

}  // namespace

class FontTest : public MesaTextureTest {
protected:
    void SetUp() override {
        MesaTextureTest::SetUp();
        if (IsSkipped()) return;
        fontFile = writeFont(testfiles::makeTempDirectory());
    }

    // Clears to black, draws with the font in text mode, returns the red
    // channel of the whole 800 x 600 frame buffer.
    std::vector<int> render(Font& font, const std::function<void()>& draw) {
        glViewport(0, 0, 800, 600);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_TEXTURE_2D);
        glColor3f(1, 1, 1);
        font.beginText();
        draw();
        font.endText();
        glDisable(GL_TEXTURE_2D);
        auto rgba = gl->readRGBA();
        std::vector<int> red(800 * 600);
        for (int i = 0; i < 800 * 600; ++i) red[i] = rgba[i * 4];
        return red;
    }

    void expectPicture(const std::vector<int>& red, const std::vector<Placed>& glyphs) {
        int checked = 0, mismatches = 0;
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 800; ++x) {
                int expected = expectedAt(glyphs, x, y);
                if (expected < 0) continue;
                ++checked;
                if (std::abs(red[y * 800 + x] - expected) > 8) {
                    if (++mismatches <= 5) ADD_FAILURE() << "pixel " << x << ", " << y << ": " << red[y * 800 + x];
                }
            }
        EXPECT_EQ(mismatches, 0);
        EXPECT_GT(checked, 800 * 500);
    }

    std::string fontFile;
};

TEST_F(FontTest, BuildsTwoHundredFiftySixLists) {
    bool failed = false;
    glrecorder::start();
    Font font(fontFile.c_str(), failed);
    glrecorder::stop();
    EXPECT_FALSE(failed);
    ASSERT_NE(font.listBase, 0u);
    EXPECT_EQ(glrecorder::callsNamed("glGenLists").at(0).args, std::vector<double>{256});
    EXPECT_EQ(glrecorder::callsNamed("glNewList").size(), 256u);
    for (const GLCall& call : glrecorder::callsNamed("glNewList")) EXPECT_EQ(call.args[1], GL_COMPILE);
    for (GLuint k = 0; k < 256; ++k) EXPECT_TRUE(glIsList(font.listBase + k)) << k;
    EXPECT_FALSE(glIsList(font.listBase + 256));
    // Font texture: repeating, mipmapped with the nearest level.
    glBindTexture(GL_TEXTURE_2D, font.texture.textureId);
    EXPECT_EQ(textureParameter(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S), GL_REPEAT);
    EXPECT_EQ(textureParameter(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER), GL_LINEAR_MIPMAP_NEAREST);
}

TEST_F(FontTest, DestructionDeletesTheLists) {
    GLuint base = 0, textureId = 0;
    {
        bool failed = false;
        Font font(fontFile.c_str(), failed);
        base = font.listBase;
        textureId = font.texture.textureId;
    }
    EXPECT_FALSE(glIsList(base));
    EXPECT_FALSE(glIsList(base + 255));
    EXPECT_FALSE(glIsTexture(textureId));
}

TEST_F(FontTest, MissingPictureSetsTheFlagAndBuildsNothing) {
    bool failed = false;
    std::string missing = fontFile + ".gone.bmp";
    glrecorder::start();
    {
        Font font(missing.c_str(), failed);
        EXPECT_EQ(font.listBase, 0u);
    }
    glrecorder::stop();
    EXPECT_TRUE(failed);
    EXPECT_TRUE(glrecorder::callsNamed("glGenLists").empty());
    EXPECT_TRUE(glrecorder::callsNamed("glDeleteLists").empty());
    auto boxes = win32double::callsNamed("MessageBox");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, missing);
}

struct PrintCase {
    const char* what;
    int kind;  // 0 print, 1 printScaled, 2 printAt
    int a, b;  // column and row, or x and y
    const char* text;
    int charSet;
    float scaleX, scaleY;
    float translateX, translateY;
    int setOffset;  // glListBase = listBase - 32 + setOffset
};

TEST_F(FontTest, PlacesTextAndChoosesTheCharacterSet) {
    const PrintCase cases[] = {
        {"top-left cell", 0, 0, 0, "A", 0, 1, 1, 0, 584, 0},
        {"column 3, row 2, set 1", 0, 3, 2, "Hi", 1, 1, 1, 33, 552, 128},
        {"set 5 draws like set 1", 0, 0, 0, "x", 5, 1, 1, 0, 584, 128},
        {"row 37 is half below the text space", 0, 0, 37, "A", 0, 1, 1, 0, -8, 0},
        {"column 73 starts outside", 0, 73, 0, "A", 0, 1, 1, 803, 584, 0},
        {"scaled", 1, 2, 1, "AB", 0, 0.5f, 1.0f, 22, 568, 0},
        {"at a point", 2, 100, 200, "Go", 1, 2.0f, 1.5f, 100, 200, 128},
        {"empty string", 0, 1, 1, "", 0, 1, 1, 11, 568, 0},
    };
    bool failed = false;
    Font font(fontFile.c_str(), failed);
    ASSERT_FALSE(failed);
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
        expectedNames.insert(expectedNames.end(), {"glListBase", "glCallLists"});
        EXPECT_EQ(glrecorder::callNames(), expectedNames);
        EXPECT_EQ(glrecorder::callsNamed("glTranslatef").at(0).args,
                  (std::vector<double>{c.translateX, c.translateY, 0}));
        if (c.kind != 0) {
            EXPECT_EQ(glrecorder::callsNamed("glScalef").at(0).args,
                      (std::vector<double>{c.scaleX, c.scaleY, 1}));
        }
        EXPECT_EQ(glrecorder::callsNamed("glListBase").at(0).args,
                  std::vector<double>{static_cast<double>(font.listBase - 32 + c.setOffset)});
        GLCall lists = glrecorder::callsNamed("glCallLists").at(0);
        EXPECT_EQ(lists.args[0], std::strlen(c.text));
        EXPECT_EQ(lists.args[1], GL_BYTE);
        EXPECT_EQ(lists.text, c.text);
        glrecorder::clear();
    }
    font.endText();
}

TEST_F(FontTest, TextModeBracketRestoresTheMatrices) {
    bool failed = false;
    Font font(fontFile.c_str(), failed);
    GLint projectionDepth = 0, modelviewDepth = 0;
    glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &projectionDepth);
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &modelviewDepth);
    glEnable(GL_DEPTH_TEST);
    glMatrixMode(GL_MODELVIEW);
    font.beginText();
    GLint depth = 0;
    glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &depth);
    EXPECT_EQ(depth, projectionDepth + 1);
    GLfloat projection[16];
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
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
    EXPECT_EQ(destination, GL_ONE_MINUS_SRC_COLOR);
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
    };
    for (const DrawCase& c : cases) {
        SCOPED_TRACE(c.what);
        expectPicture(render(font, c.draw), c.glyphs);
    }
}
