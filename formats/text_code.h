// Texts of the data files (Johab) and of the outside world (UTF-8), one
// character at a time: Hangul syllables, the compatibility jamo, ASCII and
// the KS X 1001 symbols and Hanja have a Johab code here; nothing else does.
// No global state.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "hangul/utf8_reader.h"  // next_code_point

// The UTF-8 of the two-byte Johab character lead, trail; false when the pair
// is no syllable, jamo, symbol or Hanja of ours, or not the code our conversion gives it
// back, so that a text taken apart and made again has the same bytes.
bool johab_pair_to_utf8(uint8_t lead, uint8_t trail, std::string* utf8);

// A Johab text as UTF-8 for a person to read: a byte that is no character of
// ours shows as U+FFFD.
std::string johab_to_utf8(std::string_view johab);

// Appends the Johab bytes of code point cp to johab; false when Johab cannot
// hold it (emoji, Hanja outside KS X 1001, other scripts; control characters
// stay ASCII).
bool append_johab(char32_t cp, std::string* johab);

// A UTF-8 text in Johab. false with *problem saying which character could not
// be held ("'😀' (U+1F600) has no Johab code").
bool utf8_to_johab(std::string_view utf8, std::string* johab, std::string* problem);

// Cuts a Johab text to at most max_bytes on a whole character.
std::string cut_johab(std::string_view johab, size_t max_bytes);
