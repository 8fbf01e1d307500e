// libhangul's own keyboards as the oracle of the three-set tests: its
// finished text in Johab bytes, spelled as the text kit spells it (a syllable
// without an initial or a vowel as one code with fill parts), and the edit
// of a text by one key. No state.
#pragma once
#include <hangul.h>

#include <string>

#include "tests/support/iconv_johab.h"

namespace libhangul_oracle {

inline std::string code(unsigned initial, unsigned medial, unsigned final_) {
  const unsigned c = 0x8000 | initial << 10 | medial << 5 | final_;
  return {char(c >> 8), char(c & 0xFF)};
}

// libhangul's finished text in Johab, spelled as decisions.md says: a
// syllable without an initial or a vowel is one code with fill parts.
inline void append_ucs_as_johab(const ucschar* s, std::string* out) {
  for (; *s; ++s) {
    ucschar c = *s;
    if (c >= 0x1100 && c <= 0x11FF) {
      unsigned i = 1, m = 2, f = 1;
      if (c == 0x115F || c <= 0x1112) i = c == 0x115F ? 1 : c - 0x1100 + 2, c = *++s;
      if (c == 0x1160 || (c >= 0x1161 && c <= 0x1175)) {
        static const unsigned medials[] = {3,  4,  5,  6,  7,  10, 11, 12, 13, 14, 15,
                                           18, 19, 20, 21, 22, 23, 26, 27, 28, 29};
        m = c == 0x1160 ? 2 : medials[c - 0x1161];
        c = *++s;
      }
      if (c >= 0x11A8 && c <= 0x11C2) {
        unsigned t = c - 0x11A7;
        f = t <= 16 ? t + 1 : t + 2;
      } else {
        --s;
      }
      *out += code(i, m, f);
      continue;
    }
    char utf8[8] = {};
    if (c < 0x80) {
      *out += char(c);  // as it is: glibc's Johab reads 0x5C as the won sign
      continue;
    }
    if (c < 0x800) {
      utf8[0] = char(0xC0 | c >> 6), utf8[1] = char(0x80 | (c & 0x3F));
    } else {
      utf8[0] = char(0xE0 | c >> 12), utf8[1] = char(0x80 | ((c >> 6) & 0x3F)), utf8[2] = char(0x80 | (c & 0x3F));
    }
    *out += iconv_johab(utf8);
  }
}

// Removes the last character of a Johab text (two bytes for a lead byte).
inline void rub_out(std::string* text) {
  size_t i = 0, last = 0;
  while (i < text->size()) last = i, i += uint8_t((*text)[i]) >= 0x80 ? 2 : 1;
  text->resize(last);
}

// One key of a row typed to the oracle: "BS", "Space" or a printable
// character, applied to the finished text expected.
inline void type_key(HangulInputContext* ic, const std::string& key, std::string* expected) {
  if (key == "BS") {
    if (hangul_ic_is_empty(ic))
      rub_out(expected);
    else
      hangul_ic_backspace(ic);
  } else if (key == "Space") {
    append_ucs_as_johab(hangul_ic_flush(ic), expected);
    *expected += ' ';
  } else {
    hangul_ic_process(ic, key[0]);
    append_ucs_as_johab(hangul_ic_get_commit_string(ic), expected);
  }
}

}  // namespace libhangul_oracle
