// data/font.bmp: 256 x 256 pixels, 16 x 16 cells of 16 pixels. Cell k lies in
// column k % 16 and row k / 16 counted from the top. Cells 0..95 hold the
// characters 32..127 of the bold set, cells 128..223 those of the regular
// set; the rest is black. Every glyph is light on black, at most
// GLYPH_MAX_WIDTH pixels wide (the text advances 11 pixels per character and
// its quads are 16 wide), and keeps a black border of one pixel inside its
// cell so that filtering does not pick up the neighbouring cells.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr int ATLAS_SIZE = 256;
constexpr int CELL_SIZE = 16;
constexpr int GLYPH_ADVANCE = 11;
constexpr int GLYPH_MAX_WIDTH = 10;

struct FontAtlas {
    std::vector<std::uint8_t> grey;  // ATLAS_SIZE * ATLAS_SIZE coverage values, top row first
    std::string error;               // empty on success
};

FontAtlas renderFontAtlas(const char* fontDirectory);

// Draws text the way the program does (11-pixel advance, cells blended onto
// the background by screen blending) for looking at the result; top row
// first, one byte of grey per pixel.
void drawSampleText(const FontAtlas& atlas, const char* text, int charSet, int x, int y,
                    std::vector<std::uint8_t>& canvas, int canvasWidth, int canvasHeight);
