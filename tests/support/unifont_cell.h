// GNU Unifont's glyph of one code point read from unifont.hex (the file the
// build's fonts come from, UNIFONT_HEX), as the text kit places it in a 16 x
// 16 cell: an 8-wide glyph in the middle. 32 bytes, two a row, bit 7 of the
// first the leftmost pixel.
#pragma once
#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>

using UnifontCell = std::array<uint8_t, 32>;

inline UnifontCell unifont_cell(unsigned cp) {
  char prefix[8];
  std::snprintf(prefix, sizeof prefix, "%04X:", cp);
  std::ifstream in(UNIFONT_HEX);
  std::string line;
  while (std::getline(in, line) && line.rfind(prefix, 0) != 0) {}
  UnifontCell b{};
  if (line.size() < 5) return b;
  const std::string hex = line.substr(5);
  const bool narrow = hex.size() == 32;
  for (int row = 0; row < 16; ++row) {
    unsigned bits = narrow ? unsigned(std::stoul(hex.substr(size_t(row) * 2, 2), nullptr, 16)) << 4
                           : unsigned(std::stoul(hex.substr(size_t(row) * 4, 4), nullptr, 16));
    b[2 * row] = uint8_t(bits >> 8);
    b[2 * row + 1] = uint8_t(bits & 0xFF);
  }
  return b;
}
