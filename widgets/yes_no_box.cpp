// The modal yes/no box: one to three lines in a raised panel in the middle of
// the screen, answered by a key or a mouse button, with the screen under it
// saved in the far heap and put back. No state of its own.
#include <cstdint>

#include "hangul/font.h"
#include "screen/graphics.h"
#include "screen/keyboard.h"
#include "screen/mouse_layer.h"
#include "widgets/widgets.h"
#include "platform/bios.h"
#include "platform/farheap.h"
#include "platform/graph.h"
#include "platform/pc.h"

namespace {

constexpr int HALF_WIDTH = 232;
constexpr int HALF_HEIGHT = 36;
constexpr int INSET = 6;

uint16_t key_answer(uint16_t key) {
  if (key == 'Y') return 'y';
  if (key == 'N' || key == KEY_ESC) return 'n';
  return key;
}

}  // namespace

uint16_t ask_yes_no(const char* const* lines, int first, int count) {
  int cx = max_x / 2, cy = max_y / 2;
  int x1 = cx - HALF_WIDTH, y1 = cy - HALF_HEIGHT, x2 = cx + HALF_WIDTH, y2 = cy + HALF_HEIGHT;

  mouse_hide();
  void* saved = nullptr;
  unsigned size = imagesize(x1, y1, x2, y2);
  if (size != 0xFFFF) saved = far_alloc(size);
  if (saved) getimage(x1, y1, x2, y2, saved);

  fill_box(int16_t(x1), int16_t(y1), int16_t(x2), int16_t(y2));
  bevel_out(int16_t(x1), int16_t(y1), int16_t(x2), int16_t(y2));
  setcolor(0);
  rectangle(x1 + INSET, y1 + INSET, x2 - INSET, y2 - INSET);
  text_ink = 0;
  text_paper = 7;
  for (int i = 0; i < count; ++i)
    draw_text(int16_t(cx - 216), int16_t(cy - 36 + 20 * i + 36 - (20 * count - 4) / 2), lines[first + i]);
  mouse_show();

  uint16_t answer = 0;
  bool answered = false;
  while (!answered) {
    uint16_t waiting = 0;
    if (bios_key_peek(&waiting)) {
      answer = key_answer(read_key());
      answered = true;
    }
    // A press answers at its release; it replaces a key read in the same pass.
    if (mouse_event.condition == MOUSE_RIGHT_PRESSED) {
      wait_mouse_condition(MOUSE_RIGHT_RELEASED);
      answer = 'n';
      answered = true;
    } else if (mouse_event.condition == MOUSE_LEFT_PRESSED) {
      wait_mouse_condition(MOUSE_LEFT_RELEASED);
      answer = 'y';
      answered = true;
    }
    // Closing the window answers as Esc does, so that the program can end in order.
    if (!answered && pc_end_requested()) {
      answer = 'n';
      answered = true;
    }
  }

  mouse_hide();
  if (saved) {
    putimage(x1, y1, saved, COPY_PUT);
    far_free(saved);
  }
  mouse_show();
  return answer;
}
