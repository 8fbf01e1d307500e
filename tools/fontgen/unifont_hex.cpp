// Reading GNU Unifont's .hex lines ("XXXX:" and 32 or 64 hex digits) of the
// basic plane into 16 x 16 glyphs. No global state.
#include "tools/fontgen/unifont_hex.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// The -1 for a newline or the closing NUL is what ends the digit count in parse_line.
int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Parses one "XXXX:hexdigits" line of the basic plane; 0 when it was used.
int parse_line(const char* line, Unifont* font) {
  const char* colon = std::strchr(line, ':');
  // Exactly four digits keep cp at 0xFFFF or below, inside the tables read_unifont sizes; longer
  // code points are skipped.
  if (!colon || colon - line != 4) return -1;
  unsigned cp = 0;
  for (int k = 0; k < 4; ++k) {
    int h = hex_value(line[k]);
    if (h < 0) return -1;
    cp = cp * 16 + unsigned(h);
  }
  const char* digits = colon + 1;
  size_t n = 0;
  while (hex_value(digits[n]) >= 0) ++n;
  if (n != 32 && n != 64) return -1;
  Glyph16 g{};
  for (int row = 0; row < 16; ++row) {
    unsigned v = 0;
    int per_row = n == 64 ? 4 : 2;
    for (int k = 0; k < per_row; ++k) v = v * 16 + unsigned(hex_value(digits[row * per_row + k]));
    // A narrow row moves to the high byte, so bit 15 is leftmost at either width: 3C becomes
    // 0x3C00.
    g[row] = uint16_t(n == 64 ? v : v << 8);
  }
  // A later line for the same code point replaces the earlier one.
  font->wide[cp] = g;
  font->present[cp] = 1;
  font->narrow[cp] = n == 32 ? 1 : 0;
  return 0;
}

}  // namespace

int read_unifont(const char* path, Unifont* font) {
  // parse_line indexes these tables by code point without growing them, so they get their full
  // size first.
  font->wide.assign(0x10000, Glyph16{});
  font->present.assign(0x10000, 0);
  font->narrow.assign(0x10000, 0);
  std::string p = path;
  bool gz = p.size() > 3 && p.compare(p.size() - 3, 3, ".gz") == 0;
  FILE* f = nullptr;
  if (gz) {
    std::string cmd = "gzip -dc '" + p + "'";
    f = popen(cmd.c_str(), "r");
  } else {
    f = std::fopen(path, "r");
  }
  if (!f) {
    std::fprintf(stderr, "cannot open %s\n", path);
    return -1;
  }
  char line[512];
  while (std::fgets(line, sizeof line, f)) parse_line(line, font);
  // A popen stream needs pclose, which also waits for gzip to end.
  if (gz)
    pclose(f);
  else
    std::fclose(f);
  return 0;
}
