// The command menu: the menu bar (closed and open), the pop-up panel with the
// area under it saved, the selection loop among the eight commands and the
// menu key. Owns command_menu.
#include "menu/command_menu.h"

#include <string>

#include "hangul/font.h"
#include "screen/graphics.h"
#include "hangul/johab_text.h"
#include "screen/keyboard.h"
#include "screen/mouse_layer.h"
#include "widgets/widgets.h"
#include "menu/item_grid.h"
#include "appcore/menu_state.h"
#include "platform/bios.h"
#include "platform/farheap.h"
#include "platform/graph.h"
#include "platform/pc.h"

// Lets the user pick one of the commands by key or mouse, from a bar across the screen or from a
// panel near the pointer. menu_key picks the path by popup_mode: a closed bar is first opened, and
// a later call runs the selection, while the panel is drawn, used and removed within one call.
// Both drawings record their entries in command_menu.entry_rects, so they must run before marking
// or hit testing. The loop then works on entry numbers from 1 and hands the chosen one back as the
// command code, 0 meaning nothing to do.
CommandMenu command_menu;

namespace {

// clang-format off
const char* const BAR_LABELS[MENU_ENTRIES] = {
    " 등 록"_johab,  // 1 register
    " 삭 제"_johab,  // 2 delete
    " 변 경"_johab,  // 3 change
    " 묶 음"_johab,  // 4 group
    " 전 화"_johab,  // 5 phone
    " 이 동"_johab,  // 6 move
    " 종 료"_johab,  // 7 quit
    " 닫 기"_johab,  // 8 close
};
// Must keep the order of BAR_LABELS: an entry's index plus 1 is the code returned, whichever of
// the two menus is shown.
const char* const POPUP_LABELS[MENU_ENTRIES] = {
    " 등     록  "_johab,  // 1 register
    " 삭     제  "_johab,  // 2 delete
    " 변     경  "_johab,  // 3 change
    " 묶     음  "_johab,  // 4 group
    " 전     화  "_johab,  // 5 phone
    " 이     동  "_johab,  // 6 move
    " 종     료  "_johab,  // 7 quit
    " 닫     기  "_johab,  // 8 close
};
// clang-format on
constexpr const char* BAR_TITLE = " 미보 1.5 메뉴 "_johab;
constexpr const char* POPUP_TITLE = " 미보1.5 메뉴 "_johab;
// Counted in bytes because a Johab Hangul character takes two: 4 syllables, 3 characters of "1.5"
// and 4 blanks give 15.
constexpr int BAR_TITLE_BYTES = static_cast<int>(std::char_traits<char>::length(BAR_TITLE));

// Title drawn twice: dark grey, then white one pixel right and down.
void draw_embossed(int x, int y, const char* text) {
  text_ink = shadow_colour;
  text_paper = panel_colour;
  draw_text(x, y, text);
  text_ink = 15;
  draw_text(x + 1, y + 1, text);
}

// The previous entry raised, the current one sunken.
void move_entry_mark() {
  mouse_hide();
  // Raise before sinking: when a click lands on the current entry both calls mark the same one,
  // and it must end up sunken.
  mark_menu_entry(command_menu.previous, MARK_RAISED);
  mark_menu_entry(command_menu.current, MARK_SUNKEN);
  mouse_show();
  command_menu.previous = command_menu.current;
}

void toggle_sound() { toggle_click_sound(); }

// One keystroke in the selection: the chosen code, 0 for ESC, -1 to go on.
int menu_selection_key(uint16_t key) {
  switch (key) {
    case KEY_F8:
      toggle_sound();
      return -1;
    case KEY_ENTER:
      return command_menu.current;
    case KEY_ESC:
      return 0;
    case KEY_UP:
    case KEY_LEFT:
      // Wraps around, so going up from entry 1 lands on the last entry; KEY_DOWN mirrors this.
      command_menu.current = command_menu.current == 1 ? MENU_ENTRIES : command_menu.current - 1;
      move_entry_mark();
      return -1;
    case KEY_DOWN:
    case KEY_RIGHT:
      command_menu.current = command_menu.current == MENU_ENTRIES ? 1 : command_menu.current + 1;
      move_entry_mark();
      return -1;
    default:
      return -1;
  }
}

// A left press on an entry chooses it when the release falls on it too.
int menu_selection_left_press() {
  int h = hit_test(command_menu.entry_rects, mouse_event.x, mouse_event.y, MENU_ENTRIES);
  // hit_test counts from 1, so 0 is a press beside the entries and the selection goes on.
  if (h == 0) return -1;
  selection_click();
  command_menu.current = static_cast<int16_t>(h);
  move_entry_mark();
  if (!wait_mouse_condition(MOUSE_LEFT_RELEASED)) return -1;
  // A release elsewhere cancels the choice but leaves the mark on the pressed entry.
  if (hit_test(command_menu.entry_rects, mouse_event.x, mouse_event.y, MENU_ENTRIES) == h) return h;
  return -1;
}

}  // namespace

void draw_menu_bar() {
  mouse_hide();
  fill_box(BAR_X1, BAR_Y1, BAR_X2, BAR_Y2);
  bevel_out(BAR_X1, BAR_Y1, BAR_X2, BAR_Y2);
  bevel_out(BAR_X1 + 1, BAR_Y1 + 1, BAR_X2 - 1, BAR_Y2 - 1);
  // Half the title's width at 8 pixels a byte is 4 per byte: 15 bytes put the start 60 pixels left
  // of the bar's middle.
  int x = BAR_X1 + (BAR_X2 - BAR_X1) / 2 - BAR_TITLE_BYTES * 4;
  draw_embossed(x, 18, BAR_TITLE);
  mouse_show();
}

void draw_open_bar() {
  draw_menu_bar();
  mouse_hide();
  for (int i = 0; i < MENU_ENTRIES; ++i) {
    // Entries are 72 pixels apart and their rectangles end at x + 71, so neighbours never share a
    // column: 16 to 87, then 88 to 159.
    int x = 16 + 72 * i;
    draw_button_w(x, 12, BAR_LABELS[i], 7);
    set_hit_rect(&command_menu.entry_rects[i], x, 12, x + 71, 43);
  }
  setcolor(0);
  rectangle(BAR_X1 + 1, BAR_Y1 + 1, BAR_X2 - 1, BAR_Y2 - 1);
  rectangle(BAR_X1, BAR_Y1, BAR_X2, BAR_Y2);
  mouse_show();
}

bool in_menu_bar(int x, int y) { return BAR_X1 < x && x < BAR_X2 && BAR_Y1 < y && y < BAR_Y2; }

void mark_menu_entry(int k, int style) {
  // Entry numbers count from 1; anything outside the range is ignored, which keeps the index below
  // inside the array.
  if (k < 1 || k > MENU_ENTRIES) return;
  const HitRect& r = command_menu.entry_rects[k - 1];
  if (style == MARK_RAISED)
    bevel_out(r.x1, r.y1, r.x2, r.y2);
  else if (style == MARK_SUNKEN)
    bevel_in(r.x1, r.y1, r.x2, r.y2);
  else
    frame_box(r.x1, r.y1, r.x2, r.y2);
}

// Centres the panel on the pointer, then pulls it back on screen. The right and bottom checks come
// last and so win over the left and top ones. With max_x 639, a panel that would cross the right
// edge starts at 493.
void popup_position(int px, int py, int* x, int* y) {
  *x = px - POPUP_W / 2;
  *y = py - POPUP_H / 2;
  if (*x < 0) *x = 10;
  if (*y < 0) *y = 10;
  if (*x + POPUP_W > max_x) *x = max_x - 146;
  if (*y + POPUP_H > max_y - 18) *y = max_y - 336;
}

void draw_popup_menu() {
  int x = 0, y = 0;
  if (mouse_present)
    popup_position(mouse_x(), mouse_y(), &x, &y);
  else {
    x = max_x / 2 + max_x / 4 - POPUP_W / 2;
    y = max_y / 2 - POPUP_H / 2;
  }
  mouse_hide();
  command_menu.popup_saved = false;
  unsigned size = imagesize(x, y, x + POPUP_W, y + POPUP_H);
  // imagesize gives 0xFFFF for an area too large to save. Then, or when memory is short, the panel
  // is still drawn, but popup_saved stays false.
  if (size != 0xFFFF) command_menu.saved_image = far_alloc(size);
  if (size != 0xFFFF && command_menu.saved_image != nullptr) {
    getimage(x, y, x + POPUP_W, y + POPUP_H, command_menu.saved_image);
    command_menu.saved_x = static_cast<int16_t>(x);
    command_menu.saved_y = static_cast<int16_t>(y);
    command_menu.popup_saved = true;
  }
  fill_box(x, y, x + POPUP_W, y + POPUP_H);
  bevel_out(x, y, x + POPUP_W, y + POPUP_H);
  // Yellow title strip with a red edge along its top and left.
  setfillstyle(SOLID_FILL, 14);
  bar(x + 4, y + 4, x + 131, y + 12);
  setcolor(4);
  line(x + 4, y + 4, x + 131, y + 4);
  line(x + 4, y + 4, x + 4, y + 12);
  draw_embossed(x + 8, y + 16, POPUP_TITLE);
  setcolor(shadow_colour);
  line(x + 2, y + 36, x + 135, y + 36);
  setcolor(light_colour);
  line(x + 2, y + 37, x + 135, y + 37);
  for (int i = 0; i < MENU_ENTRIES; ++i) {
    int ey = y + 44 + 32 * i;
    draw_button(x + 12, ey, POPUP_LABELS[i]);
    set_hit_rect(&command_menu.entry_rects[i], x + 12, ey, x + 124, ey + 31);
  }
  mouse_show();
}

void close_popup_menu() {
  // Without a saved area the whole screen is redrawn; otherwise the image goes back and its memory
  // is released here.
  if (!command_menu.popup_saved) {
    redraw_screen(menu_state.group_open);
    return;
  }
  mouse_hide();
  putimage(command_menu.saved_x, command_menu.saved_y, command_menu.saved_image, COPY_PUT);
  mouse_show();
  far_free(command_menu.saved_image);
  command_menu.saved_image = nullptr;
  command_menu.popup_saved = false;
}

int run_command_menu() {
  if (menu_state.popup_mode == 1)
    draw_popup_menu();
  else if (menu_state.bar_open == 0)
    return 0;
  command_menu.current = command_menu.previous = 1;
  mouse_hide();
  mark_menu_entry(1, MARK_SUNKEN);
  mouse_show();
  int result = -1;
  while (result < 0 && !pc_end_requested()) {
    uint16_t waiting = 0;
    // Peeking first lets the loop look at the mouse while no key is waiting.
    if (bios_key_peek(&waiting)) {
      result = menu_selection_key(read_key());
    } else if (mouse_event.condition == MOUSE_LEFT_PRESSED) {
      result = menu_selection_left_press();
    } else if (mouse_event.condition == MOUSE_RIGHT_PRESSED) {
      wait_mouse_condition(MOUSE_RIGHT_RELEASED);
      result = 0;
    }
  }
  // An end request leaves the loop with -1, which callers get as 0, like ESC.
  if (result < 0) result = 0;
  if (menu_state.popup_mode == 1) close_popup_menu();
  reset_widget_colours();
  return result;
}

int menu_key() {
  // An open bar is drawn afresh when the last choice was a command above 1; the selection then
  // starts in the same call.
  if (menu_state.popup_mode == 0 && (menu_state.bar_open == 0 || menu_state.command_mode > 1)) {
    draw_open_bar();
    if (menu_state.bar_open == 0) {
      menu_state.bar_open = 1;
      return 0;
    }
  }
  int r = run_command_menu();
  if (r == CMD_CLOSE) {
    if (menu_state.popup_mode == 0) {
      draw_menu_bar();
      menu_state.bar_open = 0;
    }
    r = 0;
  }
  menu_state.command_mode = static_cast<int16_t>(r != 0 ? r : 1);
  return r;
}
