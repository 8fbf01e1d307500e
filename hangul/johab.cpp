// Building a Johab syllable code from its three component codes, taking one
// apart again, and telling a character of Johab from a pair that is none.
// No global state.
#include "hangul/johab.h"

#include "hangul/johab_symbols.h"
#include "hangul/syllable_sets.h"

JohabCode make_johab(unsigned initial, unsigned medial, unsigned final_) {
  return static_cast<JohabCode>(0x8000 | (initial & 31) << 10 | (medial & 31) << 5 | (final_ & 31));
}

unsigned johab_initial(JohabCode code) { return (code >> 10) & 31; }
unsigned johab_medial(JohabCode code) { return (code >> 5) & 31; }
unsigned johab_final(JohabCode code) { return code & 31; }

bool johab_is_hangul(JohabCode code) {
  const unsigned initial = johab_initial(code), medial = johab_medial(code), final_ = johab_final(code);
  if ((code & 0x8000) == 0 || initial < 1 || initial > 20) return false;
  if (medial != JOHAB_FILL_MEDIAL && syllable_sets::medial_index(medial) == 0) return false;
  return final_ == JOHAB_FILL_FINAL || syllable_sets::final_index(final_) != 0;
}

bool johab_is_character(JohabCode code) { return johab_is_hangul(code) || johab_symbol_code_point(code) != 0; }
