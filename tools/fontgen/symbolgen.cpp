// Build-time generator of the Johab symbol and Hanja tables: every two-byte
// code of the symbol area (lead 0xD9-0xDE) and the Hanja area (0xE0-0xF9) is
// read through glibc's "JOHAB" conversion for its code point, and its glyph
// taken from GNU Unifont (an 8-wide glyph put in the middle of the 16-pixel
// cell). Writes two sources: the code points with their index by code point,
// and the glyphs, so that a program that only converts text links no glyphs.
// Usage: symbolgen UNIFONT_HEX CODES_CPP GLYPHS_CPP
#include <iconv.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "hangul/johab_symbols.h"
#include "tools/fontgen/unifont_hex.h"

namespace {

// The Johab code of slot s (the inverse of johab_symbol_slot).
uint16_t code_of_slot(int s) {
  int row_pair = s / 188, column = s % 188;
  unsigned lead = row_pair < 6 ? 0xD9 + unsigned(row_pair) : 0xE0 + unsigned(row_pair - 6);
  unsigned trail = column < 78 ? 0x31 + unsigned(column) : 0x91 + unsigned(column - 78);
  return uint16_t(lead << 8 | trail);
}

// glibc's code point of one two-byte Johab code; 0 when it has none.
char32_t glibc_code_point(iconv_t cd, uint16_t code) {
  char in[2] = {char(code >> 8), char(code & 0xFF)};
  uint32_t out[2] = {};
  char* ip = in;
  char* op = reinterpret_cast<char*>(out);
  size_t il = 2, ol = sizeof out;
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  if (iconv(cd, &ip, &il, &op, &ol) == size_t(-1) || il != 0 || ol != sizeof out - 4) return 0;
  return out[0] <= 0xFFFF ? out[0] : 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: symbolgen UNIFONT_HEX CODES_CPP GLYPHS_CPP\n");
    return 2;
  }
  Unifont font;
  if (read_unifont(argv[1], &font) != 0) return 1;
  iconv_t cd = iconv_open("UTF-32LE", "JOHAB");
  if (cd == iconv_t(-1)) {
    std::fprintf(stderr, "symbolgen: this C library has no JOHAB conversion\n");
    return 1;
  }
  std::vector<char32_t> cps(JOHAB_SYMBOL_SLOTS, 0);
  std::vector<JohabSymbolEntry> index;
  int missing = 0;
  for (int s = 0; s < JOHAB_SYMBOL_SLOTS; ++s) {
    cps[size_t(s)] = glibc_code_point(cd, code_of_slot(s));
    if (cps[size_t(s)] == 0) continue;
    index.push_back({uint16_t(cps[size_t(s)]), code_of_slot(s)});
    if (!font.present[cps[size_t(s)]]) ++missing;
  }
  iconv_close(cd);
  // A code point given twice keeps its first code, so a text converted there and back is the same.
  std::stable_sort(index.begin(), index.end(),
                   [](const JohabSymbolEntry& a, const JohabSymbolEntry& b) { return a.code_point < b.code_point; });
  index.erase(
      std::unique(index.begin(), index.end(),
                  [](const JohabSymbolEntry& a, const JohabSymbolEntry& b) { return a.code_point == b.code_point; }),
      index.end());

  FILE* codes = std::fopen(argv[2], "w");
  FILE* glyphs = std::fopen(argv[3], "w");
  if (!codes || !glyphs) {
    std::fprintf(stderr, "symbolgen: cannot write the tables\n");
    return 1;
  }
  const char* banner =
      "// Generated at build time by tools/fontgen/symbolgen from glibc's Johab conversion%s:\n"
      "// do not edit.\n#include \"hangul/johab_symbols.h\"\n\n";
  std::fprintf(codes, banner, "");
  std::fprintf(codes, "const uint16_t johab_symbol_code_points[JOHAB_SYMBOL_SLOTS] = {");
  for (int s = 0; s < JOHAB_SYMBOL_SLOTS; ++s)
    std::fprintf(codes, "%s0x%04X,", s % 12 == 0 ? "\n   " : " ", unsigned(cps[size_t(s)]));
  std::fprintf(codes, "\n};\n\nconst JohabSymbolEntry johab_symbols_by_code_point[] = {\n");
  for (const JohabSymbolEntry& e : index) std::fprintf(codes, "    {0x%04X, 0x%04X},\n", e.code_point, e.johab);
  std::fprintf(codes, "};\nconst int johab_symbol_count = %zu;\n", index.size());

  std::fprintf(glyphs, banner, " and GNU Unifont (GPL-2.0-or-later)");
  std::fprintf(glyphs, "const uint8_t johab_symbol_glyphs[JOHAB_SYMBOL_SLOTS * JOHAB_SYMBOL_GLYPH_BYTES] = {\n");
  for (int s = 0; s < JOHAB_SYMBOL_SLOTS; ++s) {
    const char32_t cp = cps[size_t(s)];
    Glyph16 g = cp && font.present[cp] ? font.wide[cp] : Glyph16{};
    if (cp && font.narrow[cp])
      for (uint16_t& row : g) row = uint16_t(row >> 4);
    std::fprintf(glyphs, "   ");
    for (int row = 0; row < 16; ++row) std::fprintf(glyphs, " 0x%02X, 0x%02X,", g[row] >> 8, g[row] & 0xFF);
    std::fprintf(glyphs, "  // %04X U+%04X\n", code_of_slot(s), unsigned(cp));
  }
  std::fprintf(glyphs, "};\n");
  const bool written = std::fclose(codes) == 0 && std::fclose(glyphs) == 0;
  std::printf("symbolgen: %zu symbols and Hanja, %d without a Unifont glyph\n", index.size(), missing);
  return written ? 0 : 1;
}
