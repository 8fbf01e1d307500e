// GNU Unifont's .hex form read into memory for the build-time generators:
// every glyph of the basic plane as 16 x 16 rows, with whether Unifont has
// the code point and whether it draws it 8 pixels wide. No global state.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

using Glyph16 = std::array<uint16_t, 16>;  // one row a word, bit 15 leftmost

// The glyphs of Unifont, by code point.
struct Unifont {
  std::vector<Glyph16> wide;     // U+0000 ... U+FFFF as 16 x 16 (8-wide ones in the left half)
  std::vector<uint8_t> present;  // 1 when the code point was in the file
  std::vector<uint8_t> narrow;   // 1 when Unifont draws it 8 pixels wide
};

// Reads unifont.hex (plain, or gzipped when the name ends in .gz); -1 after a
// message on standard error when the file cannot be opened.
int read_unifont(const char* path, Unifont* font);
