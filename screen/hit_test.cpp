// Rectangle hit tests shared by the Menu program's and the Installer's builds.
// Owns no state.
#include "screen/mouse_layer.h"

// A linear scan: with overlapping rectangles the lowest index wins.
uint8_t hit_test(const HitRect* rects, int16_t x, int16_t y, int count) {
  for (int i = 0; i < count; ++i) {
    const HitRect& r = rects[i];
    if (r.x1 <= x && x <= r.x2 && r.y1 <= y && y <= r.y2) return uint8_t(i + 1);
  }
  return 0;
}

void set_hit_rect(HitRect* rect, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  rect->x1 = x1;
  rect->y1 = y1;
  rect->x2 = x2;
  rect->y2 = y2;
}

uint8_t point_in_box(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t px, int16_t py) {
  return x1 < px && px < x2 && y1 < py && py < y2 ? 1 : 0;
}
