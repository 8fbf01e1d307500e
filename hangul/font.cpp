// Text drawing: font set-up, Johab strings drawn through the text cursor,
// syllables composed from the component glyphs of the Hangul font, symbols
// and Hanja from their own glyphs, a replacement box for a pair that is no
// character, and the cursor's moves with their wrap at the screen's edges.
// Owns text_x, text_y, text_ink, text_paper, the font table pointers, the two
// scratch buffers (far heap) and the buffer of char_to_string.
#include "hangul/font.h"

#include <cstdio>
#include <cstring>

#include "hangul/font_tables.h"
#include "hangul/johab.h"
#include "hangul/johab_symbols.h"
#include "screen/graphics.h"
#include "screen/mouse_layer.h"
#include "hangul/syllable_sets.h"
#include "platform/farheap.h"

int16_t text_x = 0;
int16_t text_y = 0;
uint16_t text_ink = 0;
uint16_t text_paper = 0;

namespace {

constexpr uint32_t HANGUL_SCRATCH_BYTES = 32;    // one composed syllable
constexpr uint32_t ENGLISH_SCRATCH_BYTES = 132;  // the first 16: the letter being drawn

const uint8_t* hangul_table = nullptr;   // the three component tables, one after another
const uint8_t* english_table = nullptr;  // characters 0x20 ... 0x7F
uint8_t* hangul_scratch = nullptr;
uint8_t* english_scratch = nullptr;
char char_string[3] = {};

// Before font_init (or after a failed one) text still draws, composed on the
// stack, so that no caller can make drawing touch a missing buffer.
uint8_t* compose_buffer(uint8_t* scratch, uint8_t* fallback) { return scratch ? scratch : fallback; }

void or_glyph(uint8_t* into, int offset) {
  if (offset < 0) return;
  const uint8_t* glyph = hangul_table + offset;
  for (int k = 0; k < syllable_sets::GLYPH_BYTES; ++k) into[k] = uint8_t(into[k] | glyph[k]);
}

// The replacement box: a pair of bytes that is no Johab character shows as
// this outline, never as some other character.
constexpr uint8_t REPLACEMENT_BOX[HANGUL_SCRATCH_BYTES] = {
    0x00, 0x00, 0x7F, 0xFE, 0x40, 0x02, 0x40, 0x02, 0x40, 0x02, 0x40, 0x02, 0x40, 0x02, 0x40, 0x02,
    0x40, 0x02, 0x40, 0x02, 0x40, 0x02, 0x40, 0x02, 0x40, 0x02, 0x40, 0x02, 0x7F, 0xFE, 0x00, 0x00,
};

void draw_letter(uint8_t c) {
  if (c < 0x20) c = 0x20;  // control bytes draw as spaces
  uint8_t fallback[16];
  uint8_t* buffer = compose_buffer(english_scratch, fallback);
  std::memcpy(buffer, english_table + (c - 0x20) * 16, 16);
  blit_glyph8(text_x, text_y, buffer, text_ink);
}

}  // namespace

int font_init() {
  font_release();
  hangul_table = hangul_font;
  english_table = english_font;
  hangul_scratch = static_cast<uint8_t*>(far_alloc(HANGUL_SCRATCH_BYTES));
  english_scratch = hangul_scratch ? static_cast<uint8_t*>(far_alloc(ENGLISH_SCRATCH_BYTES)) : nullptr;
  if (!hangul_scratch || !english_scratch) {
    font_release();
    std::printf("hangul system error.\n");
    std::printf("(memory)\n");
    std::printf("System halted. \n");
    std::fflush(stdout);
    return -1;
  }
  return 0;
}

void font_release() {
  if (hangul_scratch) far_free(hangul_scratch);
  if (english_scratch) far_free(english_scratch);
  hangul_scratch = nullptr;
  english_scratch = nullptr;
}

void draw_hangul(int16_t x, int16_t y, uint16_t code) {
  if (!hangul_table) hangul_table = hangul_font;
  uint8_t fallback[HANGUL_SCRATCH_BYTES];
  uint8_t* buffer = compose_buffer(hangul_scratch, fallback);
  const int slot = johab_symbol_slot(code);
  if (slot >= 0 && johab_symbol_code_points[slot] != 0) {
    std::memcpy(buffer, johab_symbol_glyphs + slot * JOHAB_SYMBOL_GLYPH_BYTES, HANGUL_SCRATCH_BYTES);
    return blit_glyph16(x, y, buffer, text_ink);
  }
  if (!johab_is_hangul(code)) {
    std::memcpy(buffer, REPLACEMENT_BOX, HANGUL_SCRATCH_BYTES);
    return blit_glyph16(x, y, buffer, text_ink);
  }
  std::memset(buffer, 0, HANGUL_SCRATCH_BYTES);
  syllable_sets::SyllableGlyphs parts = syllable_sets::syllable_glyphs(code);
  or_glyph(buffer, parts.initial_offset);
  or_glyph(buffer, parts.medial_offset);
  or_glyph(buffer, parts.final_offset);
  blit_glyph16(x, y, buffer, text_ink);
}

int draw_text(int16_t x, int16_t y, const char* s) {
  if (!english_table) english_table = english_font;
  text_x = x;
  text_y = y;
  const uint8_t* p = reinterpret_cast<const uint8_t*>(s);
  size_t i = 0;
  while (p[i] != 0) {
    uint8_t c = p[i];
    if (c >= 0x80) {
      // A lead byte that ends the string is drawn with a low byte of 0.
      uint8_t low = p[i + 1];
      draw_hangul(text_x, text_y, uint16_t(c << 8 | low));
      cursor_advance(1);
      if (low == 0) {
        ++i;
        break;
      }
      i += 2;
    } else {
      draw_letter(c);
      cursor_advance(0);
      ++i;
    }
  }
  return int(i);
}

void put_char(uint16_t code) {
  mouse_hide();
  draw_text(text_x, text_y, char_to_string(code));
  mouse_show();
}

const char* char_to_string(uint16_t code) {
  std::memset(char_string, 0, sizeof char_string);
  if (code & 0x8000) {
    char_string[0] = char(code >> 8);
    char_string[1] = char(code & 0xFF);
  } else {
    char_string[0] = code < 0x20 ? ' ' : char(code & 0xFF);
  }
  return char_string;
}

void cursor_advance(int wide) {
  int step = wide ? 16 : 8;
  text_x = int16_t(text_x + step);
  if (text_x > max_x - (step - 1)) {
    text_x = 0;
    text_y = int16_t(text_y + 16);
    if (text_y > max_y - 15) text_y = 0;
  }
}

void cursor_back(int wide) {
  int step = wide ? 16 : 8;
  if (text_x >= step) {
    text_x = int16_t(text_x - step);
    return;
  }
  text_x = int16_t(max_x - step);
  if (text_y >= 16)
    text_y = int16_t(text_y - 16);
  else
    text_y = int16_t(wide ? max_y - 8 : max_y - 16);  // 8 for a Hangul cell, as the system always did
}
