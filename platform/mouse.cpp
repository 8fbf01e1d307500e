// The int 33h mouse driver: the services the system calls, one case each, and
// the host's side that moves the pointer and reports button events, calling
// the installed event handler as the driver does at interrupt time.
// Owns the MouseDriver record and mouse_driver_change_count.
#include "platform/mouse.h"

#include "platform/pc.h"
#include "platform/vga.h"

uint32_t mouse_driver_change_count = 0;

namespace {

constexpr uint16_t BUTTON_LEFT = 1;
constexpr uint16_t BUTTON_RIGHT = 2;
constexpr int SCREEN_WIDTH = 640;
constexpr int DEFAULT_LINES = 480;  // before any graphics mode is set

struct MouseDriver {
  bool installed = true;  // a driver answers int 33h
  int x = 320;            // the pointer, always inside the ranges
  int y = 240;
  uint16_t buttons = 0;  // bit 0 left, bit 1 right
  int min_x = 0;         // the ranges of services 7 and 8
  int max_x = SCREEN_WIDTH - 1;
  int min_y = 0;
  int max_y = DEFAULT_LINES - 1;
  int hidden = -1;            // the driver's hidden counter: shown at 0, hidden below
  uint16_t handler_mask = 0;  // the conditions the handler asked for
  MouseHandler handler = nullptr;
};

MouseDriver driver;

int clamp(int value, int low, int high) { return value < low ? low : value > high ? high : value; }

// Moves the pointer, kept inside the ranges; a move of the visible cursor is
// a change the host has to show.
void move_pointer(int x, int y) {
  int new_x = clamp(x, driver.min_x, driver.max_x);
  int new_y = clamp(y, driver.min_y, driver.max_y);
  if ((new_x != driver.x || new_y != driver.y) && driver.hidden == 0) mouse_driver_change_count++;
  driver.x = new_x;
  driver.y = new_y;
}

void set_hidden(int hidden) {
  if ((hidden == 0) != (driver.hidden == 0)) mouse_driver_change_count++;
  driver.hidden = hidden;
}

// Services 7 and 8 take the two limits in either order.
void set_range(int* low, int* high, uint16_t a, uint16_t b) {
  int first = static_cast<int16_t>(a);
  int second = static_cast<int16_t>(b);
  *low = first < second ? first : second;
  *high = first < second ? second : first;
}

}  // namespace

void int33(MouseRegs* regs) {
  if (!driver.installed) return;  // the vector points at an IRET: nothing changes
  switch (regs->ax) {
    case 0x00: {  // reset driver and read status
      int lines = vga_lines() > 0 ? vga_lines() : DEFAULT_LINES;
      driver.min_x = 0;
      driver.max_x = SCREEN_WIDTH - 1;
      driver.min_y = 0;
      driver.max_y = lines - 1;
      set_hidden(-1);
      move_pointer(SCREEN_WIDTH / 2, lines / 2);
      driver.handler_mask = 0;
      driver.handler = nullptr;
      regs->ax = 0xFFFF;
      regs->bx = 2;  // two buttons
      break;
    }
    case 0x01:  // show cursor
      if (driver.hidden < 0) set_hidden(driver.hidden + 1);
      break;
    case 0x02:  // hide cursor
      set_hidden(driver.hidden - 1);
      break;
    case 0x03:  // get position and button status
      // The loops that wait for a release ask here: the host runs meanwhile.
      pc_poll();
      regs->bx = driver.buttons;
      regs->cx = static_cast<uint16_t>(driver.x);
      regs->dx = static_cast<uint16_t>(driver.y);
      break;
    case 0x04:  // set pointer position
      move_pointer(static_cast<int16_t>(regs->cx), static_cast<int16_t>(regs->dx));
      break;
    case 0x07:  // set horizontal range
      set_range(&driver.min_x, &driver.max_x, regs->cx, regs->dx);
      move_pointer(driver.x, driver.y);
      break;
    case 0x08:  // set vertical range
      set_range(&driver.min_y, &driver.max_y, regs->cx, regs->dx);
      move_pointer(driver.x, driver.y);
      break;
    case 0x14: {  // exchange event handler
      uint16_t old_mask = driver.handler_mask;
      MouseHandler old_handler = driver.handler;
      driver.handler_mask = regs->cx;
      driver.handler = regs->handler;
      regs->cx = old_mask;
      regs->handler = old_handler;
      break;
    }
    default:  // a service this driver does not offer: registers unchanged
      break;
  }
}

void mouse_driver_set_installed(bool installed) { driver.installed = installed; }

void mouse_driver_button(int button, bool pressed, int x, int y) {
  if (!driver.installed) return;
  move_pointer(x, y);
  uint16_t bit = button == 0 ? BUTTON_LEFT : BUTTON_RIGHT;
  if (pressed) {
    driver.buttons |= bit;
  } else {
    driver.buttons &= static_cast<uint16_t>(~bit);
  }
  // 2 left pressed, 4 left released, 8 right pressed, 16 right released.
  uint16_t condition = static_cast<uint16_t>((pressed ? 2 : 4) << (button == 0 ? 0 : 2));
  if (driver.handler != nullptr && (driver.handler_mask & condition)) {
    driver.handler(condition, driver.buttons, static_cast<uint16_t>(driver.x), static_cast<uint16_t>(driver.y));
  }
}

void mouse_driver_motion(int x, int y) {
  if (driver.installed) move_pointer(x, y);
}

bool mouse_driver_cursor_shown() { return driver.installed && driver.hidden == 0; }

int mouse_driver_x() { return driver.x; }

int mouse_driver_y() { return driver.y; }
