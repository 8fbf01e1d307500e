// The Johab characters beyond Hangul: the KS X 1001 symbols (lead bytes
// 0xD9-0xDE) and Hanja (0xE0-0xF9), each lead byte holding two KS X 1001 rows
// (trail bytes 0x31-0x7E and 0x91-0xFE). Their code points and 16 x 16 glyphs
// are tables generated at build time (tools/fontgen/symbolgen, from glibc's
// Johab conversion and GNU Unifont). Read-only data, no state.
#pragma once
#include <cstdint>

// One slot for every lead and trail pair of the two areas, KS X 1001's order.
constexpr int JOHAB_SYMBOL_SLOTS = 32 * 188;
constexpr int JOHAB_SYMBOL_GLYPH_BYTES = 32;

// Generated: the code point of each slot (0: no character there).
extern const uint16_t johab_symbol_code_points[JOHAB_SYMBOL_SLOTS];
// Generated: the glyph of each slot, 32 bytes (two a row, bit 7 of the first
// the leftmost pixel); an 8-wide Unifont glyph stands in the middle of the cell.
extern const uint8_t johab_symbol_glyphs[JOHAB_SYMBOL_SLOTS * JOHAB_SYMBOL_GLYPH_BYTES];

struct JohabSymbolEntry {
  uint16_t code_point;
  uint16_t johab;
};
// Generated: every character of the two areas, ordered by code point.
extern const JohabSymbolEntry johab_symbols_by_code_point[];
extern const int johab_symbol_count;

// The slot of a two-byte code in the symbol or Hanja area, or -1.
int johab_symbol_slot(uint16_t code);
// The code point of a symbol or Hanja code; 0 when it is none.
char32_t johab_symbol_code_point(uint16_t code);
// The Johab code of a KS X 1001 symbol or Hanja by its code point; 0 when none.
uint16_t johab_of_symbol(char32_t cp);
// The Johab code of any code point above ASCII that Johab holds: a Hangul
// syllable or compatibility jamo first (johab_text.h), then a symbol or Hanja;
// 0 when none.
uint16_t johab_code_of(char32_t cp);
// A Hanja code that Johab holds.
bool johab_is_hanja(uint16_t code);
