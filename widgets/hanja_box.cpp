// The Hanja candidate box: a raised panel beside the field, nine numbered
// rows of Hanja and meanings with the marked row in blue, the page number
// below; its own polling loop for keys and the mouse, the screen under it
// saved in the far heap. Owns the candidates of the open box.
#include "widgets/hanja_box.h"

#include <cstdio>
#include <string>
#include <vector>

#include "hangul/font.h"
#include "hangul/johab_text.h"
#include "hangul/line_editor.h"
#include "platform/bios.h"
#include "platform/farheap.h"
#include "platform/graph.h"
#include "platform/pc.h"
#include "screen/graphics.h"
#include "screen/keyboard.h"
#include "screen/mouse_layer.h"
#include "widgets/hanja_dictionary.h"
#include "widgets/widgets.h"

namespace {

constexpr int ROW_HEIGHT = 18;
constexpr int MEANING_BYTES = 24;  // 12 Hangul cells
constexpr int BOX_WIDTH = 8 + 8 + 8 + 16 + 8 + MEANING_BYTES * 8 + 8;
constexpr int BOX_HEIGHT = 6 + HANJA_PAGE_ROWS * ROW_HEIGHT + 20 + 4;
constexpr int MARK_COLOUR = 1;  // blue

std::vector<HanjaCandidate> candidates;

struct BoxPlace {
  int16_t x1, y1, x2, y2;
};

// Right of the syllable's cell where it fits, else left of it; below the
// field's line where it fits above the message line, else above it.
BoxPlace place_of(int16_t x, int16_t y) {
  int x1 = x + 16 + 4;
  if (x1 + BOX_WIDTH - 1 > max_x) x1 = x - 4 - BOX_WIDTH;
  if (x1 < 0) x1 = 0;
  int y1 = y + 18;
  if (y1 + BOX_HEIGHT - 1 > max_y - 18) y1 = y - 2 - BOX_HEIGHT;
  if (y1 < 0) y1 = 0;
  return {int16_t(x1), int16_t(y1), int16_t(x1 + BOX_WIDTH - 1), int16_t(y1 + BOX_HEIGHT - 1)};
}

HanjaRowRect row_in(const BoxPlace& box, int k) {
  const int16_t top = int16_t(box.y1 + 6 + k * ROW_HEIGHT);
  return {int16_t(box.x1 + 6), top, int16_t(box.x2 - 6), int16_t(top + ROW_HEIGHT - 1)};
}

// A meaning cut to the row on a whole character.
std::string shown_meaning(const std::string& meaning) {
  size_t end = 0;
  while (end < meaning.size()) {
    const size_t width = uint8_t(meaning[end]) >= 0x80 ? 2 : 1;
    if (end + width > size_t(MEANING_BYTES)) break;
    end += width;
  }
  return meaning.substr(0, end);
}

void draw_page(const BoxPlace& box, int page, int mark) {
  mouse_hide();
  fill_box(box.x1, box.y1, box.x2, box.y2);
  bevel_out(box.x1, box.y1, box.x2, box.y2);
  const int pages = (int(candidates.size()) + HANJA_PAGE_ROWS - 1) / HANJA_PAGE_ROWS;
  for (int k = 0; k < HANJA_PAGE_ROWS; ++k) {
    const size_t at = size_t(page * HANJA_PAGE_ROWS + k);
    if (at >= candidates.size()) break;
    const HanjaRowRect r = row_in(box, k);
    const bool marked = int(at) == mark;
    if (marked) {
      setfillstyle(SOLID_FILL, MARK_COLOUR);
      bar(r.x1, r.y1, r.x2, r.y2);
    }
    text_ink = marked ? 15 : 0;
    const char number[2] = {char('1' + k), 0};
    draw_text(int16_t(r.x1 + 4), int16_t(r.y1 + 1), number);
    text_x = int16_t(r.x1 + 20);
    put_char(candidates[at].hanja);
    draw_text(int16_t(r.x1 + 44), int16_t(r.y1 + 1), shown_meaning(candidates[at].meaning).c_str());
  }
  char line[32];
  std::snprintf(line, sizeof line, "%d/%d", page + 1, pages);
  text_ink = 0;
  draw_text(int16_t(box.x2 - 8 - 8 * int(std::char_traits<char>::length(line))), int16_t(box.y2 - 20), line);
  mouse_show();
}

// Busy-waits for the release of a pressed button; the host runs meanwhile.
void wait_for_condition(uint16_t condition) {
  while (mouse_event.condition != condition && !pc_end_requested()) pc_poll();
}

// The row under the point, or -1.
int row_at(const BoxPlace& box, int px, int py) {
  for (int k = 0; k < HANJA_PAGE_ROWS; ++k) {
    const HanjaRowRect r = row_in(box, k);
    if (px >= r.x1 && px <= r.x2 && py >= r.y1 && py <= r.y2) return k;
  }
  return -1;
}

// The box's loop: the index of the chosen candidate, or -1.
int choose(const BoxPlace& box) {
  const int count = int(candidates.size());
  int mark = 0;
  for (;;) {
    const int page = mark / HANJA_PAGE_ROWS;
    draw_page(box, page, mark);
    for (bool moved = false; !moved;) {
      uint16_t waiting = 0;
      if (pc_end_requested()) return -1;
      if (bios_key_peek(&waiting)) {
        const uint16_t key = read_key();
        const int first = page * HANJA_PAGE_ROWS;
        const int last_page = (count - 1) / HANJA_PAGE_ROWS;
        if (key >= '1' && key <= '9' && first + (key - '1') < count) return first + (key - '1');
        if (key == KEY_ENTER) return mark;
        if (key == KEY_ESC) return -1;
        int next = mark;
        if (key == KEY_UP) next = mark > 0 ? mark - 1 : mark;
        if (key == KEY_DOWN) next = mark + 1 < count ? mark + 1 : mark;
        if ((key == KEY_PGUP || key == KEY_LEFT) && page > 0) next = first - HANJA_PAGE_ROWS;
        if ((key == KEY_PGDN || key == KEY_RIGHT) && page < last_page) next = first + HANJA_PAGE_ROWS;
        moved = next != mark;
        mark = next;
      } else if (mouse_event.condition == MOUSE_RIGHT_PRESSED) {
        wait_for_condition(MOUSE_RIGHT_RELEASED);
        return -1;
      } else if (mouse_event.condition == MOUSE_LEFT_PRESSED) {
        const int pressed = row_at(box, mouse_event.x, mouse_event.y);
        wait_for_condition(MOUSE_LEFT_RELEASED);
        const int released = row_at(box, mouse_event.x, mouse_event.y);
        const int at = page * HANJA_PAGE_ROWS + released;
        if (released < 0 || released != pressed || at >= count) return -1;
        return at;
      }
    }
  }
}

void editor_notice(const char* johab) { show_message(johab); }

}  // namespace

HanjaRowRect hanja_row_rect(int16_t x, int16_t y, int k) { return row_in(place_of(x, y), k); }

uint16_t choose_hanja(uint16_t syllable, int16_t x, int16_t y, bool* no_dictionary) {
  *no_dictionary = !hanja_candidates(syllable, &candidates);
  if (*no_dictionary) return 0;
  if (candidates.empty()) {
    show_message("이 음절로 읽는 한자가 사전에 없습니다"_johab);
    return 0;
  }
  const int16_t saved_x = text_x, saved_y = text_y;
  const uint16_t saved_ink = text_ink, saved_paper = text_paper;
  const BoxPlace box = place_of(x, y);
  mouse_hide();
  void* saved = nullptr;
  const unsigned size = imagesize(box.x1, box.y1, box.x2, box.y2);
  if (size != 0xFFFF) saved = far_alloc(size);
  if (saved) getimage(box.x1, box.y1, box.x2, box.y2, saved);
  mouse_show();

  const int chosen = choose(box);

  mouse_hide();
  if (saved) {
    putimage(box.x1, box.y1, saved, COPY_PUT);
    far_free(saved);
  }
  mouse_show();
  text_x = saved_x;
  text_y = saved_y;
  text_ink = saved_ink;
  text_paper = saved_paper;
  return chosen < 0 ? 0 : candidates[size_t(chosen)].hanja;
}

void connect_line_editor() { line_editor_services = {editor_notice, choose_hanja}; }
