// Lookups in the generated symbol and Hanja tables: a Johab code to its slot
// and code point, a code point back to its Johab code. No state.
#include "hangul/johab_symbols.h"

#include <algorithm>

#include "hangul/johab_text.h"

int johab_symbol_slot(uint16_t code) {
  const unsigned lead = code >> 8, trail = code & 0xFF;
  int row_pair = -1;
  if (lead >= 0xD9 && lead <= 0xDE) row_pair = int(lead - 0xD9);
  if (lead >= 0xE0 && lead <= 0xF9) row_pair = int(6 + lead - 0xE0);
  int column = -1;
  if (trail >= 0x31 && trail <= 0x7E) column = int(trail - 0x31);
  if (trail >= 0x91 && trail <= 0xFE) column = int(78 + trail - 0x91);
  if (row_pair < 0 || column < 0) return -1;
  return row_pair * 188 + column;
}

char32_t johab_symbol_code_point(uint16_t code) {
  const int slot = johab_symbol_slot(code);
  return slot < 0 ? 0 : johab_symbol_code_points[slot];
}

uint16_t johab_of_symbol(char32_t cp) {
  const JohabSymbolEntry* end = johab_symbols_by_code_point + johab_symbol_count;
  const JohabSymbolEntry* at = std::lower_bound(johab_symbols_by_code_point, end, cp,
                                                [](const JohabSymbolEntry& e, char32_t c) { return e.code_point < c; });
  return at != end && at->code_point == cp ? at->johab : 0;
}

bool johab_is_hanja(uint16_t code) { return (code >> 8) >= 0xE0 && johab_symbol_code_point(code) != 0; }

uint16_t johab_code_of(char32_t cp) {
  if (uint16_t code = johab_detail::johab_of_code_point(cp)) return code;
  return cp <= 0xFFFF ? johab_of_symbol(cp) : 0;
}
