// A demonstration of the PC the system runs on: the 16 colours, lines, a box
// drawn in XOR that follows the left clicks, and every keystroke read shown in
// hex with its shift flags (a tiny built-in digit font drawn with bar). Esc
// quits. Owns the demo's latest mouse event and the list of keystrokes shown.
#include <cstdio>

#include "platform/bios.h"
#include "platform/graph.h"
#include "platform/mouse.h"
#include "platform/pc.h"

namespace {

// The latest mouse event, as the driver's handler stores it.
struct DemoMouseEvent {
  uint16_t condition = 0;
  uint16_t buttons = 0;
  uint16_t x = 0;
  uint16_t y = 0;
};

volatile DemoMouseEvent mouse_event;

void on_mouse_event(uint16_t condition, uint16_t buttons, uint16_t x, uint16_t y) {
  mouse_event.condition = condition;
  mouse_event.buttons = buttons;
  mouse_event.x = x;
  mouse_event.y = y;
}

void mouse_service(uint16_t service) {
  MouseRegs regs;
  regs.ax = service;
  int33(&regs);
}

// Hex digits as 3 x 5 cells, one row of three bits a line (bit 2 the left).
// clang-format off
const uint8_t HEX_FONT[16][5] = {
  {7, 5, 5, 5, 7},  // 0
  {2, 6, 2, 2, 7},  // 1
  {7, 1, 7, 4, 7},  // 2
  {7, 1, 7, 1, 7},  // 3
  {5, 5, 7, 1, 1},  // 4
  {7, 4, 7, 1, 7},  // 5
  {7, 4, 7, 5, 7},  // 6
  {7, 1, 1, 1, 1},  // 7
  {7, 5, 7, 5, 7},  // 8
  {7, 5, 7, 1, 7},  // 9
  {7, 5, 7, 5, 5},  // A
  {6, 5, 6, 5, 6},  // B
  {7, 4, 4, 4, 7},  // C
  {6, 5, 5, 5, 6},  // D
  {7, 4, 7, 4, 7},  // E
  {7, 4, 7, 4, 4},  // F
};
// clang-format on

constexpr int CELL = 3;                  // pixels a font cell
constexpr int DIGIT_ADVANCE = 4 * CELL;  // a digit and its gap
constexpr int LINE_ADVANCE = 6 * CELL;
constexpr int KEY_LIST_X = 420;
constexpr int KEY_LIST_Y = 40;
constexpr int KEY_LINES = 20;
constexpr int BOX_SIZE = 48;

// Draws value as digits hex digits at (x, y) in colour on colour 0.
void draw_hex(int x, int y, unsigned value, int digits, int colour) {
  setfillstyle(SOLID_FILL, 0);
  bar(x, y, x + digits * DIGIT_ADVANCE, y + 5 * CELL - 1);
  setfillstyle(SOLID_FILL, colour);
  for (int d = 0; d < digits; ++d) {
    unsigned digit = (value >> (4 * (digits - 1 - d))) & 0xF;
    for (int row = 0; row < 5; ++row) {
      for (int column = 0; column < 3; ++column) {
        if (!(HEX_FONT[digit][row] & (4 >> column))) continue;
        int left = x + d * DIGIT_ADVANCE + column * CELL;
        int top = y + row * CELL;
        bar(left, top, left + CELL - 1, top + CELL - 1);
      }
    }
  }
}

// The box in XOR: drawn twice at one place it is gone.
void xor_box(int x, int y) {
  setwritemode(XOR_PUT);
  setcolor(15);
  for (int row = y; row < y + BOX_SIZE; ++row) line(x, row, x + BOX_SIZE - 1, row);
  setwritemode(COPY_PUT);
}

void draw_scene() {
  cleardevice();
  for (int colour = 0; colour < 16; ++colour) {  // the palette
    setfillstyle(SOLID_FILL, colour);
    bar(20 + colour * 24, 20, 20 + colour * 24 + 19, 80);
  }
  setcolor(7);
  rectangle(19, 19, 20 + 15 * 24 + 20, 81);
  for (int i = 0; i < 16; ++i) {  // a fan of lines
    setcolor(i);
    line(20, 460, 20 + i * 24, 120);
    line(20, 460, 400, 120 + i * 22);
  }
  setcolor(15);
  rectangle(KEY_LIST_X - 8, KEY_LIST_Y - 8, 630, KEY_LIST_Y + KEY_LINES * LINE_ADVANCE + 4);
}

struct DemoState {
  uint16_t keys[KEY_LINES] = {};  // the latest keystrokes, newest last
  uint8_t flags[KEY_LINES] = {};  // their shift flags
  int count = 0;
  int box_x = 200;
  int box_y = 240;
};

DemoState demo;

void show_keys() {
  for (int i = 0; i < KEY_LINES; ++i) {
    int y = KEY_LIST_Y + i * LINE_ADVANCE;
    if (i >= demo.count) break;
    draw_hex(KEY_LIST_X, y, demo.keys[i], 4, i == demo.count - 1 ? 14 : 7);
    draw_hex(KEY_LIST_X + 6 * DIGIT_ADVANCE, y, demo.flags[i], 2, 11);
  }
}

void remember_key(uint16_t key, uint8_t flags) {
  if (demo.count == KEY_LINES) {
    for (int i = 1; i < KEY_LINES; ++i) {
      demo.keys[i - 1] = demo.keys[i];
      demo.flags[i - 1] = demo.flags[i];
    }
    demo.count--;
  }
  demo.keys[demo.count] = key;
  demo.flags[demo.count] = flags;
  demo.count++;
}

}  // namespace

int main() {
  if (pc_start("pcdemo") != 0) return 1;
  int driver = DETECT;
  int mode = 0;
  detectgraph(&driver, &mode);
  if ((driver != EGA && driver != VGA) || registerbgidriver(EGAVGA_driver) < 0) {
    std::fprintf(stderr, "pcdemo: needs an EGA or VGA adapter\n");
    return 1;
  }
  initgraph(&driver, &mode, "");
  if (graphresult() != grOk) {
    std::fprintf(stderr, "pcdemo: graphics do not start\n");
    return 1;
  }
  draw_scene();
  xor_box(demo.box_x, demo.box_y);

  MouseRegs regs;
  int33(&regs);  // service 0: reset
  bool mouse = regs.ax == 0xFFFF;
  MouseRegs previous;
  if (mouse) {
    previous.ax = 0x14;
    previous.cx = 2 | 4 | 8 | 16;
    previous.handler = on_mouse_event;
    int33(&previous);
    mouse_service(1);
  }

  uint16_t seen_condition = 0;
  uint16_t seen_x = 0;
  uint16_t seen_y = 0;
  for (;;) {
    if (pc_end_requested()) break;
    uint16_t key = 0;
    if (bios_key_peek(&key)) {
      key = bios_key_read();
      if (key == 0x011B) break;
      remember_key(key, bios_shift_flags());
      mouse_service(2);
      show_keys();
      mouse_service(1);
    }
    // A new left press moves the box there.
    if (mouse_event.condition == 2 && (seen_condition != 2 || mouse_event.x != seen_x || mouse_event.y != seen_y)) {
      mouse_service(2);
      xor_box(demo.box_x, demo.box_y);
      demo.box_x = mouse_event.x;
      demo.box_y = mouse_event.y;
      xor_box(demo.box_x, demo.box_y);
      mouse_service(1);
    }
    seen_condition = mouse_event.condition;
    seen_x = mouse_event.x;
    seen_y = mouse_event.y;
    pc_poll_waiting();  // nothing here changes with time: sleep until input
  }

  if (mouse) {
    previous.ax = 0x14;  // the handler that was there before
    int33(&previous);
  }
  closegraph();
  return 0;
}
