// The showcase of the Hangul text kit: one screen with the open menu bar and
// its command labels, every message-line text of the Menu program, a row of
// buttons, raised, sunken, outlined and shaded boxes, the jamo on their own,
// the message line and a yes/no box. Enter asks again, Esc ends.
// Owns nothing beyond its run.
#include <cstdint>
#include <cstdio>

#include "hangul/font.h"
#include "screen/graphics.h"
#include "hangul/johab_text.h"
#include "screen/keyboard.h"
#include "screen/mouse_layer.h"
#include "widgets/widgets.h"
#include "menu/command_menu.h"
#include "appcore/prompts.h"
#include "platform/bios.h"
#include "platform/graph.h"
#include "platform/pc.h"
#include "tools/demo_start.h"

namespace {

constexpr int PANEL_TOP = 50;
constexpr int LINE_STEP = 18;
constexpr int BUTTON_ROW = 378;
constexpr int BOX_ROW = 418;

void draw_prompts() {
  fill_box(4, PANEL_TOP, 635, PANEL_TOP + 4 + PROMPT_COUNT * LINE_STEP + 4);
  bevel_out(4, PANEL_TOP, 635, PANEL_TOP + 4 + PROMPT_COUNT * LINE_STEP + 4);
  text_paper = panel_colour;
  for (int k = 0; k < PROMPT_COUNT; ++k) {
    int16_t y = int16_t(PANEL_TOP + 6 + k * LINE_STEP);
    char number[4];
    std::snprintf(number, sizeof number, "%2d", k);
    text_ink = shadow_colour;
    draw_text(12, y, number);
    text_ink = 0;
    draw_text(40, y, PROMPTS[k]);
  }
}

void draw_buttons() {
  const char* const labels[] = {"완료"_johab, "취소"_johab, "확인"_johab, "OK", "Cancel", "다음 쪽"_johab};
  int16_t x = 8;
  for (const char* label : labels) x = int16_t(x + 8 * draw_button(x, BUTTON_ROW, label) + 16 + 8);
  draw_button_w(x, BUTTON_ROW, "제목:"_johab, 14);
}

enum class BoxStyle { raised, sunken, shaded, outlined };

// One 110 x 36 box of the given style at x with its label inside.
void draw_sample_box(int16_t x, BoxStyle style, const char* label) {
  int16_t x2 = int16_t(x + 110), y2 = int16_t(BOX_ROW + 36);
  text_ink = 0;
  if (style == BoxStyle::raised || style == BoxStyle::sunken) {
    fill_box(x, BOX_ROW, x2, y2);
    if (style == BoxStyle::raised)
      bevel_out(x, BOX_ROW, x2, y2);
    else
      bevel_in(x, BOX_ROW, x2, y2);
  } else if (style == BoxStyle::shaded) {
    setfillstyle(SOLID_FILL, 1);
    bar(x, BOX_ROW, x2, y2);
    text_ink = 15;
  } else {
    frame_box(x, BOX_ROW, x2, y2);
    text_ink = 15;
  }
  draw_text(int16_t(x + 8), BOX_ROW + 10, label);
  if (style == BoxStyle::shaded) shade_box(x, BOX_ROW, x2, BOX_ROW + 18);  // the upper half, over the text
}

void draw_boxes() {
  draw_sample_box(8, BoxStyle::raised, "볼록 raised"_johab);
  draw_sample_box(126, BoxStyle::sunken, "오목 sunken"_johab);
  draw_sample_box(244, BoxStyle::shaded, "그늘 shaded"_johab);
  draw_sample_box(362, BoxStyle::outlined, "테두리 frame"_johab);

  // The jamo alone, as the input automaton shows them while a syllable grows,
  // and the English font.
  text_ink = 14;
  draw_text(480, BOX_ROW + 2, "ㄱㄴㅎ ㅏㅗㅢ ㄳㄺㅄ"_johab);
  text_ink = 15;
  draw_text(480, BOX_ROW + 20, "Abc 0123 ~!@#$%&");
}

void draw_screen() {
  mouse_hide();
  reset_widget_colours();
  setfillstyle(SOLID_FILL, 3);
  bar(0, 0, max_x, max_y);
  draw_open_bar();
  draw_prompts();
  draw_buttons();
  draw_boxes();
  mouse_show();
  show_message(PROMPTS[PROMPT_RUN]);
}

void ask_once() {
  uint16_t answer = ask_yes_no(PROMPTS, PROMPT_DELETE_ASK, 2);
  if (answer < 0x80)
    show_message("%s '%c'", "답:"_johab, char(answer));
  else
    show_message("%s 0x%X", "답:"_johab, unsigned(answer));
}

}  // namespace

int main() {
  if (demo_start("showcase") != 0) return 1;
  draw_screen();
  ask_once();
  for (;;) {
    uint16_t key = read_key();
    if (key == 27 || pc_end_requested()) break;
    if (key == 13) ask_once();
  }
  demo_end();
  return 0;
}
