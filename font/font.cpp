#include "font/font.h"

#include <cstring>

#include "shell/startup_steps.h"

namespace {

constexpr int GRID = 16;
constexpr float CELL = 1.0f / GRID;  // a cell's side in texture coordinates
constexpr int CHARACTERS_PER_SET = 128;
constexpr int FIRST_CODE = 32;       // every set starts with the space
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
    buildLists();
    startupStep("font lists");
}

Font::~Font() {
    if (listBase != 0) glDeleteLists(listBase, FONT_CELLS);
}

void Font::buildLists() {
    listBase = glGenLists(FONT_CELLS);
    glBindTexture(GL_TEXTURE_2D, texture.textureId);
    for (int cell = 0; cell < FONT_CELLS; ++cell) {
        // Row 0 of the grid is the top of the picture, at t = 1.
        float left = static_cast<float>(cell % GRID) * CELL;
        float right = left + CELL;
        float top = 1.0f - static_cast<float>(cell / GRID) * CELL;
        float bottom = top - CELL;
        glNewList(listBase + cell, GL_COMPILE);
        glBegin(GL_QUADS);
        glTexCoord2f(left, bottom);
        glVertex2f(0.0f, 0.0f);
        glTexCoord2f(right, bottom);
        glVertex2f(FONT_GLYPH_SIZE, 0.0f);
        glTexCoord2f(right, top);
        glVertex2f(FONT_GLYPH_SIZE, FONT_GLYPH_SIZE);
        glTexCoord2f(left, top);
        glVertex2f(0.0f, FONT_GLYPH_SIZE);
        glEnd();
        glTranslatef(FONT_ADVANCE, 0.0f, 0.0f);
        glEndList();
    }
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
}

void Font::endText() {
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

void Font::drawString(const char* text, int charSet) {
    if (charSet > 1) charSet = 1;
    // GL adds the signed byte of each character to the base; names wrap
    // around like the GLuint they are.
    glListBase(listBase - FIRST_CODE + static_cast<GLuint>(CHARACTERS_PER_SET * charSet));
    glCallLists(static_cast<GLsizei>(std::strlen(text)), GL_BYTE, text);
}
