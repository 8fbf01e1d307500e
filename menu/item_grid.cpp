// The desktop, the background picture, the grid of item boxes in the four frame
// styles with their selection marks, and the full redraw of the menu screen.
// Owns no state; writes menu_state.item_rects and member_rects.
#include "menu/item_grid.h"

#include <cstdio>
#include <cstring>

#include "hangul/font.h"
#include "screen/graphics.h"
#include "hangul/johab_text.h"
#include "screen/mouse_layer.h"
#include "widgets/widgets.h"
#include "icons/icon_library.h"
#include "menu/command_menu.h"
#include "menu/group_window.h"
#include "appcore/menu_state.h"
#include "appcore/prompts.h"
#include "platform/dos.h"
#include "platform/farheap.h"
#include "platform/graph.h"

namespace {

// The one-line notice at the bottom right of the desktop.
const char* const DESKTOP_NOTICE = "미보  자유 소프트웨어 (GPL)"_johab;

// The title as a terminated string even when the record's field has no NUL.
void title_text(const MenuItem& item, char* out) {
  std::memcpy(out, item.title, sizeof(item.title) - 1);
  out[sizeof(item.title) - 1] = 0;
}

void draw_box_frame(int x1, int y1, int x2, int y2) {
  switch (menu_state.frame_style) {
    case 1:
      bevel_out(x1, y1, x2, y2);
      break;
    case 2:
      shade_box(x1, y1, x2, y2);
      bevel_out(x1, y1, x2, y2);
      break;
    case 3:
      fill_box(x1, y1, x2, y2);
      bevel_out(x1, y1, x2, y2);
      break;
    default:  // 0: icon and title straight on the background
      break;
  }
}

// Double white outline in XOR mode: drawing it again removes it.
void xor_outline(const HitRect& r) {
  set_write_mode(XOR_PUT);
  setcolor(15);
  rectangle(r.x1, r.y1, r.x2, r.y2);
  rectangle(r.x1 + 1, r.y1 + 1, r.x2 - 1, r.y2 - 1);
  set_write_mode(COPY_PUT);
}

void edge_mark(const HitRect& r, int marked) {
  if (marked)
    bevel_in(r.x1, r.y1, r.x2, r.y2);
  else
    bevel_out(r.x1, r.y1, r.x2, r.y2);
}

constexpr unsigned BACK_ROW_BYTES = 4 * 64;  // four planes of 512 pixels
constexpr unsigned BACK_HALF_ROWS = 127;

// Reads one half of the picture into the buffer after its size prefix and
// draws the rows the file held: a picture file cut short shows the desktop
// where its rows are missing.
void draw_half(FILE* file, uint8_t* buffer, int x, int y) {
  size_t got = std::fread(buffer + 4, 1, BACK_HALF_BYTES, file);
  unsigned rows = static_cast<unsigned>(got / BACK_ROW_BYTES);
  if (rows == 0) return;
  // The drawing library's image size prefix: width - 1 = 511, height - 1.
  buffer[0] = 0xFF;
  buffer[1] = 0x01;
  buffer[2] = static_cast<uint8_t>(rows - 1);
  buffer[3] = 0x00;
  putimage(x, y, buffer, COPY_PUT);
}

}  // namespace

int draw_desktop() {
  mouse_hide();
  setfillstyle(SOLID_FILL, 9);
  bar(0, 0, max_x - 1, max_y - 1);
  setcolor(15);
  rectangle(0, 0, max_x - 1, max_y - 18);
  mouse_show();
  return draw_back_picture();
}

int draw_back_picture() {
  if (dos_access(BACK_PICTURE_NAME) != 0) {
    errno = ENOENT;
    return -1;
  }
  FILE* file = dos_fopen(BACK_PICTURE_NAME, "rb");
  if (file == nullptr) return -1;
  uint8_t header[BACK_HEADER_SIZE] = {};
  size_t got = std::fread(header, 1, sizeof(header), file);
  (void)got;
  auto* buffer = static_cast<uint8_t*>(far_alloc(BACK_BUFFER_BYTES));
  if (buffer == nullptr) {
    std::fclose(file);
    errno = ENOMEM;
    return -1;
  }
  int x = max_x / 2 - 256, y = max_y / 2 - 88;
  std::fseek(file, BACK_HEADER_SIZE, SEEK_SET);
  mouse_hide();
  draw_half(file, buffer, x, y);
  draw_half(file, buffer, x, y + BACK_HALF_ROWS);
  text_ink = 15;
  text_paper = 9;
  draw_text(max_x - (static_cast<int>(std::strlen(DESKTOP_NOTICE)) + 1) * 8, max_y - 38, DESKTOP_NOTICE);
  mouse_show();
  far_free(buffer);
  std::fclose(file);
  return 0;
}

int draw_item_grid(int x0, int y0, const MenuItem* records, HitRect* rects, int n, int in_group) {
  int columns = in_group ? GROUP_COLUMNS : TOP_COLUMNS;
  int row_offset = in_group ? 0 : menu_state.grid_offset;
  mouse_hide();
  for (int i = 0; i < n; ++i) {
    int x = x0 + (i % columns) * CELL_W;
    int y = y0 + (i / columns) * CELL_H + row_offset;
    const MenuItem& item = records[i];
    draw_box_frame(x, y, x + BOX_W, y + BOX_H);
    read_icon(static_cast<uint16_t>(item.icon - 1));
    draw_icon(x + 24, y + 4, 0);
    char title[sizeof(item.title)];
    title_text(item, title);
    text_ink = item.is_group ? 14 : 15;
    text_paper = 7;
    draw_text(x + 56 - static_cast<int>(std::strlen(title)) * 4, y + icon_library.height + 6, title);
    set_hit_rect(&rects[i], x, y, x + BOX_W, y + BOX_H);
  }
  mouse_show();
  return 0;
}

void highlight_item(int k, int marked) {
  if (k < 1 || k > menu_file.item_count) return;
  const HitRect& r = menu_state.item_rects[k - 1];
  mouse_hide();
  if (menu_state.frame_style == 0)
    xor_outline(r);
  else
    edge_mark(r, marked);
  mouse_show();
}

void highlight_member(int k, int marked) {
  if (k < 1 || k > menu_state.group_count) return;
  mouse_hide();
  edge_mark(menu_state.member_rects[k - 1], marked);
  mouse_show();
}

void invert_item(int k) {
  if (k < 1 || k > menu_file.item_count) return;
  const HitRect& r = menu_state.item_rects[k - 1];
  mouse_hide();
  invert_box(r.x1, r.y1, r.x2, r.y2);
  mouse_show();
}

void redraw_screen(int in_group) {
  // The window's strips describe a screen about to be painted over; they are
  // given back first, so that the picture's buffer can be had even when far
  // memory is short.
  if (in_group) drop_group_window();
  draw_desktop();
  draw_item_grid(GRID_X, GRID_Y, menu_file.items, menu_state.item_rects, menu_file.item_count, 0);
  if (in_group) {
    // The group's box carries the mark under its window, as when the group
    // was opened: closing the window then shows it marked, and the next
    // arrow key takes the mark away instead of adding a second one.
    highlight_item(menu_state.selected, 1);
    invert_item(menu_state.selected);
    menu_state.group_count = static_cast<int16_t>(open_group_window(menu_state.selected));
  }
  if (menu_state.popup_mode == 0) {
    if (menu_state.bar_open)
      draw_open_bar();
    else
      draw_menu_bar();
  }
  if (in_group)
    highlight_member(menu_state.group_selected, 1);
  else
    highlight_item(menu_state.selected, 1);
  int prompt = PROMPT_RUN;
  if (menu_state.command_mode == CMD_DELETE)
    prompt = PROMPT_DELETE;
  else if (menu_state.command_mode == CMD_CHANGE)
    prompt = PROMPT_CHANGE;
  show_message("%s", PROMPTS[prompt]);
}
