// Building a Johab syllable code from its three component codes, taking one
// apart again, and telling a character of Johab from a pair that is none.
// No global state.
#include "hangul/johab.h"

#include "hangul/johab_symbols.h"
#include "hangul/johab_text.h"
#include "hangul/syllable_sets.h"

// Packs three 5-bit component codes into one syllable code, unpacks them, and builds the validity
// tests and the Unicode conversion on that unpacking; out-of-range components are masked to five
// bits, not rejected.
JohabCode make_johab(unsigned initial, unsigned medial, unsigned final_) {
  return static_cast<JohabCode>(0x8000 | (initial & 31) << 10 | (medial & 31) << 5 | (final_ & 31));
}

unsigned johab_initial(JohabCode code) { return (code >> 10) & 31; }
unsigned johab_medial(JohabCode code) { return (code >> 5) & 31; }
unsigned johab_final(JohabCode code) { return code & 31; }

bool johab_is_hangul(JohabCode code) {
  const unsigned initial = johab_initial(code), medial = johab_medial(code), final_ = johab_final(code);
  // Initial 1 is the fill and passes; 2 to 20 are the consonants.
  if ((code & 0x8000) == 0 || initial < 1 || initial > 20) return false;
  if (medial != JOHAB_FILL_MEDIAL && syllable_sets::medial_index(medial) == 0) return false;
  return final_ == JOHAB_FILL_FINAL || syllable_sets::final_index(final_) != 0;
}

bool johab_is_character(JohabCode code) { return johab_is_hangul(code) || johab_symbol_code_point(code) != 0; }

char32_t johab_syllable_code_point(JohabCode code) {
  if (!johab_is_hangul(code)) return 0;
  const unsigned initial = johab_initial(code), medial = johab_medial(code), final_ = johab_final(code);
  if (initial == JOHAB_FILL_INITIAL || medial == JOHAB_FILL_MEDIAL) return 0;
  // These searches have no bound of their own, so they rely on the checks above; a fill final
  // matches at tail 0.
  unsigned vowel = 0, tail = 0;
  while (johab_detail::medial_codes[vowel] != medial) ++vowel;
  while (johab_detail::final_code(tail) != final_) ++tail;
  // For 0xD065 (initial 20, medial 3, final 5): (18 * 21 + 0) * 28 + 4 = 10588, giving U+D55C.
  return char32_t(0xAC00 + ((initial - 2) * 21 + vowel) * 28 + tail);
}
