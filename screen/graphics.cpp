// Starting the graphics screen and the small drawing helpers every screen
// shares. Owns max_x, max_y, graphics_driver, graphics_mode, graphics_result
// and write_mode_shadow.
#include "screen/graphics.h"

#include "platform/graph.h"

int16_t max_x = 0;
int16_t max_y = 0;
int16_t graphics_driver = 0;
int16_t graphics_mode = 0;
int16_t graphics_result = 0;
uint8_t write_mode_shadow = 0;

int graphics_start(int16_t driver) {
  int chosen_driver = driver, chosen_mode = graphics_mode;
  if (chosen_driver == DETECT) detectgraph(&chosen_driver, &chosen_mode);
  graphics_driver = int16_t(chosen_driver);
  graphics_mode = int16_t(chosen_mode);
  // Only the linked-in EGA/VGA driver can run; anything else is refused
  // before the screen is touched.
  if (chosen_driver != EGA && chosen_driver != VGA) return -1;
  graphics_result = int16_t(registerbgidriver(EGAVGA_driver));
  if (graphics_result < 0) return -1;
  initgraph(&chosen_driver, &chosen_mode, "");
  graphics_result = int16_t(graphresult());
  if (graphics_result != grOk) return -1;
  graphics_driver = int16_t(chosen_driver);
  graphics_mode = int16_t(chosen_mode);
  cleardevice();
  max_x = int16_t(getmaxx());
  max_y = int16_t(getmaxy());
  return 0;
}

void set_write_mode(uint8_t mode) {
  write_mode_shadow = mode;
  setwritemode(mode);
}

void invert_box(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  setwritemode(XOR_PUT);
  setcolor(15);
  for (int y = y1; y <= y2; ++y) line(x1, y, x2, y);
  setwritemode(COPY_PUT);
}
