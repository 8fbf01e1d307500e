// The graphics screen of the screen toolkit: start-up through the drawing
// library with the EGA/VGA driver linked in, the screen extents every screen
// places itself by, the write-mode shadow and the white XOR mark of a box.
// Owns max_x, max_y, the chosen driver and mode, the last result and the shadow.
#pragma once
#include <cstdint>

// Largest coordinates of the screen, set by graphics_start (639 x 479 on a
// VGA, 639 x 349 on an EGA).
extern int16_t max_x;
extern int16_t max_y;
// The driver and mode given to initgraph, and the last result of the driver
// registration or of graphresult.
extern int16_t graphics_driver;
extern int16_t graphics_mode;
extern int16_t graphics_result;
// The last mode set through set_write_mode (0 copy, 1 XOR); the caret reads it
// to put the mode back after drawing itself.
extern uint8_t write_mode_shadow;

// driver 0 detects the adapter. 0 when the screen is in graphics mode and
// cleared, -1 (nothing printed, the screen as it was) on a CGA, a Hercules
// card, a failed registration or an initgraph error.
int graphics_start(int16_t driver);
void set_write_mode(uint8_t mode);
// XOR-fills the box with white, so a second call restores it. Leaves the write
// mode at copy and the colour at 15, without touching the shadow.
void invert_box(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
