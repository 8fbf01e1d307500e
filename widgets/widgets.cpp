// Panels, edges, outlines, buttons, the checkerboard shading, the message line
// and the one-bit to planar converter, drawn with the drawing library, the
// text routines and (the shading) display memory through the Graphics
// Controller. Owns the widget colours.
#include "widgets/widgets.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "screen/display_write.h"
#include "hangul/font.h"
#include "screen/graphics.h"
#include "screen/mouse_layer.h"
#include "platform/graph.h"

uint16_t light_colour = 0;
uint16_t panel_colour = 0;
uint16_t shadow_colour = 0;

namespace {

constexpr int MESSAGE_BYTES = 82;  // 81 bytes of text and the terminating zero
constexpr uint8_t SHADE_PATTERN[8] = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};
constexpr uint16_t SHADE_COLOUR = 7;

void draw_message_line(const char* text) {
  mouse_hide();
  setfillstyle(SOLID_FILL, 0);
  bar(0, max_y - 17, max_x, max_y);
  text_ink = 15;
  text_paper = 0;
  draw_text(8, int16_t(max_y - 16), text);
  mouse_show();
}

// Cuts a text that was cut to the buffer back to whole characters, so that
// the half of a two-byte character does not show as a stray syllable.
void end_on_character(char* text) {
  size_t i = 0;
  while (text[i] != 0) {
    if (static_cast<uint8_t>(text[i]) >= 0x80) {
      if (text[i + 1] == 0) {
        text[i] = 0;
        return;
      }
      i += 2;
    } else {
      ++i;
    }
  }
}

// Top and left edge in one colour, then right and bottom in the other.
void edges(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint16_t top_left, uint16_t bottom_right) {
  setcolor(top_left);
  line(x1, y1, x2, y1);
  line(x1, y1, x1, y2);
  setcolor(bottom_right);
  line(x2, y2, x2, y1);
  line(x2, y2, x1, y2);
}

void button_box(int16_t x, int16_t y, int16_t x2, int16_t y2, const char* label) {
  fill_box(x, y, x2, y2);
  bevel_out(x, y, x2, y2);
  text_ink = 0;
  text_paper = 7;
  draw_text(int16_t(x + 8), int16_t(y + 8), label);
}

}  // namespace

void reset_widget_colours() {
  light_colour = 15;
  panel_colour = 7;
  shadow_colour = 8;
}

void fill_box(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  setfillstyle(SOLID_FILL, panel_colour);
  bar(x1, y1, x2, y2);
}

void bevel_out(int16_t x1, int16_t y1, int16_t x2, int16_t y2) { edges(x1, y1, x2, y2, light_colour, shadow_colour); }

void bevel_in(int16_t x1, int16_t y1, int16_t x2, int16_t y2) { edges(x1, y1, x2, y2, shadow_colour, light_colour); }

void frame_box(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  setcolor(15);
  set_write_mode(COPY_PUT);
  rectangle(x1, y1, x2, y2);
}

int draw_button(int16_t x, int16_t y, const char* label) {
  int n = int(std::strlen(label));
  button_box(x, y, int16_t(x + 8 * n + 16), int16_t(y + 32), label);
  return n;
}

int draw_button_w(int16_t x, int16_t y, const char* label, int width) {
  button_box(x, y, int16_t(x + 8 * width + 15), int16_t(y + 31), label);
  return int(std::strlen(label));
}

void shade_box(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  int left = x1 < x2 ? x1 : x2, right = x1 < x2 ? x2 : x1;
  int top = y1 < y2 ? y1 : y2, bottom = y1 < y2 ? y2 : y1;
  if (left > max_x - 1 || top > max_y - 1) return;
  if (right > max_x - 1) right = max_x - 1;
  if (bottom > max_y - 1) bottom = max_y - 1;
  // Off the top or left edge the writes would land on other rows: cut there too.
  int first_row = top < 0 ? 0 : top;
  if (left < 0) left = 0;
  if (right < 0 || bottom < 0) return;
  display_write_begin(SHADE_COLOUR);
  for (int column = left >> 3; column <= right >> 3; ++column) {
    uint8_t columns = 0xFF;
    if (column == left >> 3) columns &= uint8_t(0xFF >> (left & 7));
    if (column == right >> 3) columns &= uint8_t(0xFF << (7 - (right & 7)));
    for (int y = first_row; y <= bottom; ++y)
      display_write_masked(display_offset(column * 8, y), uint8_t(SHADE_PATTERN[(y - top) & 7] & columns));
  }
  display_write_end();
}

void show_message(const char* text) {
  char line[MESSAGE_BYTES];
  std::snprintf(line, sizeof line, "%s", text);
  end_on_character(line);
  draw_message_line(line);
}

void show_message_formatted(const char* format, ...) {
  char line[MESSAGE_BYTES];
  va_list args;
  va_start(args, format);
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  end_on_character(line);
  draw_message_line(line);
}

void mono_to_planes(const uint8_t* src, uint8_t* dst, int width, int height, uint16_t colour) {
  int b = (width - 1) / 8 + 1;
  std::memset(dst, 0, size_t(4 * b * height));
  for (int r = 0; r < height; ++r)
    for (int block = 0; block < 4; ++block)
      if (colour & (8 >> block)) std::memcpy(dst + 4 * b * r + block * b, src + b * r, size_t(b));
}
