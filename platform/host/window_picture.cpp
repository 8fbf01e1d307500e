// The window's picture: display memory as colours, the mouse driver's arrow
// cursor drawn over it (never into display memory, so snapshots stay without
// it) and the integer scaling into the window surface. Owns no state.
#include <algorithm>
#include <cstring>

#include "platform/host/window_parts.h"
#include "platform/mouse.h"
#include "platform/vga.h"

namespace {

constexpr int PICTURE_WIDTH = 640;
constexpr int PICTURE_HEIGHT = 480;
constexpr int CURSOR_SIZE = 16;

// The driver's arrow, hot spot at the tip (top left): '#' black outline,
// 'o' white body, ' ' the picture shows through.
const char* const CURSOR_ARROW[CURSOR_SIZE] = {
    "#               ",  // row 0
    "##              ",  // row 1
    "#o#             ",  // row 2
    "#oo#            ",  // row 3
    "#ooo#           ",  // row 4
    "#oooo#          ",  // row 5
    "#ooooo#         ",  // row 6
    "#oooooo#        ",  // row 7
    "#ooooooo#       ",  // row 8
    "#oooooooo#      ",  // row 9
    "#ooooo#####     ",  // row 10
    "#oo#oo#         ",  // row 11
    "#o# #oo#        ",  // row 12
    "##  #oo#        ",  // row 13
    "     #oo#       ",  // row 14
    "      ##        ",  // row 15
};

void draw_cursor(SDL_Surface* picture) {
  int hot_x = mouse_driver_x();
  int hot_y = mouse_driver_y();
  uint32_t black = vga_palette_rgb[0];
  uint32_t white = vga_palette_rgb[15];
  for (int row = 0; row < CURSOR_SIZE; row++) {
    int y = hot_y + row;
    if (y < 0 || y >= PICTURE_HEIGHT) continue;
    auto* line = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(picture->pixels) + y * picture->pitch);
    for (int column = 0; column < CURSOR_SIZE; column++) {
      int x = hot_x + column;
      if (x < 0 || x >= PICTURE_WIDTH) continue;
      char mark = CURSOR_ARROW[row][column];
      if (mark == '#') line[x] = black;
      if (mark == 'o') line[x] = white;
    }
  }
}

// Each picture pixel becomes a scale x scale block; a shown row is widened
// once and copied for the block's other lines, and a source row shown twice
// (the EGA's at 4:3) is copied from the row above.
void scale_into(const SDL_Surface* picture, SDL_Surface* surface, const WindowLayout& layout) {
  int scale = layout.scale;
  int width = std::min(PICTURE_WIDTH, (surface->w - layout.x) / scale);
  int height = std::min(PICTURE_HEIGHT, (surface->h - layout.y) / scale);
  auto* target = static_cast<uint8_t*>(surface->pixels);
  size_t line_bytes = static_cast<size_t>(width * scale * 4);
  int previous_source = -1;
  for (int y = 0; y < height; y++) {
    int source_row = window_source_row(layout, y);
    uint8_t* first_line = target + (layout.y + y * scale) * surface->pitch + layout.x * 4;
    if (source_row == previous_source) {
      std::memcpy(first_line, first_line - surface->pitch, line_bytes);
    } else {
      const auto* source = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(picture->pixels) +
                                                             source_row * picture->pitch);
      auto* out = reinterpret_cast<uint32_t*>(first_line);
      for (int x = 0; x < width; x++) {
        for (int copy = 0; copy < scale; copy++) *out++ = source[x];
      }
    }
    previous_source = source_row;
    for (int copy = 1; copy < scale; copy++) std::memcpy(first_line + copy * surface->pitch, first_line, line_bytes);
  }
}

}  // namespace

void window_picture_draw(SDL_Surface* picture, SDL_Surface* surface, const WindowLayout& layout,
                         bool clear_borders) {
  int lines = vga_lines();
  if (lines < PICTURE_HEIGHT) SDL_FillRect(picture, nullptr, 0);  // an EGA screen: black below
  vga_to_xrgb(static_cast<uint32_t*>(picture->pixels), picture->pitch / 4);
  if (mouse_driver_cursor_shown()) draw_cursor(picture);

  if (clear_borders) SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
  if (surface->format->format == picture->format->format) {
    if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
    scale_into(picture, surface, layout);
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    return;
  }
  // Another pixel format: SDL converts while it stretches.
  SDL_Rect source{0, 0, PICTURE_WIDTH, layout.source_rows};
  SDL_Rect area{layout.x, layout.y, PICTURE_WIDTH * layout.scale, PICTURE_HEIGHT * layout.scale};
  SDL_BlitScaled(picture, &source, surface, &area);
}
