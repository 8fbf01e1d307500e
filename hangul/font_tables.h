// The two compiled-in fonts, generated at build time from GNU Unifont by
// tools/fontgen: english_font (characters 0x20-0x7F, 16 bytes a glyph, one
// byte a row, bit 7 leftmost) and hangul_font (the initial, medial and final
// component sets one after another, 32 bytes a 16 x 16 glyph; see
// syllable_sets.h for the layout). Read-only data, no state.
#pragma once
#include <cstdint>

#include "hangul/syllable_sets.h"

constexpr int ENGLISH_FONT_BYTES = 96 * 16;
constexpr int HANGUL_FONT_BYTES = syllable_sets::HANGUL_FONT_BYTES;

extern const uint8_t english_font[ENGLISH_FONT_BYTES];
extern const uint8_t hangul_font[HANGUL_FONT_BYTES];
