// The status lines, the help page and the splash as the Font draws them:
// each recorded glDrawArrays of glyph quads read back as the string, with
// the position, scale and character set in force when it was drawn.
#include <cmath>
#include <cstdlib>
#include <set>

#include "font/font.h"
#include "platform/double/win32_double.h"
#include "platform/gl/gl_api.h"
#include "platform/win32.h"
#include "scene/command_keys.h"
#include "scene/display_state.h"
#include "scene/scene_texts.h"
#include "state/key_state.h"
#include "state/settings.h"
#include "state/load_failed.h"
#include "tests/scene/gl_trace.h"
#include "tests/scene/recording.h"
#include "tests/scene/scene_fixture.h"

namespace {

// One glyph draw, read back. x and y are where its first quad's lower-left corner lands after the
// replayed modelview changes. charSet comes from the first glyph alone and stays -1 if the draw
// had no texture coordinates.
struct PrintedText {
    std::string text;
    double x, y;
    double scaleX, scaleY;
    int charSet;
};

// Replays the modelview changes of the text calls (print loads the identity,
// translates and may scale) and reads each draw's quads back: the cell of a
// quad from its texture coordinates (row 0 of the 16 x 16 grid at t = 1),
// its character from the cell (code ch of set n is cell ch - 32 + 128 n),
// the text's origin from the first quad's lower-left corner.
std::vector<PrintedText> printedTexts(const std::vector<GLCall>& calls) {
    std::vector<PrintedText> out;
    double x = 0, y = 0, sx = 1, sy = 1;
    for (const GLCall& c : calls) {
        if (c.name == "glLoadIdentity") x = y = 0, sx = sy = 1;
        // glTranslatef applies inside the scale already in force, so the offset is multiplied by
        // it: after a scale of 1.5, a translation by 10 moves the origin by 15.
        if (c.name == "glTranslatef") x += c.args[0] * sx, y += c.args[1] * sy;
        if (c.name == "glScalef") sx *= c.args[0], sy *= c.args[1];
        // Draws without two-component texture coordinates and positions are not glyph quads, and
        // an empty one has no first vertex to take the origin from.
        if (c.name != "glDrawArrays" || c.args[0] != GL_QUADS || c.texCoordSize != 2 || c.vertexSize != 2 ||
            c.vertices.empty())
            continue;
        PrintedText t{"", x + sx * c.vertices[0], y + sy * c.vertices[1], sx, sy, -1};
        // A quad holds four corners of two coordinates each, hence the step of 8. Only its first
        // corner, the lower-left one, is needed to find the cell.
        for (size_t v = 0; v + 1 < c.texCoords.size(); v += 8) {
            const int column = static_cast<int>(std::lround(c.texCoords[v] * 16.0));
            // The lower edge of row r lies at t = (15 - r) / 16. 'A' (65) in set 0 has s = 1/16
            // and t = 13/16, so column 1, row 2, cell 33, and 33 + 32 gives 65 again. Rounding
            // absorbs float error in the coordinates.
            const int row = 15 - static_cast<int>(std::lround(c.texCoords[v + 1] * 16.0));
            const int cell = row * 16 + column;
            if (t.charSet < 0) t.charSet = cell / 128;
            // The remainder drops the set, so a string reads the same in either set: cell 161 is
            // 'A' of set 1. A wrong set therefore shows up only in charSet.
            t.text += static_cast<char>(cell % 128 + 32);
        }
        out.push_back(t);
    }
    return out;
}

// Looks for an immediate-mode quad. Text arrives through glDrawArrays, so glyphs never match here.
// Returns calls.size() when there is none, which callers must check before indexing.
size_t findQuad(const std::vector<GLCall>& calls) {
    for (size_t i = 0; i < calls.size(); ++i)
        if (calls[i].name == "glBegin" && calls[i].args[0] == GL_QUADS) return i;
    return calls.size();
}

double cellX(int column) { return column * 11.0; }
// Text rows count downwards from the top while y grows upwards: row 0 is at 584, row 27 at 584 -
// 432 = 152.
double cellY(int row) { return 584.0 - row * 16.0; }

// Matches the whole string and returns the first hit, or nullptr, which the tests also use to
// prove a text absent. The pointer goes into `texts`, so that vector must outlive it and stay
// unchanged.
const PrintedText* find(const std::vector<PrintedText>& texts, const std::string& text) {
    for (const PrintedText& t : texts)
        if (t.text == text) return &t;
    return nullptr;
}

class Overlay : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        // A return inside the base SetUp does not end this one, so a skip or fatal failure there
        // has to be checked before a scene is built.
        if (IsSkipped() || HasFatalFailure()) return;
        buildSceneAndFrame(0.1);  // the first frame takes as long as a slow one
    }
    // Runs one real frame, so keys pressed beforehand take effect in it and the scene moves on
    // with each call.
    std::vector<PrintedText> recordTexts() {
        std::vector<GLCall> calls = recordCalls([&] { frame(); });
        return printedTexts(calls);
    }
};

void expectAt(const std::vector<PrintedText>& texts, const std::string& text, int column, int row, int charSet = 0,
              double scaleX = 1.0) {
    const PrintedText* t = find(texts, text);
    // A fatal failure leaves only this helper, before the null pointer is used; the calling test
    // goes on to its next text.
    ASSERT_NE(t, nullptr) << "\"" << text << "\" not drawn";
    EXPECT_DOUBLE_EQ(t->x, cellX(column)) << text;
    EXPECT_DOUBLE_EQ(t->y, cellY(row)) << text;
    EXPECT_EQ(t->charSet, charSet) << text;
    // The scale gets a tolerance because GL takes floats: 0.94 as a float is not the double 0.94.
    // Positions are whole numbers and compare exactly.
    EXPECT_NEAR(t->scaleX, scaleX, 1e-6) << text;
    EXPECT_NEAR(t->scaleY, 1.0, 1e-6) << text;
}

}  // namespace

TEST_F(Overlay, StatusLinesInBothLanguagesAtTheirColumns) {
    // The known camera modes end at column 72 whatever their length: "WALK & STRED" is 12
    // characters from column 60, "FLY" 3 from 69. Mode 77 is none of the others used here and is
    // expected as "WALK" at column 0. Phases 10 and 11 fill both columns kept for the number, so
    // the count follows directly.
    struct Case {
        bool english;
        int phase;
        int cameraMode;
        const char* word;
        int numberColumn;
        const char* count;
        int countColumn;
        const char* description;
        int descriptionColumn;
        const char* modeName;
        int modeColumn;
    } cases[] = {
        {true, 8, 257, "phase", 6, "to 11", 8, "Plane with EMBM + texture earth", 14, "WALK & STRED", 60},
        {false, 8, 257, "faza", 5, "z 11:", 7, "Rovina s EMBM + textura zeme", 12, "WALK & STRED", 60},
        {true, 1, 1, "phase", 6, "to 11", 8, "Sphere map", 14, "WALK", 68},
        {false, 2, 259, "faza", 5, "z 11:", 7, "DUDV textura, vyjadruje posun texturovych koordinacii", 12,
         "FLY & STRED", 61},
        {true, 10, 3, "phase", 6, "to 11", 8, "Cube with environment mapped bump mapping (EMBM)", 14, "FLY", 69},
        {false, 3, 258, "faza", 5, "z 11:", 7, "Gula s enviromental mapping", 12, "WALK 2 & STRED", 58},
        {true, 11, 77, "phase", 6, "to 11", 8, "Cube with EMBM + texture earth", 14, "WALK", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.english ? "English" : "Slovak") + " phase " + std::to_string(c.phase));
        settings.english = c.english;
        displayState.phase = c.phase;
        displayState.cameraMode = c.cameraMode;
        std::vector<PrintedText> texts = recordTexts();
        ASSERT_FALSE(texts.empty());
        // The first text is the frame rate at the top-left cell.
        EXPECT_DOUBLE_EQ(texts[0].x, 0.0);
        EXPECT_DOUBLE_EQ(texts[0].y, cellY(0));
        // strtod gives 0 for text that does not begin with a number, so this accepts any nonzero
        // rate without fixing its value.
        EXPECT_NE(std::strtod(texts[0].text.c_str(), nullptr), 0.0) << texts[0].text;
        expectAt(texts, c.word, 0, 1);
        expectAt(texts, std::to_string(c.phase), c.numberColumn, 1);
        expectAt(texts, c.count, c.countColumn, 1);
        expectAt(texts, c.description, c.descriptionColumn, 1);
        expectAt(texts, "q3", 52, 0);
        expectAt(texts, c.modeName, c.modeColumn, 0);
        // Seven texts: the frame rate, the phase word, its number, the count, the description, the
        // mouse mode and the camera mode.
        EXPECT_EQ(texts.size(), 7u) << "no help without H";
    }
}

TEST_F(Overlay, FrameRateTextShowsTheMeasuredRate) {
    for (int i = 0; i < 20; ++i) frame(1.0 / 50.0);
    std::vector<GLCall> calls = recordCalls([&] { frame(1.0 / 50.0); });
    std::vector<PrintedText> texts = printedTexts(calls);
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts[0].text, "50.");
    for (int i = 0; i < 3; ++i) frame(0.1);
    texts = printedTexts(recordCalls([&] { frame(0.08); }));
    // 12.5 is 1 / 0.08, the recorded frame alone. An average with the three 0.1 s frames before it
    // would give 4 / 0.38, about 10.5.
    EXPECT_EQ(texts[0].text, "12.5") << "a slow frame is shown at once";
}

TEST_F(Overlay, MouseModeTextFollowsTheCKeyInTheSameFrame) {
    press(KEY_C);
    std::vector<PrintedText> texts = recordTexts();
    expectAt(texts, "3ds", 52, 0);
    // The new name has to replace the old one in the same cell; finding "3ds" alone would not show
    // that "q3" is gone.
    EXPECT_EQ(find(texts, "q3"), nullptr);
}

// Ctrl+L is the first thing a frame does, so the whole overlay of that frame,
// help included, is in the new language.
TEST_F(Overlay, CtrlLChangesTheTextsOfTheSameFrame) {
    press(VK_CONTROL);
    press(KEY_L);
    press(KEY_H);
    std::vector<PrintedText> texts = recordTexts();
    EXPECT_FALSE(settings.english);
    expectAt(texts, "faza", 0, 1);
    expectAt(texts, "Pouzivane klavesy:", 10, 3);
    // No English text may remain, which would mean that part of the frame was drawn before the
    // language changed.
    EXPECT_EQ(find(texts, "phase"), nullptr);
    EXPECT_EQ(find(texts, "Controls:"), nullptr);
}

TEST_F(Overlay, HelpPageWhileHIsHeldInBothLanguages) {
    for (bool english : {true, false}) {
        SCOPED_TRACE(english ? "English" : "Slovak");
        settings.english = english;
        press(KEY_H);
        std::vector<GLCall> calls = recordCalls([&] { frame(); });
        std::vector<PrintedText> texts = printedTexts(calls);
        EXPECT_EQ(keyState.keys[KEY_H], 1) << "H is read, not cleared";

        expectAt(texts, "Program: DOT3 bump mapping", 15, 1);
        expectAt(texts, helpCredit(english), 8, 2);
        const HelpPage& page = helpPage(english);
        ASSERT_EQ(page.count, 24) << "rows 3 to 27 without row 10";
        std::set<int> rows;
        for (int i = 0; i < page.count; ++i) {
            const HelpLine& line = page.lines[i];
            rows.insert(line.row);
            // A scaleX of 0 in the table stands for an unscaled line, so it is expected to be
            // drawn at 1.0.
            expectAt(texts, line.text, line.column, line.row, line.charSet, line.scaleX != 0 ? line.scaleX : 1.0);
        }
        // As many distinct rows as lines means that no two help lines share a row.
        EXPECT_EQ(rows.size(), 24u);
        EXPECT_EQ(rows.count(10), 0u);
        EXPECT_EQ(*rows.begin(), 3);
        EXPECT_EQ(*rows.rbegin(), 27);
        // A few lines exactly as the user reads them.
        if (english) {
            // The loop above takes its expected texts from the help table itself, so a wrong entry
            // there would pass. These literals pin some entries down independently.
            expectAt(texts, "Controls:", 10, 3, 0);
            expectAt(texts, "Controls of camera:", 2, 11, 0);
            expectAt(texts, "C - change ot mode of mouse (q3, 3ds)", 2, 13, 1);
            expectAt(texts, "W,S,arrow up,down,left and right button (q3 mode) - move forward and backward", 2, 14, 1,
                     0.94);
            expectAt(texts, "wheel - change distance to center", 2, 27, 1);
        } else {
            expectAt(texts, "Ovladanie kamery:", 2, 11, 0);
            expectAt(texts, "sipka vpravo,vlavo a pohyb mysov <->  - rotacia okolo osi y", 2, 17, 1);
            expectAt(texts,
                     "+ a - na num. klav. a tlacitka (q3 mod) - zmena vzdialenosti k stredu, pri rot. okolo stredu", 2,
                     20, 1, 0.75);
        }
        // The veil: one dark quad over all but the top row.
        size_t quad = findQuad(calls);
        ASSERT_LT(quad, calls.size());
        std::vector<double> corners;
        // Collects the vertices up to the first other call, so the four corners must follow
        // glBegin without a colour or other call between them. The upper edge, 584, is cellY(0),
        // which leaves the status row at the top unveiled.
        for (size_t i = quad + 1; calls[i].name == "glVertex2f"; ++i)
            corners.insert(corners.end(), calls[i].args.begin(), calls[i].args.end());
        EXPECT_EQ(corners, (std::vector<double>{0, 0, 800, 0, 800, 584, 0, 584}));
        keyState.keys[KEY_H] = 0;
    }
}

TEST_F(Overlay, SplashScreenNamesTheProjectInBothLanguages) {
    for (bool english : {true, false}) {
        SCOPED_TRACE(english ? "English" : "Slovak");
        settings.english = english;
        // SetUp has already built a scene and run a frame, so the swaps are compared with this
        // count and not with zero.
        size_t swaps = win32double::callsNamed("SwapBuffers").size();
        std::vector<GLCall> calls = recordCalls([&] { buildScene(); });
        ASSERT_FALSE(loadFailed);
        std::vector<PrintedText> texts = printedTexts(calls);
        ASSERT_EQ(texts.size(), 3u);
        struct Expected {
            double x, y, sx, sy;
        } expected[] = {{100, 400, 1.5, 2.0}, {300, 320, 1.5, 1.5}, {english ? 340.0 : 300.0, 240, 1.0, 1.0}};
        EXPECT_EQ(texts[0].text, "Environment mapped bump mapping (EMBM)");
        EXPECT_EQ(texts[2].text, english ? "Key H - help" : "Klavesa H - Help");
        EXPECT_NE(texts[1].text.find("EMBM demo"), std::string::npos) << texts[1].text;
        for (int i = 0; i < 3; ++i) {
            EXPECT_DOUBLE_EQ(texts[i].x, expected[i].x) << texts[i].text;
            EXPECT_DOUBLE_EQ(texts[i].y, expected[i].y) << texts[i].text;
            EXPECT_NEAR(texts[i].scaleX, expected[i].sx, 1e-6) << texts[i].text;
            EXPECT_NEAR(texts[i].scaleY, expected[i].sy, 1e-6) << texts[i].text;
            EXPECT_EQ(texts[i].charSet, 0);
        }
        // The splash is swapped onto the screen before the loads begin.
        EXPECT_EQ(win32double::callsNamed("SwapBuffers").size(), swaps + 1);
    }
}

// The project is named, but no web address is shown: the splash and the help
// page (its credit line included) in both languages.
TEST_F(Overlay, NoTextOnScreenNamesAWebAddress) {
    const char* const ADDRESS_MARKS[] = {"http", "www.", "github", "gitlab", ".com", ".org", ".net", ".io", ".sk"};
    for (bool english : {true, false}) {
        SCOPED_TRACE(english ? "English" : "Slovak");
        settings.english = english;
        std::vector<PrintedText> texts = printedTexts(recordCalls([&] { buildScene(); }));
        ASSERT_FALSE(loadFailed);
        press(KEY_H);
        std::vector<PrintedText> help = printedTexts(recordCalls([&] { frame(); }));
        // H is released before the assertion below, which can leave the test early.
        keyState.keys[KEY_H] = 0;
        // Without the credit line among the drawn texts, the search for address marks would pass
        // without having looked at it.
        ASSERT_NE(find(help, helpCredit(english)), nullptr);
        texts.insert(texts.end(), help.begin(), help.end());
        for (const PrintedText& t : texts)
            for (const char* mark : ADDRESS_MARKS) EXPECT_EQ(t.text.find(mark), std::string::npos) << t.text;
    }
}
