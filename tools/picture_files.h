// Writing the generated pictures. Pixels are given top row first, the order
// in which people (and JPEG files) think of a picture.
#pragma once

#include <cstdint>
#include <vector>

// 1 (grey) or 3 (red, green, blue) bytes per pixel. False on any I/O error.
bool writeJpeg(const char* path, int width, int height, int components,
               const std::vector<std::uint8_t>& pixels, int quality);

// An uncompressed 24-bit BMP from red-green-blue pixels (stored bottom row
// first, blue first, rows padded to 4 bytes).
bool writeBmp24(const char* path, int width, int height, const std::vector<std::uint8_t>& rgb);

// A red-green-blue-alpha PNG, pixels top row first. False on any I/O error
// (png_file.cpp).
bool writePngRgba(const char* path, int width, int height, const std::vector<std::uint8_t>& rgba);

// Quantises a colour channel in display units 0..1 to a byte, rounding.
std::uint8_t toByte(double v);
