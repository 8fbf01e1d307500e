// Rows of keys typed through hangul_key, for the automaton's tests: the
// finished text, the syllable still being assembled when the row ended, and
// every composition update of the cell at the cursor.
#pragma once
#include <string>
#include <vector>

#include "hangul/hangul_input.h"
#include "strokes.h"

inline constexpr uint16_t END_RAW = 0x8600;  // F12 ends a row: it finishes what is assembled

struct Typed {
  std::string text;                // finished syllables and keys passed through, in order
  std::string assembled;           // the syllable still being assembled when the row ended
  std::vector<std::string> shown;  // every composition update of the cell at the cursor
};

inline std::string johab_bytes(uint16_t high, uint16_t low) {
  return {static_cast<char>(high & 0xFF), static_cast<char>(low & 0xFF)};
}

// Types the row, then F12, and collects every value hangul_key delivers.
inline Typed type_row(const std::string& row, int room = 20) {
  type_ahead(row + " F12");
  Typed typed;
  for (;;) {
    uint16_t v = hangul_key(room);
    if (v == END_RAW) break;
    if (hangul_is_compose(v)) {
      typed.shown.push_back(johab_bytes(v, hangul_key(room)));
    } else if (hangul_is_commit(v)) {
      std::string syllable = johab_bytes(v, hangul_key(room));
      // What F12 finished was still being assembled.
      (key_event.code == 0x186 ? typed.assembled : typed.text) += syllable;
    } else {
      typed.text += static_cast<char>(v & 0xFF);
    }
  }
  return typed;
}
