// Image files to Images: one reader per format and the choice of reader by
// the file's extension. Readers show nothing: a missing, unreadable or
// unsupported file gives an empty Image. Rows come bottom row first.
#pragma once

#include "image/image.h"

// The characters after the last "." of the path, at most four, with A-Z
// lowercased; "" when the path has no ".".
void extensionOf(const char* path, char out[5]);

// "bmp", "jpg", "jpeg" or "tga" (compared exactly) pick the reader; any other
// extension gives an empty Image without touching the file.
Image readImageByExtension(const char* path, const char* lowercasedExtension);

// Uncompressed BMP of 1, 4, 8, 24 or 32 bits, bottom-up, with an information
// header of 40 bytes or more and the rows where bfOffBits puts them, past the
// headers and the palette. Palette pictures and padded 24-bit rows come back
// red-first; unpadded 24-bit and 32-bit rows come back as stored, blue-first.
Image readBmp(const char* path);

// TGA true colour, raw (16, 24, 32 bits) or run-length (24, 32 bits). A
// colour map, which true colour does not use, is skipped; pixels stored from
// the top or from the right are put in the bottom-left order.
Image readTga(const char* path);

// JPEG through libjpeg, each scanline decoded straight into its row, bottom
// row first.
Image readJpeg(const char* path);

// JPEG through libjpeg, rows in the file's order (top row first): grey as one
// byte per pixel, colour and Adobe CMYK or YCCK inks as RGB. A file that the
// library cannot decode, that ends early, or whose four components follow no
// Adobe convention gives an empty Image.
Image readJpegTopRowFirst(const char* path);
