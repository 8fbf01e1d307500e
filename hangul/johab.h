// The Johab two-byte code of a Hangul syllable: 1 iiiii mmmmm fffff, bit 15
// set, the initial, medial and final component codes in the three 5-bit
// fields. Stored in text high byte first. No global state.
#pragma once
#include <cstdint>

using JohabCode = uint16_t;

// Component codes meaning "absent".
constexpr uint16_t JOHAB_FILL_INITIAL = 1;
constexpr uint16_t JOHAB_FILL_MEDIAL = 2;
constexpr uint16_t JOHAB_FILL_FINAL = 1;
// The blank syllable: all three components absent.
constexpr JohabCode JOHAB_BLANK = 0x8441;

// 0x8000 | (i & 31) << 10 | (m & 31) << 5 | (f & 31).
JohabCode make_johab(unsigned initial, unsigned medial, unsigned final_);

unsigned johab_initial(JohabCode code);
unsigned johab_medial(JohabCode code);
unsigned johab_final(JohabCode code);

// A code of the Hangul area whose three parts are each a component or a fill
// (the 11,172 syllables, the jamo alone, and the partial syllables an input
// method may leave, as ㅣ with the final ㅎ and no initial).
bool johab_is_hangul(JohabCode code);
// The code point of a whole Hangul syllable (an initial, a vowel and a final
// or none: one of the 11,172), 0 for any other code.
char32_t johab_syllable_code_point(JohabCode code);
// A two-byte code that is a character of Johab: Hangul, a KS X 1001 symbol or a Hanja.
bool johab_is_character(JohabCode code);

// A byte of 0x80 or more starts a two-byte character.
inline bool johab_is_lead(uint8_t byte) { return byte >= 0x80; }
