#include "font_atlas.h"

#include <cmath>
#include <cstdio>
#include <string>

#include <ft2build.h>
#include FT_FREETYPE_H

namespace {

// The two sets: bold for headings and the status line, regular for the help
// lines. Both are drawn at the same pixel size so that they share a baseline.
// The condensed faces are widened a little, since the fixed advance leaves
// room beside most letters; the widest letters are narrowed to fit instead.
struct SetStyle {
    const char* file;
    int pixelSize;
    double widen;
};
constexpr SetStyle SET_STYLES[2] = {
    {"DejaVuSansCondensed-Bold.ttf", 13, 1.15},
    {"DejaVuSansCondensed.ttf", 13, 1.15},
};

// Baseline: row 12 of the 16 rows of a cell is the first row below it, which
// leaves rows 1..11 for ascenders and rows 12..14 for descenders.
constexpr int BASELINE_ROW = 12;
constexpr int FIRST_ROW = 1;
constexpr int LAST_ROW = CELL_SIZE - 2;
constexpr int FIRST_COLUMN = 1;

struct Glyph {
    int width = 0, rows = 0, top = 0;
    std::vector<std::uint8_t> coverage;
};

// Renders one character, narrowing it horizontally until its ink fits.
bool renderGlyph(FT_Face face, unsigned long code, double widen, Glyph& glyph, std::string& error) {
    double squeeze = widen;
    for (int attempt = 0; attempt < 12; ++attempt) {
        FT_Matrix matrix;
        matrix.xx = static_cast<FT_Fixed>(std::lround(squeeze * 65536.0));
        matrix.xy = 0;
        matrix.yx = 0;
        matrix.yy = 0x10000;
        FT_Set_Transform(face, &matrix, nullptr);
        if (FT_Load_Char(face, code, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT)) {
            error = "cannot render character " + std::to_string(code);
            return false;
        }
        const FT_Bitmap& bitmap = face->glyph->bitmap;
        int width = static_cast<int>(bitmap.width);
        if (width <= GLYPH_MAX_WIDTH) {
            glyph.width = width;
            glyph.rows = static_cast<int>(bitmap.rows);
            glyph.top = face->glyph->bitmap_top;
            glyph.coverage.assign(static_cast<size_t>(width) * glyph.rows, 0);
            for (int r = 0; r < glyph.rows; ++r)
                for (int c = 0; c < width; ++c)
                    glyph.coverage[static_cast<size_t>(r) * width + c] =
                        bitmap.buffer[r * bitmap.pitch + c];
            return true;
        }
        squeeze *= (GLYPH_MAX_WIDTH - 0.25) / width;
    }
    error = "character " + std::to_string(code) + " does not fit its cell";
    return false;
}

// The first row of the glyph in its cell: on the common baseline, unless
// that would reach into the border (the underscore of some faces), in which
// case the glyph moves just far enough to stay inside.
int glyphTopRow(const Glyph& glyph) {
    int top = BASELINE_ROW - glyph.top;
    if (top + glyph.rows - 1 > LAST_ROW) top = LAST_ROW - glyph.rows + 1;
    if (top < FIRST_ROW) top = FIRST_ROW;
    return top;
}

void placeGlyph(const Glyph& glyph, int cell, std::vector<std::uint8_t>& grey) {
    const int cellLeft = (cell % 16) * CELL_SIZE;
    const int cellTop = (cell / 16) * CELL_SIZE;
    // Centred in the ink columns 1..10 so that the fixed advance spaces
    // narrow and wide letters evenly.
    const int left = FIRST_COLUMN + (GLYPH_MAX_WIDTH - glyph.width) / 2;
    const int top = glyphTopRow(glyph);
    for (int r = 0; r < glyph.rows; ++r) {
        int row = top + r;
        for (int c = 0; c < glyph.width; ++c) {
            std::uint8_t v = glyph.coverage[static_cast<size_t>(r) * glyph.width + c];
            grey[static_cast<size_t>(cellTop + row) * ATLAS_SIZE + cellLeft + left + c] = v;
        }
    }
}

}  // namespace

FontAtlas renderFontAtlas(const char* fontDirectory) {
    FontAtlas atlas;
    atlas.grey.assign(ATLAS_SIZE * ATLAS_SIZE, 0);
    FT_Library library;
    if (FT_Init_FreeType(&library)) {
        atlas.error = "FreeType does not start";
        return atlas;
    }
    for (int set = 0; set < 2 && atlas.error.empty(); ++set) {
        std::string path = std::string(fontDirectory) + "/" + SET_STYLES[set].file;
        FT_Face face;
        if (FT_New_Face(library, path.c_str(), 0, &face)) {
            atlas.error = "cannot open " + path;
            break;
        }
        FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(SET_STYLES[set].pixelSize));
        for (unsigned long code = 33; code <= 126; ++code) {
            Glyph glyph;
            if (!renderGlyph(face, code, SET_STYLES[set].widen, glyph, atlas.error)) break;
            if (glyph.rows > LAST_ROW - FIRST_ROW + 1) {
                atlas.error = path + ": character " + std::to_string(code) +
                              " is taller than its cell";
                break;
            }
            placeGlyph(glyph, static_cast<int>(code) - 32 + 128 * set, atlas.grey);
        }
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
    return atlas;
}

void drawSampleText(const FontAtlas& atlas, const char* text, int charSet, int x, int y,
                    std::vector<std::uint8_t>& canvas, int canvasWidth, int canvasHeight) {
    for (const char* p = text; *p; ++p, x += GLYPH_ADVANCE) {
        int cell = static_cast<unsigned char>(*p) - 32 + 128 * charSet;
        if (cell < 0 || cell > 255) continue;
        const int cellLeft = (cell % 16) * CELL_SIZE, cellTop = (cell / 16) * CELL_SIZE;
        for (int r = 0; r < CELL_SIZE; ++r) {
            for (int c = 0; c < CELL_SIZE; ++c) {
                int cx = x + c, cy = y + r;
                if (cx < 0 || cy < 0 || cx >= canvasWidth || cy >= canvasHeight) continue;
                double src = atlas.grey[static_cast<size_t>(cellTop + r) * ATLAS_SIZE + cellLeft + c] / 255.0;
                std::uint8_t& dst = canvas[static_cast<size_t>(cy) * canvasWidth + cx];
                double out = src + dst / 255.0 * (1 - src);
                dst = static_cast<std::uint8_t>(std::lround(out * 255));
            }
        }
    }
}
