// The dialer window: the phone book ten entries a page with fourteen index
// tabs, five buttons and two page arrows, worked by keys and mouse in its own
// polling loop; dialling in two steps, registering and modifying entries.
// Owns `dialer_view` and `dialer_layout`.
#include "dialer/dialer.h"

#include <string>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "hangul/font.h"
#include "screen/graphics.h"
#include "hangul/johab_text.h"
#include "screen/keyboard.h"
#include "hangul/line_editor.h"
#include "widgets/widgets.h"
#include "appcore/menu_state.h"
#include "screen/mouse_layer.h"
#include "appcore/prompts.h"
#include "appcore/write_failure.h"
#include "dialer/dial_number.h"
#include "dialer/dial_request.h"
#include "dialer/modem_call.h"
#include "platform/bios.h"
#include "platform/graph.h"
#include "platform/pc.h"

DialerView dialer_view;
DialerLayout dialer_layout;

namespace {

constexpr uint16_t GREY = 7;
constexpr uint16_t BLACK = 0;

// clang-format off
const char* const BUTTON_LABELS[DIALER_BUTTONS] = {
    "걸기"_johab,  // 1 sort, first page
    "등록"_johab,  // 2 register
    "수정"_johab,  // 3 modify mode
    "포트"_johab,  // 4 next port
    "끊기"_johab,  // 5 hang up
    "재"_johab,    // 6 redial
};

const char* const PORT_NAMES[4] = {
    "COM1",  // port index 0
    "COM2",  // 1
    "COM3",  // 2
    "COM4",  // 3
};

// 16 x 16 one-bit pictures, two bytes a row, bit 7 leftmost: a 0 bit comes out
// black, a 1 bit leaves the light grey under it.
const uint8_t UP_ARROW[32] = {
    0xfe, 0x7f, 0xfe, 0x7f, 0xfc, 0x3f, 0xfc, 0x3f, 0xf8, 0x1f, 0xf8, 0x1f, 0xf0, 0x0f, 0xf0, 0x0f,  // tip
    0xe0, 0x07, 0xe0, 0x07, 0xfc, 0x3f, 0xfc, 0x3f, 0xfc, 0x3f, 0xfc, 0x3f, 0xfc, 0x3f, 0xfc, 0x3f,  // shaft
};
const uint8_t DOWN_ARROW[32] = {
    0xfc, 0x3f, 0xfc, 0x3f, 0xfc, 0x3f, 0xfc, 0x3f, 0xfc, 0x3f, 0xfc, 0x3f, 0xe0, 0x07, 0xe0, 0x07,  // shaft
    0xf0, 0x0f, 0xf0, 0x0f, 0xf8, 0x1f, 0xf8, 0x1f, 0xfc, 0x3f, 0xfc, 0x3f, 0xfe, 0x7f, 0xfe, 0x7f,  // tip
};
const uint8_t MARK_RESTING[32] = {
    0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xe0, 0x07, 0x80, 0x01, 0x00, 0x00, 0x13, 0xc8, 0x10, 0x08,  // handset on the cradle
    0xf0, 0x0f, 0xe1, 0x87, 0xe3, 0xc7, 0xc6, 0x63, 0x86, 0x61, 0x03, 0xc0, 0x01, 0x80, 0x00, 0x00,  // telephone body
};
const uint8_t MARK_LIFTED[32] = {
    0xe1, 0xff, 0x80, 0x7f, 0x04, 0x1f, 0x0f, 0x07, 0x9f, 0xc1, 0xff, 0xf0, 0xf3, 0xc8, 0xf0, 0x00,  // handset lifted
    0xf0, 0x00, 0xe1, 0x81, 0xe3, 0xc7, 0xc6, 0x63, 0x86, 0x61, 0x03, 0xc0, 0x01, 0x80, 0x00, 0x00,  // telephone body
};
// clang-format on

// Shown instead of the register editor when the book cannot address another entry.
const char* const BOOK_FULL_MESSAGE = "전화번호부가 가득 찼습니다. 더 등록할 수 없습니다."_johab;
// Asked after a number that is not in the book was dialed.
const char* const ADD_NUMBER_LINES[1] = {"이 번호를 전화번호부에 등록하시겠습니까? (Y/N)"_johab};

enum class Look {
  raised,   // the normal look
  sunken,   // the selection of the area with the focus
  outline,  // the selection of an area without the focus
};

DialerView& view = dialer_view;
DialerLayout& layout = dialer_layout;

// ---- drawing ----

void draw_look(const HitRect& box, Look look) {
  switch (look) {
    case Look::raised:
      bevel_out(box.x1, box.y1, box.x2, box.y2);
      break;
    case Look::sunken:
      bevel_in(box.x1, box.y1, box.x2, box.y2);
      break;
    case Look::outline:
      frame_box(box.x1, box.y1, box.x2, box.y2);
      break;
  }
}

// Every text of the dialer is black on light grey; show_message leaves other colours.
void draw_label(int x, int y, const char* text) {
  text_ink = BLACK;
  text_paper = GREY;
  draw_text(int16_t(x), int16_t(y), text);
}

void clear_grey(int x1, int y1, int x2, int y2) {
  setfillstyle(SOLID_FILL, GREY);
  bar(x1, y1, x2, y2);
}

// A one-bit picture in colour 15 put with AND: black where its bits are 0.
void draw_picture(int x, int y, const uint8_t* bits) {
  uint8_t image[4 + 4 * 2 * 16] = {15, 0, 15, 0};  // width - 1, height - 1
  mono_to_planes(bits, image + 4, 16, 16, 15);
  putimage(x, y, image, AND_PUT);
}

void draw_port_name() {
  int cx = layout.cx, cy = layout.cy;
  fill_box(int16_t(cx - 107), int16_t(cy + 88), int16_t(cx - 75), int16_t(cy + 104));
  draw_label(cx - 107, cy + 88, PORT_NAMES[phone_book.header.port]);
}

void draw_page_number() {
  int cx = layout.cx, cy = layout.cy;
  char number[8];
  snprintf(number, sizeof number, "%-3d", view.top / 10 + 1);
  fill_box(int16_t(cx + 19), int16_t(cy + 88), int16_t(cx + 51), int16_t(cy + 104));
  draw_label(cx + 19, cy + 88, number);
}

// The dial mark's square in row r: 16 x 16 at (x2 - 32, y2 - 18).
void draw_mark(int r, const uint8_t* picture) {
  const HitRect& box = layout.rows[r - 1];
  int x = box.x2 - 32, y = box.y2 - 18;
  mouse_hide();
  clear_grey(x, y, x + 15, y + 15);
  if (picture != nullptr) draw_picture(x, y, picture);
  mouse_show();
}

// The page of the top index, from the file: texts of the rows that hold an
// entry, every row raised, no selection shown.
void draw_list() {
  int cx = layout.cx, cy = layout.cy;
  mouse_hide();
  fill_box(int16_t(cx - 184), int16_t(cy - 118), int16_t(cx + 160), int16_t(cy + 82));
  phone_book_load_page(view.top);
  for (int i = 0; i < DIALER_ROWS; i++) {
    const HitRect& box = layout.rows[i];
    if (view.top + i < phone_book.header.count) {
      draw_label(box.x1 + 4, box.y1 + 2, phone_book.page[i].name);
      draw_label(box.x1 + 168, box.y1 + 2, phone_book.page[i].number);
    }
    draw_look(box, Look::raised);
  }
  draw_page_number();
  mouse_show();
}

void set_layout() {
  int cx = max_x / 2, cy = max_y / 2;
  layout.cx = int16_t(cx);
  layout.cy = int16_t(cy);
  for (int i = 0; i < DIALER_ROWS; i++)
    set_hit_rect(&layout.rows[i], int16_t(cx - 184), int16_t(cy - 118 + 20 * i), int16_t(cx + 160),
                 int16_t(cy - 99 + 20 * i));
  for (int s = 0; s < PHONE_TAB_COUNT; s++)
    set_hit_rect(&layout.tabs[s], int16_t(cx + 168 + 2 * s), int16_t(cy - 138 + 20 * s), int16_t(cx + 187 + 2 * s),
                 int16_t(cy - 119 + 20 * s));
  for (int j = 0; j < DIALER_BUTTONS; j++) {
    // The redial button, one syllable wide, fits between 끊기 and the arrows.
    int x = j == BUTTON_REDIAL - 1 ? cx + 95 : cx - 180 + 55 * j, y = cy + 106;
    int width = 8 * int(strlen(BUTTON_LABELS[j])) + 16;  // as draw_button sizes it
    set_hit_rect(&layout.buttons[j], int16_t(x), int16_t(y), int16_t(x + (width < 48 ? width - 1 : 47)),
                 int16_t(y + 31));
    set_hit_rect(&layout.button_faces[j], int16_t(x), int16_t(y), int16_t(x + width), int16_t(y + 32));
  }
  set_hit_rect(&layout.arrows[0], int16_t(cx + 134), int16_t(cy + 97), int16_t(cx + 151), int16_t(cy + 114));
  set_hit_rect(&layout.arrows[1], int16_t(cx + 134), int16_t(cy + 121), int16_t(cx + 151), int16_t(cy + 138));
}

// Window, title, page edges, tabs, port, page, buttons, arrows; then the list.
void draw_window() {
  int cx = layout.cx, cy = layout.cy;
  mouse_hide();
  fill_box(int16_t(cx - 192), int16_t(cy - 146), int16_t(cx + 192), int16_t(cy + 146));
  setcolor(BLACK);
  rectangle(cx - 192, cy - 146, cx + 192, cy + 146);
  draw_label(cx - 32, cy - 142, "전화 걸기"_johab);
  setcolor(BLACK);
  for (int k = 0; k <= 12; k++) line(cx + 168 + 2 * k, cy - 146, cx + 168 + 2 * k, cy + 146);
  for (int s = 0; s < PHONE_TAB_COUNT; s++) {
    const HitRect& tab = layout.tabs[s];
    fill_box(tab.x1, tab.y1, tab.x2, tab.y2);
    draw_look(tab, Look::raised);
    draw_label(tab.x1 + 2, tab.y1 + 2, PHONE_TAB_LABELS[s]);
  }
  draw_label(cx - 180, cy + 88, "통신포트:"_johab);
  draw_port_name();
  draw_label(cx - 7, cy + 88, "쪽:"_johab);
  draw_page_number();
  for (int j = 0; j < DIALER_BUTTONS; j++) draw_button(layout.buttons[j].x1, layout.buttons[j].y1, BUTTON_LABELS[j]);
  for (int a = 0; a < 2; a++) {
    draw_picture(layout.arrows[a].x1 + 1, layout.arrows[a].y1 + 1, a == 0 ? UP_ARROW : DOWN_ARROW);
    draw_look(layout.arrows[a], Look::raised);
  }
  mouse_show();
  draw_list();
}

// ---- selections and focus ----

struct Area {
  int16_t* selected;
  int16_t* previous;
  const HitRect* faces;  // the drawn items, for their looks
  const HitRect* hits;   // what a click hits
  int count;
};

Area area_of(uint8_t focus) {
  switch (focus) {
    case FOCUS_TABS:
      return {&view.tab, &view.prev_tab, layout.tabs, layout.tabs, PHONE_TAB_COUNT};
    case FOCUS_BUTTONS:
      return {&view.button, &view.prev_button, layout.button_faces, layout.buttons, DIALER_BUTTONS};
    default:
      return {&view.row, &view.prev_row, layout.rows, layout.rows, DIALER_ROWS};
  }
}

void draw_selection(uint8_t focus, Look look) {
  Area area = area_of(focus);
  mouse_hide();
  draw_look(area.faces[*area.selected - 1], look);
  mouse_show();
}

// The previous item raised, the new one sunken, previous := new.
void move_selection(uint8_t focus, int selected) {
  Area area = area_of(focus);
  *area.selected = int16_t(selected);
  mouse_hide();
  draw_look(area.faces[*area.previous - 1], Look::raised);
  draw_look(area.faces[selected - 1], Look::sunken);
  mouse_show();
  *area.previous = int16_t(selected);
}

void set_focus(uint8_t focus) {
  if (focus == view.focus) return;
  draw_selection(view.focus, Look::outline);
  draw_selection(focus, Look::sunken);
  view.focus = focus;
}

// ---- paging ----

void page(uint16_t key) {
  int count = phone_book.header.count;
  int top = view.top;
  switch (key) {
    case KEY_HOME:
      if (top == 0) return;
      top = 0;
      break;
    case KEY_PGUP:
      top = top - 10 > 0 ? top - 10 : 0;
      break;
    case KEY_PGDN:
      if (top + 10 >= count) return;
      top += 10;
      break;
    case KEY_END:
      if (count < 10) return;
      top = count - 10;
      break;
    default:
      return;
  }
  view.top = int16_t(top);
  draw_list();
}

// ---- entries ----

// The row's texts as the editor left them (name at x1 + 4, number at x1 + 164), sunken.
void redraw_edited_row(int r, const char* name, const char* number) {
  const HitRect& box = layout.rows[r - 1];
  mouse_hide();
  fill_box(box.x1, box.y1, box.x2, box.y2);
  draw_label(box.x1 + 4, box.y1 + 2, name);
  draw_label(box.x1 + 164, box.y1 + 2, number);
  draw_look(box, Look::sunken);
  mouse_show();
}

bool edit_cancelled(int key) { return key == EDIT_CANCEL || key == KEY_TAB || key == KEY_F10; }

// Edits the entry of row r in place: the name, then the number. Accepted, it
// is stored (a new one appended when registering) and the book sorted.
void edit_entry(int r) {
  const HitRect& box = layout.rows[r - 1];
  PhoneEntry& slot = phone_book.page[r - 1];
  char name[PHONE_TEXT_BYTES] = {};
  char number[PHONE_TEXT_BYTES] = {};
  strncpy(name, slot.name, PHONE_TEXT_MAX);
  strncpy(number, slot.number, PHONE_TEXT_MAX);

  mouse_hide();
  clear_grey(box.x1, box.y1, box.x1 + 160, box.y2);
  text_ink = BLACK;
  text_paper = GREY;
  text_x = int16_t(box.x1 + 4);
  text_y = int16_t(box.y1 + 2);
  mouse_show();
  bool cancelled = edit_cancelled(edit_line(name, PHONE_TEXT_MAX));
  if (!cancelled) {
    mouse_hide();
    fill_box(box.x1, box.y1, int16_t(box.x1 + 160), box.y2);
    draw_label(box.x1 + 4, box.y1 + 2, name);
    clear_grey(box.x1 + 160, box.y1, box.x2, box.y2);
    text_ink = BLACK;
    text_paper = GREY;
    text_x = int16_t(box.x1 + 164);
    text_y = int16_t(box.y1 + 2);
    mouse_show();
    cancelled = edit_cancelled(edit_line_plain(number, PHONE_TEXT_MAX, FILTER_ANY));
  }
  if (!cancelled) {
    PhoneEntry entry = {};
    memcpy(entry.name, name, sizeof entry.name);
    memcpy(entry.number, number, sizeof entry.number);
    entry.name[PHONE_TEXT_MAX] = entry.number[PHONE_TEXT_MAX] = '\0';
    int stored = phone_book_store_sorted(view.top + r - 1, &entry);
    if (stored < 0 && phone_book.write_error != 0) {
      // Not written: the book on the screen is the one on disk.
      report_write_failure(PHONE_BOOK_FILE_NAME, phone_book.write_error);
      draw_list();
      flush_keys();
      return;
    }
    slot = entry;
    if (stored == 0) {
      view.row = view.prev_row = 1;
      view.top = int16_t(phone_book.header.count / 10 * 10);
      draw_list();
      flush_keys();
      return;
    }
    // No memory for the sort: the entry stays stored where it was written.
  }
  redraw_edited_row(r, slot.name, slot.number);
  flush_keys();
}

// A new entry in the first free row; number, when given, stands in its number field.
void register_entry(const char* number = "") {
  int count = phone_book.header.count;
  if (count >= PHONE_MAX_ENTRIES) {
    show_message(BOOK_FULL_MESSAGE);
    return;
  }
  show_message(PROMPTS[PROMPT_PHONE_REGISTER]);
  view.top = int16_t(count / 10 * 10);
  draw_list();
  int r = count - view.top + 1;
  strncpy(phone_book.page[r - 1].number, number, PHONE_TEXT_MAX);
  edit_entry(r);
}

// ---- activation ----

// Two activations of the same row dial it; the mark shows how far it got.
void dial_row(int r) {
  if (phone_book.page[r - 1].number[0] == '\0') return;
  if (r == view.marked_row) {
    view.mark_count++;
    draw_mark(r, view.mark_count == 1 ? MARK_RESTING : MARK_LIFTED);
    if (view.mark_count == 2) {
      modem_dial(r);
      view.mark_count = 0;
      draw_mark(r, nullptr);
    }
    return;
  }
  if (view.mark_count != 0) draw_mark(view.marked_row, nullptr);
  view.mark_count = 1;
  draw_mark(r, MARK_RESTING);
  view.marked_row = int16_t(r);
}

void activate_row(int r) {
  if (view.button == BUTTON_MODIFY) {
    if (view.top + r - 1 < phone_book.header.count) edit_entry(r);
    return;
  }
  dial_row(r);
}

// A tab shows its first entry in row 1. With no entry under it, the list
// shows the empty page after the book's last entry.
void activate_tab(int t) {
  int found = phone_book_find_initial(t);
  if (found == -1) return;
  view.top = int16_t(found == PHONE_NO_MATCH ? phone_book.header.count : found);
  view.row = view.prev_row = 1;
  draw_list();
}

void activate_button(int b) {
  switch (b) {
    case BUTTON_DIAL:
      if (phone_book_sort() != 0) {
        if (phone_book.write_error != 0) report_write_failure(PHONE_BOOK_FILE_NAME, phone_book.write_error);
        return;
      }
      view.row = view.prev_row = 1;
      view.top = 0;
      draw_list();
      break;
    case BUTTON_REGISTER:
      register_entry();
      break;
    case BUTTON_MODIFY:
      show_message(PROMPTS[PROMPT_PHONE_MODIFY]);
      set_focus(FOCUS_LIST);
      break;
    case BUTTON_PORT:
      phone_book.header.port = uint8_t((phone_book.header.port + 1) & 3);
      mouse_hide();
      draw_port_name();
      mouse_show();
      break;
    case BUTTON_HANG_UP:
      modem_hang_up();
      break;
    case BUTTON_REDIAL:
      modem_redial();
      break;
  }
}

// Activates item of the area, then back to dialling unless 등록 or 수정 holds the buttons.
void activate(uint8_t focus, int item) {
  switch (focus) {
    case FOCUS_LIST:
      activate_row(item);
      break;
    case FOCUS_TABS:
      activate_tab(item);
      break;
    case FOCUS_BUTTONS:
      activate_button(item);
      break;
  }
  if (view.focus != FOCUS_LIST && view.button != BUTTON_REGISTER && view.button != BUTTON_MODIFY) {
    show_message(PROMPTS[PROMPT_PHONE_CALL]);
    set_focus(FOCUS_LIST);
  }
}

// ---- keys and mouse ----

int clamp_step(int value, int step, int low, int high) {
  value += step;
  return value < low ? low : (value > high ? high : value);
}

void handle_key(uint16_t key) {
  uint8_t focus = view.focus;
  switch (key) {
    case KEY_TAB:
    case KEY_F10:
      set_focus(focus == FOCUS_LIST ? FOCUS_TABS : (focus == FOCUS_TABS ? FOCUS_BUTTONS : FOCUS_LIST));
      break;
    case KEY_F8:
      toggle_click_sound();
      break;
    case KEY_F3:
      modem_redial();
      break;
    case KEY_UP:
    case KEY_DOWN: {
      int step = key == KEY_UP ? -1 : 1;
      if (focus == FOCUS_LIST) move_selection(focus, clamp_step(view.row, step, 1, DIALER_ROWS));
      if (focus == FOCUS_TABS) move_selection(focus, clamp_step(view.tab, step, 1, PHONE_TAB_COUNT));
      break;
    }
    case KEY_LEFT:
      if (focus == FOCUS_TABS) move_selection(focus, view.tab > 7 ? view.tab - 7 : view.tab);
      if (focus == FOCUS_BUTTONS) move_selection(focus, clamp_step(view.button, -1, 1, DIALER_BUTTONS));
      break;
    case KEY_RIGHT:
      if (focus == FOCUS_TABS) move_selection(focus, view.tab < 8 ? view.tab + 7 : view.tab);
      if (focus == FOCUS_BUTTONS) move_selection(focus, clamp_step(view.button, 1, 1, DIALER_BUTTONS));
      break;
    case KEY_HOME:
    case KEY_PGUP:
    case KEY_PGDN:
    case KEY_END:
      page(key);
      break;
    case KEY_ENTER:
      flush_keys();
      activate(focus, *area_of(focus).selected);
      break;
    case KEY_ESC:
      view.closing = 1;
      break;
    default:
      break;
  }
}

void click_if_enabled() { selection_click(); }

// A press on an arrow sinks it and raises the other; the release over an arrow
// pages. A press whose release never comes (the program is asked to end) is no click.
void press_arrow(int arrow) {
  click_if_enabled();
  mouse_hide();
  draw_look(layout.arrows[arrow - 1], Look::sunken);
  draw_look(layout.arrows[2 - arrow], Look::raised);
  mouse_show();
  if (!wait_mouse_condition(MOUSE_LEFT_RELEASED)) return;
  int released = hit_test(layout.arrows, mouse_event.x, mouse_event.y, 2);
  if (released == 1) page(KEY_PGUP);
  if (released == 2) page(KEY_PGDN);
}

// A press selects at once; the release on the same item focuses its area and
// activates it. Without a release (the program is asked to end) nothing is
// activated: closing the window with the button held on a marked row dials nothing.
void press_item(uint8_t focus, int item) {
  click_if_enabled();
  move_selection(focus, item);
  if (!wait_mouse_condition(MOUSE_LEFT_RELEASED)) return;
  Area area = area_of(focus);
  if (hit_test(area.hits, mouse_event.x, mouse_event.y, area.count) != item) return;
  set_focus(focus);
  activate(focus, item);
}

void handle_mouse() {
  if (mouse_event.condition == MOUSE_RIGHT_PRESSED) {
    wait_mouse_condition(MOUSE_RIGHT_RELEASED);
    view.closing = 1;
    return;
  }
  if (mouse_event.condition != MOUSE_LEFT_PRESSED) return;
  int16_t x = mouse_event.x, y = mouse_event.y;
  int arrow = hit_test(layout.arrows, x, y, 2);
  if (arrow != 0) {
    press_arrow(arrow);
    return;
  }
  for (uint8_t focus : {FOCUS_LIST, FOCUS_TABS, FOCUS_BUTTONS}) {
    Area area = area_of(focus);
    int item = hit_test(area.hits, x, y, area.count);
    if (item != 0) {
      press_item(focus, item);
      return;
    }
  }
}

void reset_view() {
  view = DialerView{};
  view.row = view.prev_row = 1;
  view.tab = view.prev_tab = 1;
  view.button = view.prev_button = 1;
  view.focus = FOCUS_LIST;
  view.marked_row = 1;
}

}  // namespace

void modem_dial(int row) {
  if (row < 1 || row > PHONE_PAGE_ENTRIES) return;
  const PhoneEntry& entry = phone_book.page[row - 1];
  char name[PHONE_TEXT_BYTES] = {}, number[PHONE_TEXT_BYTES] = {};
  // Read no further than the fields, whatever a damaged book holds.
  memcpy(name, entry.name, PHONE_TEXT_MAX);
  memcpy(number, entry.number, PHONE_TEXT_MAX);
  modem_call(name, number);
}

namespace {

// Opens the book and draws the window with its first page; false (a box
// said why) when the book cannot be opened.
bool open_dialer() {
  reset_view();
  if (phone_book_open() == -1) {
    report_open_failure(PHONE_BOOK_FILE_NAME, errno);
    return false;
  }
  set_layout();
  draw_window();
  draw_selection(FOCUS_LIST, Look::sunken);
  draw_selection(FOCUS_TABS, Look::outline);
  draw_selection(FOCUS_BUTTONS, Look::outline);
  show_message(PROMPTS[PROMPT_PHONE_CALL]);
  return true;
}

// The index of the entry whose number dials as number does, or -1.
int find_number(const std::string& number) {
  DialPlan plan = dial_plan_from_settings();
  std::string wanted = dialed_digits(number, plan);
  int found = -1;
  for (int top = 0; found < 0 && top < phone_book.header.count; top += PHONE_PAGE_ENTRIES) {
    phone_book_load_page(top);
    for (int k = 0; k < PHONE_PAGE_ENTRIES && top + k < phone_book.header.count; k++) {
      const PhoneEntry& entry = phone_book.page[k];
      if (entry.number[0] != '\0' &&
          dialed_digits(std::string(entry.number, strnlen(entry.number, PHONE_TEXT_BYTES)), plan) == wanted) {
        found = top + k;
        break;
      }
    }
  }
  phone_book_load_page(view.top);
  return found;
}

// A link's number: its entry in row 1 when the book has it, else the number
// alone in the first free row; dialed at once, and a new number offered
// for the book.
void dial_link(const char* number) {
  set_focus(FOCUS_LIST);
  int found = find_number(number);
  if (found >= 0) {
    view.top = int16_t(found);
    draw_list();
    move_selection(FOCUS_LIST, 1);
    modem_dial(1);
  } else {
    int count = phone_book.header.count;
    view.top = int16_t(count / 10 * 10);
    draw_list();
    int r = count - view.top + 1;
    const HitRect& box = layout.rows[r - 1];
    mouse_hide();
    draw_label(box.x1 + 168, box.y1 + 2, number);
    mouse_show();
    move_selection(FOCUS_LIST, r);
    modem_call("", number);
    if (count < PHONE_MAX_ENTRIES && ask_yes_no(ADD_NUMBER_LINES, 0, 1) == 'y') {
      register_entry(number);
    }
  }
  flush_keys();
  show_message(PROMPTS[PROMPT_PHONE_CALL]);
}

// The event loop until Esc or the right button; a link that comes meanwhile
// is dialed here. Then the book is closed.
int run_dialer() {
  while (!view.closing && !pc_end_requested()) {
    uint16_t waiting = 0;
    if (bios_key_peek(&waiting)) handle_key(read_key());
    if (!view.closing) handle_mouse();
    std::string link;
    if (!view.closing && dial_request_take(&link)) dial_link(link.c_str());
  }
  if (phone_book_close() != 0) report_write_failure(PHONE_BOOK_FILE_NAME, phone_book.write_error);
  return 0;
}

}  // namespace

int phone_dialer_run() {
  if (!open_dialer()) return -1;
  return run_dialer();
}

int phone_dialer_run_number(const char* number) {
  if (!open_dialer()) return -1;
  dial_link(number);
  return run_dialer();
}
