// A screen to try Hangul typing on: a title field (12 bytes, Hangul and
// English) and a phone number field (19 bytes, digits, '-' and ','), each
// edited in place by the line editor, with the stored Johab bytes shown
// below. Owns the demo's two texts and the field it is on.
#include <cstdio>
#include <cstring>

#include "hangul/font.h"
#include "screen/graphics.h"
#include "hangul/hangul_input.h"
#include "hangul/johab_text.h"
#include "screen/keyboard.h"
#include "hangul/line_editor.h"
#include "screen/mouse_layer.h"
#include "platform/graph.h"
#include "platform/pc.h"
#include "tools/demo_start.h"

namespace {

constexpr int PANEL = 7;
constexpr int FIELD_PAPER = 15;
constexpr int FIELD_X = 136;
constexpr int NOTE_Y = 330;

struct Field {
  const char* label;
  int16_t y;
  int limit;
  char text[LINE_TEXT_BYTES];
};

// clang-format off
Field fields[] = {
    {"제목"_johab,       140, 12, {}},  // Hangul form: 6 Hangul or 12 English characters
    {"전화 번호"_johab,  200, 19, {}},  // plain form: digits, hyphen and comma
};
// clang-format on
constexpr int FIELD_COUNT = 2;
HitRect field_rects[FIELD_COUNT];

int field_right(const Field& f) { return FIELD_X + f.limit * 8 + 3; }

void draw_field(int index, bool active) {
  const Field& f = fields[index];
  mouse_hide();
  setfillstyle(SOLID_FILL, PANEL);
  bar(FIELD_X - 6, f.y - 6, field_right(f) + 6, f.y + 21);
  setfillstyle(SOLID_FILL, FIELD_PAPER);
  bar(FIELD_X - 3, f.y - 3, field_right(f), f.y + 18);
  setcolor(active ? 4 : 8);
  rectangle(FIELD_X - 4, f.y - 4, field_right(f) + 1, f.y + 19);
  if (active) rectangle(FIELD_X - 5, f.y - 5, field_right(f) + 2, f.y + 20);
  text_ink = 0;
  draw_text(24, f.y, f.label);
  draw_text(FIELD_X, f.y, f.text);
  mouse_show();
}

// The stored texts as they are kept: the text and its Johab bytes in hex.
void draw_notes() {
  mouse_hide();
  setfillstyle(SOLID_FILL, PANEL);
  bar(0, NOTE_Y, max_x, NOTE_Y + 2 * 24 + 16);
  text_ink = 1;
  for (int i = 0; i < FIELD_COUNT; ++i) {
    char line[LINE_TEXT_BYTES * 3 + 16] = {};
    size_t used = 0;
    for (const char* p = fields[i].text; *p && used + 4 < sizeof line; ++p)
      used += static_cast<size_t>(std::snprintf(line + used, sizeof line - used, "%02X ", static_cast<uint8_t>(*p)));
    draw_text(24, static_cast<int16_t>(NOTE_Y + i * 24), fields[i].label);
    draw_text(FIELD_X, text_y, line[0] ? line : "-");
  }
  mouse_show();
}

void draw_screen() {
  mouse_hide();
  setfillstyle(SOLID_FILL, PANEL);
  bar(0, 0, max_x, max_y);
  setfillstyle(SOLID_FILL, 1);
  bar(0, 0, max_x, 31);
  text_ink = 15;
  draw_text(16, 8, "한글 입력 시험"_johab);
  text_ink = 0;
  draw_text(24, 56, "왼쪽 Shift+Space: 한글/영문 바꾸기    Ctrl-Y: 칸 비우기"_johab);
  draw_text(24, 76, "Enter, Tab, 아래: 다음 칸    위: 앞 칸    Esc, F10: 끝"_johab);
  draw_text(24, 104, "제목은 한글 6자나 영문 12자, 전화 번호는 숫자와 - , 19자까지"_johab);
  draw_text(24, 300, "저장된 바이트 (조합형):"_johab);
  mouse_show();
  for (int i = 0; i < FIELD_COUNT; ++i) draw_field(i, false);
  draw_notes();
}

// Waits for the button that was pressed to come up; the field under it, or -1.
int field_clicked() {
  const uint16_t released = mouse_event.condition == MOUSE_LEFT_PRESSED ? MOUSE_LEFT_RELEASED : MOUSE_RIGHT_RELEASED;
  wait_mouse_condition(released);
  return hit_test(field_rects, mouse_event.x, mouse_event.y, FIELD_COUNT) - 1;
}

// Edits one field; returns the field to go to next, or -1 to end.
int edit_field(int index) {
  Field& f = fields[index];
  draw_field(index, true);
  // The editor draws the old text itself, so the field starts blank.
  mouse_hide();
  setfillstyle(SOLID_FILL, FIELD_PAPER);
  bar(FIELD_X - 3, f.y - 3, field_right(f), f.y + 18);
  mouse_show();
  text_x = FIELD_X;
  text_y = f.y;
  text_ink = 0;
  text_paper = FIELD_PAPER;
  const int key = index == 0 ? edit_line(f.text, f.limit) : edit_line_plain(f.text, f.limit, FILTER_NUMBER);
  draw_field(index, false);
  draw_notes();
  if (pc_end_requested()) return -1;
  if (key == 27 && (mouse_event.condition == MOUSE_LEFT_PRESSED || mouse_event.condition == MOUSE_RIGHT_PRESSED)) {
    const int clicked = field_clicked();
    return clicked >= 0 ? clicked : index;
  }
  if (key == 27 || key == KEY_F10) return -1;
  if (key == KEY_UP) return (index + FIELD_COUNT - 1) % FIELD_COUNT;
  return (index + 1) % FIELD_COUNT;
}

}  // namespace

int main() {
  if (demo_start("typing_demo") != 0) return 1;
  calibrate_timing();
  for (int i = 0; i < FIELD_COUNT; ++i)
    set_hit_rect(&field_rects[i], FIELD_X - 4, static_cast<int16_t>(fields[i].y - 4),
                 static_cast<int16_t>(field_right(fields[i]) + 1), static_cast<int16_t>(fields[i].y + 19));
  draw_screen();
  mouse_show();
  for (int field = 0; field >= 0;) field = edit_field(field);
  demo_end();
  return 0;
}
