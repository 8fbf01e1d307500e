// Pictures for the package, on the build machine: RGBA images read from and
// written to PNG, scaled, reduced to the 16 colours of the EGA/VGA palette by
// ordered pattern dithering, and packed into the planar image layout that the
// icon library and the background picture share. No global state.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct Rgba {
  uint8_t r, g, b, a;
};

struct Picture {
  int width = 0, height = 0;
  std::vector<Rgba> pixels;  // row by row, top row first
  Rgba& at(int x, int y) { return pixels[size_t(y) * width + x]; }
  const Rgba& at(int x, int y) const { return pixels[size_t(y) * width + x]; }
};

// One colour number 0-15 per pixel.
struct IndexedPicture {
  int width = 0, height = 0;
  std::vector<uint8_t> colours;
  uint8_t at(int x, int y) const { return colours[size_t(y) * width + x]; }
};

// The default 16-colour palette, which no screen of the system changes.
extern const Rgba EGA_PALETTE[16];
constexpr uint8_t LIGHT_GREY = 7;

// A PNG is read only from a regular file of at most PNG_MAX_FILE_BYTES, and
// only when neither side is over PNG_MAX_SIDE pixels (refused before its
// pixels take memory).
constexpr long PNG_MAX_FILE_BYTES = 32L << 20;
constexpr int PNG_MAX_SIDE = 4096;
bool read_png(const std::string& file, Picture* picture, std::string* error);
// A PNG in memory, refused when a side is larger than side_max pixels.
bool read_png_bytes(const uint8_t* data, size_t size, int side_max, Picture* picture, std::string* error);
bool write_png(const std::string& file, const Picture& picture, std::string* error);

// Scales to width x height: area averaging when shrinking, bilinear when
// growing, with alpha weighting so transparent pixels do not darken edges.
Picture scale_picture(const Picture& source, int width, int height);

enum class Dither {
  pattern,  // two palette colours mixed by an 8 x 8 ordered pattern
  nearest,  // the nearest palette colour, no dithering
};

// Reduces to palette colours. Pixels at least half transparent become
// `transparent`; others are first laid over that colour.
IndexedPicture reduce_to_palette(const Picture& picture, Dither dither, uint8_t transparent = LIGHT_GREY);

// The planar layout: per pixel row the rows of planes 3, 2, 1, 0, each
// (width + 7) / 8 bytes, bit 7 the leftmost pixel.
std::vector<uint8_t> to_planar(const IndexedPicture& picture);
IndexedPicture from_planar(const uint8_t* data, int width, int height);
Picture to_rgba(const IndexedPicture& picture);
