// Building a Johab syllable code from its three component codes and taking
// one apart again. No global state.
#include "hangul/johab.h"

JohabCode make_johab(unsigned initial, unsigned medial, unsigned final_) {
  return static_cast<JohabCode>(0x8000 | (initial & 31) << 10 | (medial & 31) << 5 | (final_ & 31));
}

unsigned johab_initial(JohabCode code) { return (code >> 10) & 31; }
unsigned johab_medial(JohabCode code) { return (code >> 5) & 31; }
unsigned johab_final(JohabCode code) { return code & 31; }
