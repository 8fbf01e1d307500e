// The Menu program mibomain: starts the PC it runs on, brings the menu up,
// runs the event loop and ends through the shutdown. Reads no arguments.
// Owns nothing.
#include "menu/main_loop.h"
#include "platform/pc.h"

int main() {
  // Without a host there is no screen, keyboard or mouse to run on.
  if (pc_start("mibomain") != 0) return 1;
  menu_start();
  run_event_loop();
  menu_shutdown();
}
