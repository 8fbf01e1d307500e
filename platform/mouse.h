// The int 33h mouse driver: services 0 (reset), 1 (show), 2 (hide), 3 (position
// and buttons), 4 (set position), 7 and 8 (ranges) and 0x14 (exchange event
// handler). Owns the driver's pointer, buttons, ranges, hidden counter and the
// installed handler, which it calls on every button event in the handler's mask.
#pragma once
#include <cstdint>

// The handler the driver calls "at interrupt time" with AX = condition,
// BX = buttons, CX = x, DX = y.
using MouseHandler = void (*)(uint16_t condition, uint16_t buttons, uint16_t x, uint16_t y);

// Registers in and out of int 33h. handler stands for ES:DX of service 0x14.
struct MouseRegs {
  uint16_t ax = 0;
  uint16_t bx = 0;
  uint16_t cx = 0;
  uint16_t dx = 0;
  MouseHandler handler = nullptr;
};

void int33(MouseRegs* regs);

// ---- the host's side ----
// Whether a driver answers service 0 (MIBO_MOUSE=none takes it away).
void mouse_driver_set_installed(bool installed);
// A button event: button 0 left, 1 right. Moves the pointer to (x, y) (clamped
// to the ranges) and calls the handler when the condition is in its mask.
void mouse_driver_button(int button, bool pressed, int x, int y);
// The pointer moved; no event (the handler is never asked for movement here).
void mouse_driver_motion(int x, int y);
// The driver's cursor is shown (its hidden counter is 0).
bool mouse_driver_cursor_shown();
int mouse_driver_x();
int mouse_driver_y();
// Counts show/hide changes and pointer moves while shown, so hosts redraw the cursor.
extern uint32_t mouse_driver_change_count;
