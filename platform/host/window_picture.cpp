// The window's picture: parts of display memory turned into colours and
// scaled straight into the window surface, with the mouse driver's arrow
// cursor composed over them (never into display memory, so snapshots stay
// without it). Owns no state.
#include <algorithm>
#include <cstring>

#include "platform/host/window_parts.h"
#include "platform/mouse.h"
#include "platform/vga.h"

namespace {

constexpr int PICTURE_WIDTH = 640;
constexpr int PICTURE_HEIGHT = 480;
constexpr int CURSOR_SIZE = 16;
// The host pixels display memory is turned into: 0x00RRGGBB.
constexpr uint32_t PICTURE_FORMAT = SDL_PIXELFORMAT_RGB888;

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

bool cursor_on_row(int source_row, int* hot_x, int* cursor_row) {
  if (!mouse_driver_cursor_shown()) return false;
  *hot_x = mouse_driver_x();
  *cursor_row = source_row - mouse_driver_y();
  return *cursor_row >= 0 && *cursor_row < CURSOR_SIZE;
}

// The cursor's row over a picture row.
void overlay_cursor_row(uint32_t* row, int hot_x, int cursor_row) {
  for (int column = 0; column < CURSOR_SIZE; column++) {
    int x = hot_x + column;
    if (x < 0 || x >= PICTURE_WIDTH) continue;
    char mark = CURSOR_ARROW[cursor_row][column];
    if (mark == '#') row[x] = vga_palette_rgb[0];
    if (mark == 'o') row[x] = vga_palette_rgb[15];
  }
}

// The shown rows (0-479) that show the source rows first..end - 1.
void shown_rows_of(const WindowLayout& layout, int first, int end, int* y0, int* y1) {
  int rows = layout.source_rows;
  *y0 = std::min(PICTURE_HEIGHT, (first * PICTURE_HEIGHT + rows - 1) / rows);
  *y1 = std::min(PICTURE_HEIGHT, (end * PICTURE_HEIGHT + rows - 1) / rows);
}

// One source row as colours (black past the screen's lines) with the cursor
// over it, in row (640 pixels).
void colour_row(int source_row, uint32_t* row) {
  if (source_row < vga_lines())
    vga_line_to_xrgb(source_row, row);
  else
    std::fill(row, row + PICTURE_WIDTH, 0u);
  int hot_x = 0;
  int cursor_row = 0;
  if (cursor_on_row(source_row, &hot_x, &cursor_row)) overlay_cursor_row(row, hot_x, cursor_row);
}

// Each pixel of area becomes a scale x scale block; a shown row is made once
// and copied for the block's other lines, and a source row shown twice (the
// EGA's at 4:3) is copied from the row above. Returns the part of the
// surface drawn.
SDL_Rect scale_into(SDL_Surface* surface, const WindowLayout& layout, const SDL_Rect& area) {
  int scale = layout.scale;
  int x0 = std::max(0, area.x);
  int y0 = std::max(0, area.y);
  int x1 = std::min({area.x + area.w, PICTURE_WIDTH, (surface->w - layout.x) / scale});
  int y1 = std::min({area.y + area.h, PICTURE_HEIGHT, (surface->h - layout.y) / scale});
  if (x1 <= x0 || y1 <= y0) return SDL_Rect{0, 0, 0, 0};
  auto* target = static_cast<uint8_t*>(surface->pixels);
  size_t line_bytes = static_cast<size_t>((x1 - x0) * scale * 4);
  uint32_t colours[PICTURE_WIDTH];
  int previous_source = -1;
  for (int y = y0; y < y1; y++) {
    int source_row = window_source_row(layout, y);
    uint8_t* first_line = target + (layout.y + y * scale) * surface->pitch + (layout.x + x0 * scale) * 4;
    if (source_row == previous_source) {
      std::memcpy(first_line, first_line - surface->pitch, line_bytes);
    } else {
      colour_row(source_row, colours);
      auto* out = reinterpret_cast<uint32_t*>(first_line);
      if (scale == 1) {
        std::memcpy(out, colours + x0, line_bytes);
      } else {
        for (int x = x0; x < x1; x++) {
          for (int copy = 0; copy < scale; copy++) *out++ = colours[x];
        }
      }
    }
    previous_source = source_row;
    for (int copy = 1; copy < scale; copy++) std::memcpy(first_line + copy * surface->pitch, first_line, line_bytes);
  }
  return SDL_Rect{layout.x + x0 * scale, layout.y + y0 * scale, (x1 - x0) * scale, (y1 - y0) * scale};
}

// Another pixel format than 32-bit RGB: the whole picture is made in that
// format and SDL converts while it stretches it.
void blit_whole(SDL_Surface* surface, const WindowLayout& layout) {
  SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, PICTURE_WIDTH, PICTURE_HEIGHT, 32, PICTURE_FORMAT);
  if (picture == nullptr) return;
  for (int row = 0; row < layout.source_rows; row++)
    colour_row(row, reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(picture->pixels) + row * picture->pitch));
  SDL_Rect source{0, 0, PICTURE_WIDTH, layout.source_rows};
  SDL_Rect area{layout.x, layout.y, PICTURE_WIDTH * layout.scale, PICTURE_HEIGHT * layout.scale};
  SDL_BlitScaled(picture, &source, surface, &area);
  SDL_FreeSurface(picture);
}

}  // namespace

SDL_Rect window_band_area(const WindowLayout& layout, int first_band, int end_band) {
  int y0 = 0;
  int y1 = 0;
  shown_rows_of(layout, first_band * VGA_BAND_LINES, end_band * VGA_BAND_LINES, &y0, &y1);
  return SDL_Rect{0, y0, PICTURE_WIDTH, y1 - y0};
}

SDL_Rect window_cursor_area(const WindowLayout& layout) {
  if (!mouse_driver_cursor_shown()) return SDL_Rect{0, 0, 0, 0};
  int x0 = mouse_driver_x();
  int x1 = std::min(PICTURE_WIDTH, x0 + CURSOR_SIZE);
  int y0 = 0;
  int y1 = 0;
  shown_rows_of(layout, mouse_driver_y(), mouse_driver_y() + CURSOR_SIZE, &y0, &y1);
  return SDL_Rect{x0, y0, x1 - x0, y1 - y0};
}

bool window_picture_draws_parts(const SDL_Surface* surface) { return surface->format->format == PICTURE_FORMAT; }

SDL_Rect window_picture_draw(SDL_Surface* surface, const WindowLayout& layout, const SDL_Rect& area) {
  if (!window_picture_draws_parts(surface)) {
    blit_whole(surface, layout);
    return SDL_Rect{0, 0, surface->w, surface->h};
  }
  if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
  SDL_Rect drawn = scale_into(surface, layout, area);
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  return drawn;
}
