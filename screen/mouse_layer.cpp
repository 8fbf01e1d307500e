// The mouse layer of the Menu program over the int 33h driver. The driver calls
// the event handler between any two steps of the program; it only stores the
// event. Owns mouse_event, mouse_present, the cursor state and the handler
// that was installed before ours.
#include "screen/mouse_layer.h"

#include "screen/graphics.h"
#include "platform/mouse.h"

MouseEvent mouse_event = {0, 0, 0, 0};
uint8_t mouse_present = 0;
int16_t mouse_cursor_state = -1;
uint8_t mouse_show_enable = 1;

namespace {

// Driver services.
constexpr uint16_t MOUSE_RESET = 0x00;
constexpr uint16_t MOUSE_SHOW_CURSOR = 0x01;
constexpr uint16_t MOUSE_HIDE_CURSOR = 0x02;
constexpr uint16_t MOUSE_GET_POSITION = 0x03;
constexpr uint16_t MOUSE_SET_POSITION = 0x04;
constexpr uint16_t MOUSE_X_RANGE = 0x07;
constexpr uint16_t MOUSE_Y_RANGE = 0x08;
constexpr uint16_t MOUSE_EXCHANGE_HANDLER = 0x14;
constexpr uint16_t MOUSE_INSTALLED = 0xFFFF;

// The handler and mask in place before mouse_install_handler.
struct SavedHandler {
  uint16_t mask = 0;
  MouseHandler handler = nullptr;
};

SavedHandler saved_handler;

MouseRegs call_driver(uint16_t service, uint16_t cx = 0, uint16_t dx = 0) {
  MouseRegs regs;
  regs.ax = service;
  regs.cx = cx;
  regs.dx = dx;
  int33(&regs);
  return regs;
}

// Called by the driver with AX = condition, BX = buttons, CX = x, DX = y.
void mouse_event_handler(uint16_t condition, uint16_t buttons, uint16_t x, uint16_t y) {
  mouse_event.condition = condition;
  mouse_event.buttons = buttons;
  mouse_event.x = int16_t(x);
  mouse_event.y = int16_t(y);
}

}  // namespace

int mouse_init() {
  if (call_driver(MOUSE_RESET).ax != MOUSE_INSTALLED) return -1;
  mouse_cursor_state = -1;  // the reset hid the driver's cursor
  call_driver(MOUSE_X_RANGE, 0, uint16_t(max_x));
  call_driver(MOUSE_Y_RANGE, 0, uint16_t(max_y));
  return 0;
}

void mouse_install_handler(uint16_t mask) {
  MouseRegs regs;
  regs.ax = MOUSE_EXCHANGE_HANDLER;
  regs.cx = mask;
  regs.handler = mouse_event_handler;
  int33(&regs);
  saved_handler.mask = regs.cx;
  saved_handler.handler = regs.handler;
}

void mouse_restore_handler() {
  MouseRegs regs;
  regs.ax = MOUSE_EXCHANGE_HANDLER;
  regs.cx = saved_handler.mask;
  regs.handler = saved_handler.handler;
  int33(&regs);
}

void mouse_show() {
  if (!mouse_present || !mouse_show_enable) return;
  if (mouse_cursor_state < 0) {
    call_driver(MOUSE_SHOW_CURSOR);
    ++mouse_cursor_state;
  }
}

void mouse_hide() {
  if (!mouse_present || mouse_cursor_state != 0) return;
  --mouse_cursor_state;
  call_driver(MOUSE_HIDE_CURSOR);
}

void mouse_move(int16_t x, int16_t y) {
  if (!mouse_present) return;
  call_driver(MOUSE_SET_POSITION, uint16_t(x), uint16_t(y));
}

int16_t mouse_x() {
  if (!mouse_present) return 0;
  return int16_t(call_driver(MOUSE_GET_POSITION).cx);
}

int16_t mouse_y() {
  if (!mouse_present) return 0;
  return int16_t(call_driver(MOUSE_GET_POSITION).dx);
}

void mouse_layer_restart() {
  mouse_event = {0, 0, 0, 0};
  mouse_present = 0;
  mouse_cursor_state = -1;
  mouse_show_enable = 1;
}
