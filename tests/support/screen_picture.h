// The whole 640 x 480 screen as one colour number a pixel, for tests that
// compare what was drawn with what should be there.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/vga.h"

inline std::vector<uint8_t> picture() {
  std::vector<uint8_t> p(640 * 480);
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) p[y * 640 + x] = vga_pixel(x, y);
  return p;
}
