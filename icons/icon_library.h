// The icon library miboicon.whf: a 15-byte header and 64 x 64 icons back to
// back in the drawing library's planar image layout. The library is never
// loaded whole: one icon image is held in memory and every operation works
// through it. Owns icon_library (the open file, its header, the one image).
#pragma once
#include <cstdint>
#include <cstdio>

#include "formats/icon_records.h"

struct IconLibrary {
  FILE* file;                        // miboicon.whf, read and update, binary; a write replaces it whole
  uint8_t header[ICON_HEADER_SIZE];  // as read; only bytes 11 and 12 are used
  int8_t width, height;              // icon size from header bytes 11 and 12 (64 x 64)
  uint16_t bytes_per_icon;           // B = ((width - 1) / 8 + 1) * height * 4
  uint16_t count;                    // icons in the file; the icon editor raises it on an append
  IconImage* image;                  // the one icon held in memory (far heap)
};
extern IconLibrary icon_library;

// Opens the library and takes one image buffer. -1 when it is missing, cannot
// be opened, is shorter than its header, holds icons of another size than
// 64 x 64, or when there is no memory for the image.
int open_icon_library();
// Frees the image and closes the file. 0.
int close_icon_library();
// Loads icon i (0-based; callers pass icon number - 1) into the image. An
// index the library does not hold (an item with no icon) gives a blank light
// grey image and -1.
int read_icon(uint16_t i);
// Positions the file at icon i without reading it.
int seek_icon(uint16_t i);
// Loads the icon at the current position; after seek_icon(i) successive calls
// load icons i, i + 1, ... Past the last icon: a blank image and -1.
int read_next_icon();
// Stores the image's pixels as icon i; i = count appends (the caller then
// raises count by one). The library is replaced whole with the icon in it.
// -1 with errno for a write that failed (the library as it was), for i
// beyond count, and for an append the 16-bit count could not describe
// (i = 65535, EFBIG).
int write_icon(uint16_t i);
// Puts the image at (x, y) in copy mode; edged != 0 draws a raised edge over
// its outermost ring of pixels afterwards.
void draw_icon(int x, int y, int edged);
