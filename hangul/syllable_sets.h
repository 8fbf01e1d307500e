// How a Johab syllable is built from the component glyphs of hangul_font:
// the 5-bit component codes mapped to glyph indexes, and the glyph set each
// component takes in the context of the others. Shared by the text drawing
// and by the build-time font generator, so both compose syllables alike.
// No state.
#pragma once
#include <cstdint>

namespace syllable_sets {

constexpr int INITIAL_SETS = 8;
constexpr int MEDIAL_SETS = 4;
constexpr int FINAL_SETS = 4;
constexpr int INITIAL_GLYPHS = 20;  // blank + 19 consonants
constexpr int MEDIAL_GLYPHS = 22;   // blank + 21 vowels
constexpr int FINAL_GLYPHS = 28;    // blank + 27 finals
constexpr int GLYPH_BYTES = 32;     // 16 rows of 2 bytes

constexpr int INITIALS_BYTES = INITIAL_SETS * INITIAL_GLYPHS * GLYPH_BYTES;  // 5120
constexpr int MEDIALS_BYTES = MEDIAL_SETS * MEDIAL_GLYPHS * GLYPH_BYTES;     // 2816
constexpr int FINALS_BYTES = FINAL_SETS * FINAL_GLYPHS * GLYPH_BYTES;        // 3584
constexpr int MEDIALS_OFFSET = INITIALS_BYTES;
constexpr int FINALS_OFFSET = INITIALS_BYTES + MEDIALS_BYTES;
constexpr int HANGUL_FONT_BYTES = INITIALS_BYTES + MEDIALS_BYTES + FINALS_BYTES;  // 11520
static_assert(HANGUL_FONT_BYTES == 11520);

// Medial index of each vowel (Unicode order ㅏ ... ㅣ is index order 1 ... 21).
constexpr int V_A = 1, V_AE = 2, V_YA = 3, V_YAE = 4, V_EO = 5, V_E = 6, V_YEO = 7, V_YE = 8;
constexpr int V_O = 9, V_WA = 10, V_WAE = 11, V_OE = 12, V_YO = 13, V_U = 14, V_WO = 15;
constexpr int V_WE = 16, V_WI = 17, V_YU = 18, V_EU = 19, V_UI = 20, V_I = 21;

// 5-bit initial code -> glyph index: 2 ... 20 -> 1 ... 19, the rest blank.
constexpr int initial_index(unsigned code) { return code >= 2 && code <= 20 ? int(code) - 1 : 0; }

// 5-bit medial code -> glyph index; the gaps (0-2, 8, 9, 16, 17, 24, 25, 30, 31) are blank.
constexpr int medial_index(unsigned code) {
  if (code >= 3 && code <= 7) return int(code) - 2;    // ㅏ ㅐ ㅑ ㅒ ㅓ
  if (code >= 10 && code <= 15) return int(code) - 4;  // ㅔ ㅕ ㅖ ㅗ ㅘ ㅙ
  if (code >= 18 && code <= 23) return int(code) - 6;  // ㅚ ㅛ ㅜ ㅝ ㅞ ㅟ
  if (code >= 26 && code <= 29) return int(code) - 8;  // ㅠ ㅡ ㅢ ㅣ
  return 0;
}

// 5-bit final code -> glyph index; 1 is the fill code and 18 is not a final.
constexpr int final_index(unsigned code) {
  if (code >= 2 && code <= 17) return int(code) - 1;   // ㄱ ... ㅁ
  if (code >= 19 && code <= 29) return int(code) - 2;  // ㅂ ... ㅎ
  return 0;
}

// Initial set by the vowel, without a final and with one. A lone consonant
// (no vowel, no final) stands in set 0, the full-height form. A consonant
// with a final but no vowel takes set 6, the short form centred above a
// horizontal vowel, so that it stands over the final like in 곡 without ㅗ.
constexpr uint8_t initial_set_table[22][2] = {
    {0, 6},                                                          // no vowel
    {0, 5}, {0, 5}, {0, 5}, {0, 5}, {0, 5}, {0, 5}, {0, 5}, {0, 5},  // ㅏ ㅐ ㅑ ㅒ ㅓ ㅔ ㅕ ㅖ
    {1, 6},                                                          // ㅗ
    {3, 7}, {3, 7}, {3, 7},                                          // ㅘ ㅙ ㅚ
    {1, 6},                                                          // ㅛ
    {2, 6},                                                          // ㅜ
    {4, 7}, {4, 7}, {4, 7},                                          // ㅝ ㅞ ㅟ
    {2, 6},                                                          // ㅠ
    {1, 6},                                                          // ㅡ
    {3, 7},                                                          // ㅢ
    {0, 5},                                                          // ㅣ
};

// Final set by the vowel. A final without a vowel sits centred (set 3, the
// finals under ㅗ ㅛ ㅜ ㅠ ㅡ), which reads best on its own.
constexpr uint8_t final_set_table[22] = {
    3,                       // no vowel
    0, 2, 0, 2, 1, 2, 1, 2,  // ㅏ ㅐ ㅑ ㅒ ㅓ ㅔ ㅕ ㅖ
    3, 0, 2, 1, 3, 3, 1,     // ㅗ ㅘ ㅙ ㅚ ㅛ ㅜ ㅝ
    2, 1, 3, 3, 1, 1,        // ㅞ ㅟ ㅠ ㅡ ㅢ ㅣ
};

constexpr int initial_set(int medial, bool has_final) { return initial_set_table[medial][has_final ? 1 : 0]; }

// Medial set: after ㄱ or ㅋ the vowel keeps clear of the initial's tail.
constexpr int medial_set(int initial, bool has_final) {
  bool after_k = initial == 1 || initial == 16;  // ㄱ ㅋ
  return (after_k ? 0 : 1) + (has_final ? 2 : 0);
}

constexpr int final_set(int medial) { return final_set_table[medial]; }

// Byte offsets of a glyph inside hangul_font.
constexpr int initial_glyph_offset(int set, int index) { return (set * INITIAL_GLYPHS + index) * GLYPH_BYTES; }
constexpr int medial_glyph_offset(int set, int index) {
  return MEDIALS_OFFSET + (set * MEDIAL_GLYPHS + index) * GLYPH_BYTES;
}
constexpr int final_glyph_offset(int set, int index) {
  return FINALS_OFFSET + (set * FINAL_GLYPHS + index) * GLYPH_BYTES;
}

// The three glyphs a code is composed of; an offset of -1 means that
// component is absent (blank index, fill code or a code outside the maps).
struct SyllableGlyphs {
  int initial_offset;
  int medial_offset;
  int final_offset;
};

constexpr SyllableGlyphs syllable_glyphs(uint16_t code) {
  int i = initial_index((code >> 10) & 0x1F);
  int m = medial_index((code >> 5) & 0x1F);
  int f = final_index(code & 0x1F);
  bool has_final = f != 0;
  SyllableGlyphs g{-1, -1, -1};
  if (i != 0) g.initial_offset = initial_glyph_offset(initial_set(m, has_final), i);
  if (m != 0) g.medial_offset = medial_glyph_offset(medial_set(i, has_final), m);
  if (f != 0) g.final_offset = final_glyph_offset(final_set(m), f);
  return g;
}

}  // namespace syllable_sets
