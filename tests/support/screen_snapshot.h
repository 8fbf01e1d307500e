// A script host snapshot (a 640 x 480 RGB PNG) read back as the colour
// numbers 0-15 of the palette, 255 for any other colour, for tests that look
// at what a program drew.
#pragma once
#include <png.h>

#include <cstdint>
#include <filesystem>
#include <vector>

#include "platform/vga.h"

struct ScreenSnapshot {
  std::vector<uint8_t> colours;  // empty when the file could not be read
  bool valid() const { return !colours.empty(); }
  int at(int x, int y) const { return colours.empty() ? -1 : colours[size_t(y) * 640 + size_t(x)]; }
  // Pixels of colour in the box, corners included.
  int count(int colour, int x1, int y1, int x2, int y2) const {
    int n = 0;
    for (int y = y1; y <= y2; ++y)
      for (int x = x1; x <= x2; ++x) n += at(x, y) == colour;
    return n;
  }
  bool operator==(const ScreenSnapshot& other) const { return colours == other.colours; }
};

inline ScreenSnapshot read_screen_snapshot(const std::filesystem::path& path) {
  ScreenSnapshot screen;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return screen;
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) || image.width != 640 || image.height != 480)
    return screen;
  screen.colours.assign(640 * 480, 255);
  for (size_t i = 0; i < screen.colours.size(); ++i) {
    uint32_t value = uint32_t(rgb[3 * i]) << 16 | uint32_t(rgb[3 * i + 1]) << 8 | rgb[3 * i + 2];
    for (int c = 0; c < 16; ++c)
      if (vga_palette_rgb[c] == value) screen.colours[i] = uint8_t(c);
  }
  return screen;
}
