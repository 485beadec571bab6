#include "font/font.h"

#include <cstdint>

#include "state/startup_steps.h"

namespace {

constexpr int GRID = 16;
constexpr float CELL = 1.0f / GRID;  // a cell's side in texture coordinates
constexpr std::uint32_t CHARACTERS_PER_SET = 128;
constexpr std::uint32_t FIRST_CODE = 32;  // every set starts with the space
constexpr float TOP_ROW_Y = FONT_TEXT_HEIGHT - FONT_GLYPH_SIZE;

// The modelview that puts text at character cell (column, row).
void loadCellOrigin(int column, int row) {
    glLoadIdentity();
    glTranslatef(static_cast<float>(column) * FONT_ADVANCE,
                 TOP_ROW_Y - static_cast<float>(row) * FONT_GLYPH_SIZE, 0.0f);
}

}  // namespace

Font::Font(const char* path, bool& failureFlag) {
    if (!texture.loadFromFile(path, true, 2, false)) {
        failureFlag = true;
        return;
    }
    startupStep("font texture");
}

void Font::beginText() {
    // Black texels leave the background, white ones replace it.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_COLOR);
    glEnable(GL_BLEND);
    glBindTexture(GL_TEXTURE_2D, texture.textureId);
    glDisable(GL_DEPTH_TEST);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0, FONT_TEXT_WIDTH, 0, FONT_TEXT_HEIGHT, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glTexCoordPointer(2, GL_FLOAT, sizeof(GlyphVertex), &vertices[0].s);
    glVertexPointer(2, GL_FLOAT, sizeof(GlyphVertex), &vertices[0].x);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnableClientState(GL_VERTEX_ARRAY);
}

void Font::endText() {
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
}

void Font::print(int column, int row, const char* text, int charSet) {
    loadCellOrigin(column, row);
    drawString(text, charSet);
}

void Font::printScaled(int column, int row, const char* text, int charSet, float scaleX,
                       float scaleY) {
    loadCellOrigin(column, row);
    glScalef(scaleX, scaleY, 1.0f);
    drawString(text, charSet);
}

void Font::printAt(int x, int y, const char* text, int charSet, float scaleX, float scaleY) {
    glLoadIdentity();
    glTranslatef(static_cast<float>(x), static_cast<float>(y), 0.0f);
    glScalef(scaleX, scaleY, 1.0f);
    drawString(text, charSet);
}

// Each byte, taken as signed, names cell byte - 32 + 128 n of the grid,
// counted in unsigned 32-bit steps as GL list names are; a byte naming no
// cell draws nothing and does not advance. Each glyph is the 16 x 16 quad at
// the pen, which then moves 11 units right.
void Font::drawString(const char* text, int charSet) {
    if (charSet > 1) charSet = 1;
    const std::uint32_t setOffset = CHARACTERS_PER_SET * static_cast<std::uint32_t>(charSet) - FIRST_CODE;
    float pen = 0.0f;
    int glyphs = 0;
    for (const char* p = text; *p; ++p) {
        const auto code = static_cast<std::int32_t>(static_cast<signed char>(*p));
        const std::uint32_t cell = setOffset + static_cast<std::uint32_t>(code);
        if (cell >= static_cast<std::uint32_t>(FONT_CELLS)) continue;
        // Row 0 of the grid is the top of the picture, at t = 1.
        const float left = static_cast<float>(cell % GRID) * CELL;
        const float right = left + CELL;
        const float top = 1.0f - static_cast<float>(cell / GRID) * CELL;
        const float bottom = top - CELL;
        const float end = pen + FONT_GLYPH_SIZE;
        GlyphVertex* v = &vertices[glyphs * 4];
        v[0] = {left, bottom, pen, 0.0f};
        v[1] = {right, bottom, end, 0.0f};
        v[2] = {right, top, end, FONT_GLYPH_SIZE};
        v[3] = {left, top, pen, FONT_GLYPH_SIZE};
        pen += FONT_ADVANCE;
        if (++glyphs == FONT_GLYPHS_PER_DRAW) {
            glDrawArrays(GL_QUADS, 0, glyphs * 4);
            glyphs = 0;
        }
    }
    if (glyphs > 0) glDrawArrays(GL_QUADS, 0, glyphs * 4);
}
