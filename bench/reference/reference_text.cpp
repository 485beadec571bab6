/*
 * Turns the status texts into textured quads in a caller's vertex array, without any GL call. Each
 * text goes through layOutText, which appends after the glyphs already there and returns the new
 * total; layOutStatusLines passes that total from call to call, so all the lines end up in one
 * contiguous run.
 */
#include "bench/reference/reference_text.h"

#include <cstdio>

#include "scene/frame_rate.h"
#include "scene/scene_texts.h"

namespace {

constexpr int GRID = 16;
constexpr float CELL = 1.0f / GRID;
// A quad is 16 units wide but the pen moves only 11, so neighbouring quads overlap by 5.
constexpr float GLYPH = 16.0f;
constexpr float ADVANCE = 11.0f;
// The lower edge of row 0, 584; row 1 starts at 568.
constexpr float TOP_ROW_Y = 600.0f - GLYPH;
constexpr int FIRST_CODE = 32;
constexpr int CHARACTERS_PER_SET = 128;
// The whole 16 x 16 grid, which holds two sets of 128 characters.
constexpr int CELLS = 256;

}  // namespace

int layOutText(GlyphVertex* out, int glyphs, int capacity, int column, int row, const char* text, int charSet) {
    if (charSet > 1) charSet = 1;
    float x = static_cast<float>(column) * ADVANCE;
    const float y = TOP_ROW_Y - static_cast<float>(row) * GLYPH;
    for (const char* c = text; *c && glyphs < capacity; ++c) {
        // Codes are signed bytes, as the font's list calls take them.
        const int cell = static_cast<signed char>(*c) - FIRST_CODE + CHARACTERS_PER_SET * charSet;
        // 'A' is code 65: cell 33 in set 0, so grid column 1, row 2, with left 0.0625 and top
        // 0.875. In set 1 it is cell 161.
        if (cell < 0 || cell >= CELLS) continue;
        const float left = static_cast<float>(cell % GRID) * CELL;
        const float right = left + CELL;
        const float top = 1.0f - static_cast<float>(cell / GRID) * CELL;
        const float bottom = top - CELL;
        GlyphVertex* v = out + glyphs * GLYPH_VERTICES;
        v[0] = {x, y, left, bottom};
        v[1] = {x + GLYPH, y, right, bottom};
        v[2] = {x + GLYPH, y + GLYPH, right, top};
        v[3] = {x, y + GLYPH, left, top};
        ++glyphs;
        x += ADVANCE;
    }
    return glyphs;
}

int layOutStatusLines(const StatusLines& lines, GlyphVertex* out, int capacity) {
    char text[32];
    formatFrameRate(lines.shownRate, text, sizeof text);
    int n = layOutText(out, 0, capacity, 0, 0, text, 0);

    const PhaseLineColumns& columns = phaseLineColumns(lines.english);
    n = layOutText(out, n, capacity, columns.word, 1, phaseWord(lines.english), 0);
    // The buffer can be reused because the frame rate's characters have already become quads.
    std::snprintf(text, sizeof text, "%d", lines.phase);
    n = layOutText(out, n, capacity, columns.number, 1, text, 0);
    n = layOutText(out, n, capacity, columns.count, 1, phaseCountText(lines.english), 0);
    const char* description = phaseDescription(lines.phase, lines.english);
    // A phase without a description adds no glyphs.
    n = layOutText(out, n, capacity, columns.description, 1, description ? description : "", 0);

    n = layOutText(out, n, capacity, MOUSE_MODE_COLUMN, 0, mouseModeName(lines.mouseModeQ3), 0);
    const CameraModeLabel label = cameraModeLabel(lines.cameraMode);
    return layOutText(out, n, capacity, label.column, 0, label.text, 0);
}
