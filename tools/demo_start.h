// Start and end of the demonstration programs of the Hangul text kit
// (typing_demo, showcase): the PC, the graphics screen, the fonts and the
// mouse with its event handler, in the Menu program's order, and back.
// No state of its own: the mouse layer owns mouse_present and mouse_event.
#pragma once
#include <cstdio>

#include "hangul/font.h"
#include "screen/graphics.h"
#include "screen/mouse_layer.h"
#include "platform/graph.h"
#include "platform/pc.h"

// 0 when the screen and the fonts are up, the mouse too when there is one;
// otherwise a line on standard output and -1, with everything closed again.
inline int demo_start(const char* program_name) {
  if (pc_start(program_name) != 0) return -1;
  if (graphics_start(0) != 0) {
    std::printf("%s: no EGA or VGA graphics screen\n", program_name);
    pc_stop();
    return -1;
  }
  if (font_init() != 0) {
    closegraph();
    std::printf("%s: no memory for the fonts\n", program_name);
    pc_stop();
    return -1;
  }
  if (mouse_init() == 0) {
    mouse_present = 1;
    mouse_install_handler(MOUSE_BUTTON_EVENTS);
  } else {
    mouse_present = 0;
    mouse_event.condition = 0;
  }
  return 0;
}

inline void demo_end() {
  if (mouse_present) mouse_restore_handler();
  font_release();
  closegraph();
  pc_stop();
}
