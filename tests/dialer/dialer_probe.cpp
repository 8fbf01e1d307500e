// A small program for the dialer's tests: starts the screen, fonts, caret
// timing, widget colours and mouse as the Menu program does, draws a plain
// desktop, runs the dialer over it and prints its result and the view state
// it ended in. DIALER_SOUND=1 starts with the click sound on. Built with
// DIALER_END_WHILE_HELD, every wait for a button's release finds instead that
// the program is asked to end (the window closed with the button held).
#include <cstdio>
#include <cstdlib>

#include "dialer/dialer.h"
#include "dialer/phone_book.h"
#include "hangul/font.h"
#include "screen/graphics.h"
#include "screen/keyboard.h"
#include "screen/mouse_layer.h"
#include "widgets/widgets.h"
#include "appcore/menu_state.h"
#include "platform/graph.h"
#include "platform/host/host.h"
#include "platform/pc.h"

#ifdef DIALER_END_WHILE_HELD
// Takes the place of the Menu program's busy-wait for a release.
bool wait_mouse_condition(uint16_t condition) {
  pc_end_flag = true;
  return mouse_event.condition == condition;
}
#endif

int main() {
  if (pc_start("dialer_probe") != 0) return 1;
  if (graphics_start(0) != 0 || font_init() != 0) return 2;
  calibrate_timing();
  reset_widget_colours();
  if (mouse_init() == 0) {
    mouse_present = 1;
    mouse_install_handler(MOUSE_BUTTON_EVENTS);
  }
  const char* sound = std::getenv("DIALER_SOUND");
  menu_state.sound_on = sound != nullptr && sound[0] == '1';
  mouse_hide();
  setfillstyle(SOLID_FILL, 3);
  bar(0, 0, max_x, max_y);
  mouse_show();

  int result = phone_dialer_run();
  const DialerView& v = dialer_view;
  std::printf("dialer %d top %d row %d tab %d button %d focus %d marked %d marks %d port %d sound %d count %d\n",
              result, v.top, v.row, v.tab, v.button, v.focus, v.marked_row, v.mark_count, int(phone_book.header.port),
              int(menu_state.sound_on), int(phone_book.header.count));

  if (mouse_present) mouse_restore_handler();
  font_release();
  closegraph();
  return 0;
}
