// The registration form: its layout, the picker pages and their counter, the
// keyboard focus with the three areas' cursors, clicks, the pending action that
// keys and clicks lead to, the field edits and the write-back on confirmation.
// Owns item_form_state.
#include "icons/item_form.h"

#include <cstdio>
#include <cstring>

#include "appcore/menu_state.h"
#include "hangul/font.h"
#include "screen/graphics.h"
#include "hangul/hangul_input.h"
#include "hangul/johab_text.h"
#include "screen/keyboard.h"
#include "hangul/line_editor.h"
#include "widgets/widgets.h"
#include "icons/form_input.h"
#include "icons/icon_editor.h"
#include "icons/icon_library.h"
#include "appcore/prompts.h"
#include "platform/graph.h"
#include "platform/pc.h"

ItemForm item_form_state{};

namespace {

ItemForm& form = item_form_state;

constexpr int16_t PICKER_X = 8, PICKER_Y = 8;  // top-left of cell 1
constexpr int16_t PICKER_RIGHT = 327, PICKER_BOTTOM = 327;
constexpr int16_t CHOSEN_X = 344, CHOSEN_Y = 248;      // the chosen icon, with its edge
constexpr HitRect COUNTER_BOX = {344, 336, 416, 360};  // the page counter
constexpr int16_t COUNTER_X = 352, COUNTER_Y = 340;
constexpr int16_t FIELD_X = 24;

// The fields' prompts in the Menu program's prompt table.
constexpr int FIELD_PROMPT_TITLE = 2;
constexpr int FIELD_PROMPT_WORKDIR = 3;
constexpr int FIELD_PROMPT_PROGRAM = 4;

struct FormButton {
  int16_t x, y;  // where draw_button draws it
  const char* label;
  HitRect hit;  // one pixel inside the drawn button on the right and below
};

// clang-format off
const FormButton BUTTONS[FORM_BUTTONS] = {
    {344,   8, "완료"_johab,       {344,   8, 391,  39}},  // 1 confirm
    {344,  40, "취소"_johab,       {344,  40, 391,  71}},  // 2 cancel
    {344, 104, "앞쪽"_johab,       {344, 104, 391, 135}},  // 3 previous page
    {344, 136, "뒷쪽"_johab,       {344, 136, 391, 167}},  // 4 next page
    {344, 168, "아이콘추가"_johab, {344, 168, 439, 199}},  // 5 draw a new icon
    {344, 200, "아이콘수정"_johab, {344, 200, 439, 231}},  // 6 change the chosen icon
};
// clang-format on

struct FormField {
  int16_t y;  // top of the field, drawn with draw_button_w at x 24
  const char* label;
  int width;            // character cells of the field
  int16_t clear_width;  // the text area cleared before an edit: x ... x + clear_width
  int prompt;           // the prompt table's entry shown while the field is edited
  HitRect hit;
};

// clang-format off
const FormField FIELDS[FORM_FIELDS] = {
    {344, "제목:"_johab,     21, 112, FIELD_PROMPT_TITLE,   {24, 344, 208, 375}},  // 1 title
    {376, "실행경로:"_johab, 51, 328, FIELD_PROMPT_WORKDIR, {24, 376, 448, 407}},  // 2 working directory
    {408, "프로그램:"_johab, 51, 328, FIELD_PROMPT_PROGRAM, {24, 408, 448, 439}},  // 3 program
};
// clang-format on

enum Highlight { RAISED, SUNKEN, MARKED };

int field_count() { return form.group_mode ? 1 : FORM_FIELDS; }

// The working copy's text of field k, with the size of its buffer.
char* field_text(int k) {
  switch (k) {
    case 1:
      return form.work.title;
    case 2:
      return form.work.workdir;
    default:
      return form.work.program;
  }
}

int field_limit(int k) { return k == 1 ? MENU_TITLE_MAX : MENU_PATH_MAX; }
size_t field_size(int k) { return k == 1 ? sizeof form.work.title : sizeof form.work.workdir; }

// Copies at most limit bytes of a Johab text and ends it there, never in the
// middle of a two-byte character.
void copy_text(char* to, const char* from, int limit) {
  int n = 0;
  while (n < limit && from[n] != 0) {
    bool wide = static_cast<uint8_t>(from[n]) >= 0x80;
    if (wide && (n + 1 >= limit || from[n + 1] == 0)) break;
    n += wide ? 2 : 1;
  }
  std::memcpy(to, from, size_t(n));
  to[n] = 0;
}

HitRect cursor_rect(int area, int k) {
  switch (area) {
    case AREA_PICKER:
      return picker_cell_rect(k);
    case AREA_FIELDS:
      return form_field_rect(k);
    default:
      return form_button_rect(k);
  }
}

void highlight(int area, int k, Highlight style) {
  HitRect r = cursor_rect(area, k);
  mouse_hide();
  if (style == RAISED)
    bevel_out(r.x1, r.y1, r.x2, r.y2);
  else if (style == SUNKEN)
    bevel_in(r.x1, r.y1, r.x2, r.y2);
  else
    frame_box(r.x1, r.y1, r.x2, r.y2);
  mouse_show();
}

// The area's cursor moved (or an arrow left it where it was): the previous
// one raised, the new one sunken.
void follow_cursor(int area) {
  highlight(area, form.prev_cursor[area], RAISED);
  highlight(area, form.cursor[area], SUNKEN);
  form.prev_cursor[area] = form.cursor[area];
}

// Tab: the area left shows its cursor marked, the one entered sunken.
void next_focus() {
  highlight(form.focus, form.cursor[form.focus], MARKED);
  form.focus = uint8_t((form.focus + 1) % FORM_AREAS);
  highlight(form.focus, form.cursor[form.focus], SUNKEN);
}

int last_page() { return icon_library.count / PICKER_CELLS; }

void draw_picker_page() {
  setfillstyle(SOLID_FILL, 7);
  bar(PICKER_X, PICKER_Y, PICKER_RIGHT, PICKER_BOTTOM);
  int first = PICKER_CELLS * form.page;
  int count = icon_library.count;
  int shown = PICKER_CELLS * (form.page + 1) > count ? count - first : PICKER_CELLS;
  seek_icon(uint16_t(first));
  for (int i = 0; i < shown; ++i) {
    read_next_icon();
    HitRect cell = picker_cell_rect(i + 1);
    draw_icon(cell.x1, cell.y1, 1);
  }
}

// "001/002": the page and the pages there are, from the library's count now.
void draw_page_counter() {
  fill_box(COUNTER_BOX.x1, COUNTER_BOX.y1, COUNTER_BOX.x2, COUNTER_BOX.y2);
  bevel_out(COUNTER_BOX.x1, COUNTER_BOX.y1, COUNTER_BOX.x2, COUNTER_BOX.y2);
  // Room for any two numbers, though a library holds at most 65535 icons and
  // so 2622 pages.
  char text[2 * 11 + 2];
  std::snprintf(text, sizeof text, "%03d/%03d", form.page + 1, last_page() + 1);
  text_ink = 0;
  text_paper = 7;
  draw_text(COUNTER_X, COUNTER_Y, text);
}

void draw_chosen_icon() {
  if (form.work.icon == 0) return;
  read_icon(uint16_t(form.work.icon - 1));
  draw_icon(CHOSEN_X, CHOSEN_Y, 1);
}

void draw_field_text(int k) {
  text_ink = 0;
  text_paper = 7;
  draw_text(form_field_text_x(k), form_field_text_y(k), field_text(k));
}

void draw_whole_form(bool with_texts) {
  mouse_hide();
  set_write_mode(COPY_PUT);
  int16_t bottom = int16_t(max_y - 20);
  fill_box(4, 4, 464, bottom);
  setcolor(15);
  line(4, 4, 464, 4);
  line(4, 4, 4, bottom);
  setcolor(0);
  line(464, 4, 464, bottom);
  line(4, bottom, 464, bottom);
  draw_picker_page();
  for (const FormButton& b : BUTTONS) draw_button(b.x, b.y, b.label);
  draw_chosen_icon();
  draw_page_counter();
  for (int k = 1; k <= field_count(); ++k) {
    draw_button_w(FIELD_X, FIELDS[k - 1].y, FIELDS[k - 1].label, FIELDS[k - 1].width);
    if (with_texts) draw_field_text(k);
  }
  mouse_show();
}

// The choice rule: a cell that holds an icon makes it the chosen one.
bool choose_icon(int k) {
  int n = PICKER_CELLS * form.page + k;
  if (n > icon_library.count) return false;
  read_icon(uint16_t(n - 1));
  mouse_hide();
  draw_icon(CHOSEN_X, CHOSEN_Y, 1);
  mouse_show();
  form.work.icon = int16_t(n);
  return true;
}

bool complete() {
  if (form.work.title[0] == 0 || form.work.icon == 0) return false;
  return form.group_mode || (form.work.workdir[0] != 0 && form.work.program[0] != 0);
}

void end_form(int result) {
  form.result = int16_t(result);
  form.ended = 1;
}

// Edits field k in place. Enter goes on to the next field (in group mode to
// the buttons); the program field always hands the focus to the buttons.
void edit_field(int k) {
  const FormField& f = FIELDS[k - 1];
  show_prompt(f.prompt);
  int16_t x = form_field_text_x(k), y = form_field_text_y(k);
  mouse_hide();
  setfillstyle(SOLID_FILL, 7);
  bar(x, y, x + f.clear_width, y + 16);
  mouse_show();
  text_ink = 0;
  text_paper = 7;
  text_x = x;
  text_y = y;
  char text[LINE_TEXT_BYTES];
  copy_text(text, field_text(k), field_limit(k));
  int key = k == 1 ? edit_line(text, MENU_TITLE_MAX) : edit_line_plain(text, MENU_PATH_MAX, FILTER_ANY);
  // The bytes after the terminator stay zero, as in every record the form makes.
  std::memset(field_text(k), 0, field_size(k));
  copy_text(field_text(k), text, field_limit(k));
  mouse_hide();
  fill_box(x, y, int16_t(x + f.clear_width), int16_t(y + 16));
  draw_field_text(k);
  mouse_show();
  bool entered = key == KEY_ENTER;
  if (k == 1 && entered && form.group_mode) {
    form.focus = AREA_BUTTONS;  // no highlight is redrawn
  } else if (k < FORM_FIELDS && entered) {
    edit_field(k + 1);
  } else if (k == FORM_FIELDS) {
    form.focus = AREA_BUTTONS;
  }
}

void run_icon_editor(int action) {
  show_prompt(PROMPT_ICON_EDITOR);
  icon_editor(action == ACTION_NEW_ICON ? 0 : uint16_t(form.work.icon));
  draw_whole_form(true);
  show_prompt(PROMPT_PICK_ICON);
  for (int area = 0; area < FORM_AREAS; ++area) highlight(area, form.cursor[area], MARKED);
  highlight(form.focus, form.cursor[form.focus], SUNKEN);
}

void turn_page(int step) {
  if (step < 0 && form.page > 0) form.page--;
  if (step > 0 && form.page < last_page()) form.page++;
  mouse_hide();
  draw_picker_page();
  draw_page_counter();
  mouse_show();
}

// One pending action; an action that cannot be done yet stays pending.
void carry_out(int action) {
  form.pending = ACTION_NONE;
  if (action >= 1 && action <= PICKER_CELLS) {
    if (choose_icon(action)) form.pending = ACTION_EDIT_TITLE;
    return;
  }
  switch (action) {
    case ACTION_CONFIRM:
      if (complete())
        end_form(0);
      else
        form.pending = ACTION_CONFIRM;
      break;
    case ACTION_CANCEL:
      end_form(-1);
      break;
    case ACTION_PAGE_BACK:
      turn_page(-1);
      break;
    case ACTION_PAGE_ON:
      turn_page(1);
      break;
    case ACTION_NEW_ICON:
    case ACTION_CHANGE_ICON:
      run_icon_editor(action);
      break;
    case ACTION_EDIT_TITLE:
    case ACTION_EDIT_WORKDIR:
    case ACTION_EDIT_PROGRAM:
      edit_field(action - 31);
      break;
    default:
      break;
  }
}

// The arrows of the focused area; true when the area took the key.
bool area_arrow(uint16_t key) {
  int16_t& c = form.cursor[form.focus];
  bool up = key == KEY_UP, down = key == KEY_DOWN, left = key == KEY_LEFT, right = key == KEY_RIGHT;
  switch (form.focus) {
    case AREA_PICKER:
      if (left && c > 1) c--;
      if (right && c < PICKER_CELLS) c++;
      if (up && c - PICKER_COLUMNS > 0) c = int16_t(c - PICKER_COLUMNS);
      if (down && c + PICKER_COLUMNS < PICKER_CELLS + 1) c = int16_t(c + PICKER_COLUMNS);
      return up || down || left || right;
    case AREA_FIELDS:
      if (form.group_mode) return false;
      if (up && c > 1) c--;
      if (down && c < FORM_FIELDS) c++;
      return up || down;
    default:
      if (up && c > 1) c--;
      if (down && c < FORM_BUTTONS) c++;
      return up || down;
  }
}

void enter_key() {
  switch (form.focus) {
    case AREA_PICKER:
      choose_icon(form.cursor[AREA_PICKER]);
      next_focus();
      form.pending = int16_t(31 + form.cursor[AREA_FIELDS]);
      break;
    case AREA_FIELDS:
      form.pending = int16_t(31 + form.cursor[AREA_FIELDS]);
      break;
    default:
      form.pending = int16_t(25 + form.cursor[AREA_BUTTONS]);
      break;
  }
  flush_keys();
}

// One key; true when the pass of the loop ends with it (Tab, F10, F8 and the
// arrows the focused area takes).
bool handle_key(uint16_t key) {
  if (key == KEY_TAB || key == KEY_F10) {
    next_focus();
    return true;
  }
  if (key == KEY_F8) {
    toggle_click_sound();
    return true;
  }
  if (area_arrow(key)) {
    follow_cursor(form.focus);
    return true;
  }
  if (key == KEY_ESC)
    end_form(-1);
  else if (key == KEY_ENTER)
    enter_key();
  return false;
}

// A press on one of the area's elements: it becomes the area's cursor, and
// the click completes when the release falls on the same element. 0 when the
// press hit none of them, -1 when it hit one but the release fell elsewhere.
int click_in(int area, int count) {
  HitRect rects[PICKER_CELLS];
  for (int k = 1; k <= count; ++k) rects[k - 1] = cursor_rect(area, k);
  int hit = hit_test(rects, mouse_event.x, mouse_event.y, count);
  if (hit == 0) return 0;
  selection_click();
  form.cursor[area] = int16_t(hit);
  follow_cursor(area);
  // Without a release (the program is asked to end) there is no click.
  if (!wait_mouse_condition(MOUSE_LEFT_RELEASED)) return -1;
  int released = hit_test(rects, mouse_event.x, mouse_event.y, count);
  mouse_event.condition = 0;  // handled once
  return released == hit ? hit : -1;
}

void handle_press() {
  int k = click_in(AREA_PICKER, PICKER_CELLS);
  if (k > 0) {
    next_focus();
    form.pending = int16_t(k);
  }
  if (k != 0) return;
  k = click_in(AREA_FIELDS, field_count());
  if (k > 0) form.pending = int16_t(31 + k);
  if (k != 0) return;
  k = click_in(AREA_BUTTONS, FORM_BUTTONS);
  if (k > 0) form.pending = int16_t(25 + k);
}

void start_form(const MenuItem* item, int existing, int group_mode) {
  form = ItemForm{};
  for (int area = 0; area < FORM_AREAS; ++area) form.cursor[area] = form.prev_cursor[area] = 1;
  form.focus = AREA_PICKER;
  form.group_mode = group_mode != 0;
  if (existing != 0) {
    form.work.icon = item->icon;
    copy_text(form.work.title, item->title, MENU_TITLE_MAX);
    copy_text(form.work.workdir, item->workdir, MENU_PATH_MAX);
    copy_text(form.work.program, item->program, MENU_PATH_MAX);
    form.title_only = item->is_group != 0;
  }
  draw_whole_form(existing != 0);
  highlight(AREA_PICKER, 1, SUNKEN);
  highlight(AREA_FIELDS, 1, MARKED);
  highlight(AREA_BUTTONS, 1, MARKED);
  show_prompt(PROMPT_PICK_ICON);
}

}  // namespace

HitRect picker_cell_rect(int k) {
  int16_t x = int16_t(PICKER_X + 64 * ((k - 1) % PICKER_COLUMNS));
  int16_t y = int16_t(PICKER_Y + 64 * ((k - 1) / PICKER_COLUMNS));
  return {x, y, int16_t(x + 64), int16_t(y + 64)};
}

HitRect form_button_rect(int k) { return BUTTONS[k - 1].hit; }
HitRect form_field_rect(int k) { return FIELDS[k - 1].hit; }

int16_t form_field_text_x(int k) { return int16_t(FIELD_X + 8 * (std::strlen(FIELDS[k - 1].label) + 2)); }
int16_t form_field_text_y(int k) { return int16_t(FIELDS[k - 1].y + 8); }

int item_form(MenuItem* item, int existing, int group_mode) {
  start_form(item, existing, group_mode);
  while (!form.ended) {
    if (pc_end_requested()) {
      // The window was closed: the form goes as if cancelled, so that the
      // menu can end in order.
      end_form(-1);
      break;
    }
    bool busy = false;
    if (icon_key_waiting()) {
      if (handle_key(read_key())) continue;
      if (form.ended) break;
      busy = true;
    }
    if (mouse_event.condition == MOUSE_LEFT_PRESSED) handle_press();
    if (form.pending != ACTION_NONE && form.pending != ACTION_CONFIRM) busy = true;
    if (form.pending != ACTION_NONE) carry_out(form.pending);
    if (!busy && !form.ended) pc_poll_waiting();
  }
  if (form.result == 0) {
    if (form.title_only) {
      item->icon = form.work.icon;
      std::memcpy(item->title, form.work.title, sizeof item->title);
    } else {
      *item = form.work;
    }
  }
  return form.result;
}
