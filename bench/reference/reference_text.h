// The status lines of the reference program as glyph quads on the CPU, all of
// them in one vertex buffer and one draw: the same texts at the same cells of
// the 800 x 600 text space, over the same 16 x 16 glyph grid of data/font.bmp.
#pragma once

struct GlyphVertex {
    float x, y;  // text space, origin at the lower left
    float s, t;  // font texture
};

constexpr int GLYPH_VERTICES = 4;  // lower left, lower right, upper right, upper left
constexpr int MAX_STATUS_GLYPHS = 256;

// Appends the glyphs of `text` printed at character cell (column, row), row 0
// the top line; codes that name no cell of the set are skipped without
// advancing. Returns the new glyph count, never more than `capacity`.
int layOutText(GlyphVertex* out, int glyphs, int capacity, int column, int row, const char* text, int charSet);

struct StatusLines {
    float shownRate;  // frames per second as the status line shows it
    int phase;
    int cameraMode;
    bool mouseModeQ3;
    bool english;
};

// Row 0: the frame rate, the mouse mode and the camera mode; row 1: the phase
// line. Returns the number of glyphs laid out.
int layOutStatusLines(const StatusLines& lines, GlyphVertex* out, int capacity);
