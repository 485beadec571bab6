// The bitmap font: a 16 x 16 grid of glyph cells in one texture, drawn in an
// 800 x 600 text space whatever the window size. Cells 0..127 are character
// set 0, cells 128..255 set 1; each set starts with the space, so code ch of
// set n is cell ch - 32 + 128 n. A string is drawn with one glDrawArrays of
// its glyph quads, built into a vertex array the Font owns.
#pragma once

#include "platform/win32.h"  // first: GL's headers keep its calling-convention macros
#include "platform/gl/gl_api.h"
#include "texture/texture.h"

constexpr int FONT_CELLS = 256;
constexpr float FONT_GLYPH_SIZE = 16.0f;  // a glyph's quad in text units
constexpr float FONT_ADVANCE = 11.0f;     // from one character to the next
constexpr int FONT_TEXT_WIDTH = 800;
constexpr int FONT_TEXT_HEIGHT = 600;
// Glyphs of one draw; a longer string is drawn in several.
constexpr int FONT_GLYPHS_PER_DRAW = 128;

class Font {
public:
    // Loads the font texture; when the picture cannot be loaded, sets
    // failureFlag.
    Font(const char* path, bool& failureFlag);
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Text mode: blending, the font texture, no depth test, the 800 x 600
    // projection, the Font's vertex and texture-coordinate arrays; pushes one
    // projection and one modelview matrix, which endText pops again.
    void beginText();
    void endText();

    // At character cell (column, row), row 0 being the top line.
    void print(int column, int row, const char* text, int charSet);
    void printScaled(int column, int row, const char* text, int charSet, float scaleX, float scaleY);
    // At (x, y) in text units from the lower-left corner.
    void printAt(int x, int y, const char* text, int charSet, float scaleX, float scaleY);

    Texture texture;

private:
    struct GlyphVertex {
        GLfloat s, t, x, y;
    };
    void drawString(const char* text, int charSet);

    GlyphVertex vertices[FONT_GLYPHS_PER_DRAW * 4] = {};
};
