// Hangul in decomposed form (conjoining jamo, as files from a Mac carry
// them) composed into syllables, the Hangul part of Unicode's NFC, before a
// text is coded in Johab. No global state.
#pragma once
#include <string>
#include <string_view>

// utf8 with every leading consonant + vowel (+ trailing consonant) of the
// conjoining jamo (U+1100-1112, U+1161-1175, U+11A8-11C2) made the one
// syllable U+AC00-D7A3 they spell; everything else as it was, bytes of no
// UTF-8 character included.
std::string hangul_composed(std::string_view utf8);
