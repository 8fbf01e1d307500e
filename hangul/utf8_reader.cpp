// Reading UTF-8 a character at a time. No state.
#include "hangul/utf8_reader.h"

#include <cstdint>

// Takes the sequence length from the lead byte, then folds in six bits per continuation byte; *at
// must be below text.size() on entry.
long next_code_point(std::string_view text, size_t* at) {
  size_t i = *at;
  uint8_t c = uint8_t(text[i]);
  int extra = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
  if (extra < 0 || i + size_t(extra) >= text.size() + (extra == 0 ? 1 : 0)) {
    *at = i + 1;
    return -1;
  }
  // The mask drops the length bits: lead byte 0xEA has extra 2, mask 0x0F, leaving 0x0A.
  long cp = extra == 0 ? c : c & (0x3F >> extra);
  for (int k = 1; k <= extra; k++) {
    uint8_t next = uint8_t(text[i + size_t(k)]);
    if ((next & 0xC0) != 0x80) {
      *at = i + 1;
      return -1;
    }
    cp = cp << 6 | (next & 0x3F);
  }
  *at = i + size_t(extra) + 1;
  return cp;
}
