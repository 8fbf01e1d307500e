// The compiled-in Hangul font against GNU Unifont: every modern syllable is
// composed from the tables as the text drawing composes it and compared with
// Unifont's own glyph. A change to the generator that reproduces fewer
// syllables exactly, or differs more, fails here.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "hangul/font_tables.h"
#include "hangul/syllable_sets.h"

namespace {

// The figures of the committed generator; raise them when it gets better.
constexpr int EXACT_AT_LEAST = 8514;
constexpr int LARGEST_DIFFERENCE_AT_MOST = 69;
constexpr long TOTAL_DIFFERENCE_AT_MOST = 47872;

struct Figures {
  int exact = 0;
  int largest = 0;
  long total = 0;
};

// Unifont's syllables U+AC00 ... U+D7A3 as 32 bytes each.
std::vector<std::vector<uint8_t>> read_syllables(const std::string& path) {
  std::vector<std::vector<uint8_t>> out(11172);
  bool gz = path.size() > 3 && path.compare(path.size() - 3, 3, ".gz") == 0;
  FILE* f = gz ? popen(("gzip -dc '" + path + "'").c_str(), "r") : std::fopen(path.c_str(), "r");
  if (!f) return {};
  char line[512];
  while (std::fgets(line, sizeof line, f)) {
    unsigned cp = 0;
    char hex[65] = {};
    if (std::sscanf(line, "%4X:%64s", &cp, hex) != 2 || cp < 0xAC00 || cp > 0xD7A3 || std::strlen(hex) != 64) continue;
    std::vector<uint8_t> g(32);
    for (int k = 0; k < 32; ++k) {
      unsigned byte = 0;
      std::sscanf(hex + 2 * k, "%2X", &byte);
      g[k] = uint8_t(byte);
    }
    out[cp - 0xAC00] = g;
  }
  if (gz)
    pclose(f);
  else
    std::fclose(f);
  return out;
}

uint16_t johab_of_syllable(int s) {
  static const uint8_t medial_codes[21] = {3,  4,  5,  6,  7,  10, 11, 12, 13, 14, 15,
                                           18, 19, 20, 21, 22, 23, 26, 27, 28, 29};
  int l = s / 588, v = (s % 588) / 28, t = s % 28;
  int final_code = t == 0 ? 1 : (t <= 16 ? t + 1 : t + 2);
  return uint16_t(0x8000 | (l + 2) << 10 | medial_codes[v] << 5 | final_code);
}

Figures measure(const std::vector<std::vector<uint8_t>>& unifont) {
  Figures fig;
  for (int s = 0; s < 11172; ++s) {
    syllable_sets::SyllableGlyphs parts = syllable_sets::syllable_glyphs(johab_of_syllable(s));
    int diff = 0;
    for (int k = 0; k < 32; ++k) {
      uint8_t b = 0;
      for (int off : {parts.initial_offset, parts.medial_offset, parts.final_offset})
        if (off >= 0) b = uint8_t(b | hangul_font[off + k]);
      diff += __builtin_popcount(unsigned(b ^ unifont[s][k]));
    }
    fig.exact += diff == 0;
    fig.largest = diff > fig.largest ? diff : fig.largest;
    fig.total += diff;
  }
  return fig;
}

TEST(FontFigures, ComposedSyllablesStayAsCloseToUnifont) {
  std::vector<std::vector<uint8_t>> unifont = read_syllables(UNIFONT_HEX);
  ASSERT_EQ(unifont.size(), 11172u);
  for (const auto& g : unifont) ASSERT_EQ(g.size(), 32u);
  Figures fig = measure(unifont);
  EXPECT_GE(fig.exact, EXACT_AT_LEAST);
  EXPECT_LE(fig.largest, LARGEST_DIFFERENCE_AT_MOST);
  EXPECT_LE(fig.total, TOTAL_DIFFERENCE_AT_MOST);

  // The generator's own report says the same.
  FILE* f = std::fopen(FONT_FIGURES, "r");
  ASSERT_NE(f, nullptr);
  Figures reported;
  ASSERT_EQ(std::fscanf(f, "exact %d\nlargest_difference %d\ntotal_difference %ld", &reported.exact, &reported.largest,
                        &reported.total),
            3);
  std::fclose(f);
  EXPECT_EQ(reported.exact, fig.exact);
  EXPECT_EQ(reported.largest, fig.largest);
  EXPECT_EQ(reported.total, fig.total);
}

TEST(FontFigures, BlankGlyphsAndEnglishLetters) {
  using namespace syllable_sets;
  for (int s = 0; s < INITIAL_SETS; ++s)
    for (int k = 0; k < 32; ++k) EXPECT_EQ(hangul_font[initial_glyph_offset(s, 0) + k], 0);
  for (int s = 0; s < MEDIAL_SETS; ++s)
    for (int k = 0; k < 32; ++k) EXPECT_EQ(hangul_font[medial_glyph_offset(s, 0) + k], 0);
  for (int s = 0; s < FINAL_SETS; ++s)
    for (int k = 0; k < 32; ++k) EXPECT_EQ(hangul_font[final_glyph_offset(s, 0) + k], 0);
  // The space is blank, a letter is not, and every glyph of the range has its own bytes.
  for (int k = 0; k < 16; ++k) EXPECT_EQ(english_font[k], 0);
  int lit = 0;
  for (int k = 0; k < 16; ++k) lit += __builtin_popcount(english_font[('A' - 0x20) * 16 + k]);
  EXPECT_GT(lit, 10);
  EXPECT_NE(std::memcmp(english_font + ('l' - 0x20) * 16, english_font + ('1' - 0x20) * 16, 16), 0);
}

}  // namespace
