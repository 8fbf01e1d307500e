// The two glyph blitters: a 16 x 16 or 8 x 16 one-bit bitmap written into
// display memory at any pixel position, a byte (eight pixels) at a time
// through the Graphics Controller, never pixel by pixel. No state.
#include "screen/display_write.h"
#include "hangul/font.h"

namespace {

constexpr int GLYPH_ROWS = 16;

// A row of bits, leftmost pixel in bit (width - 1), written at (x, y): shifted
// right by x mod 8 across one more byte when x is not on a byte boundary.
inline void write_row(int x, int y, uint32_t bits, int bytes) {
  int32_t offset = display_offset(x, y);
  int shift = x & 7;
  if (shift != 0) {
    bits <<= 8 - shift;
    ++bytes;
  }
  for (int k = 0; k < bytes; ++k) display_write_masked(offset + k, uint8_t(bits >> (8 * (bytes - 1 - k))));
}

}  // namespace

void blit_glyph16(int16_t x, int16_t y, const uint8_t* bitmap, uint16_t colour) {
  display_write_begin(colour);
  for (int row = 0; row < GLYPH_ROWS; ++row)
    write_row(x, y + row, uint32_t(bitmap[2 * row]) << 8 | bitmap[2 * row + 1], 2);
  display_write_end();
}

void blit_glyph8(int16_t x, int16_t y, const uint8_t* bitmap, uint16_t colour) {
  display_write_begin(colour);
  for (int row = 0; row < GLYPH_ROWS; ++row) write_row(x, y + row, bitmap[row], 1);
  display_write_end();
}
