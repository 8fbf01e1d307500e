// The mouse layer over the int 33h driver: reset and ranges, the event handler
// the driver calls at interrupt time, the cursor's visible/hidden switch, the
// pointer position, and the rectangle hit tests every clickable screen uses.
// Owns mouse_event, mouse_present, the cursor state and the saved handler.
#pragma once
#include <cstdint>

// Event conditions as the driver reports them.
constexpr uint16_t MOUSE_LEFT_PRESSED = 2;
constexpr uint16_t MOUSE_LEFT_RELEASED = 4;
constexpr uint16_t MOUSE_RIGHT_PRESSED = 8;
constexpr uint16_t MOUSE_RIGHT_RELEASED = 16;
// Both buttons pressed and released, no movement: what the Menu program asks for.
constexpr uint16_t MOUSE_BUTTON_EVENTS = 30;

// The latest button event; every event overwrites all four fields, nothing
// clears them. condition 0: no event yet, or no mouse.
struct MouseEvent {
  uint16_t condition;  // 2, 4, 8 or 16
  uint16_t buttons;    // the driver's button state at that event
  int16_t x;           // pointer position in screen pixels at that event
  int16_t y;
};
static_assert(sizeof(MouseEvent) == 8);

// The inclusive corners of a screen rectangle (x1 <= x2, y1 <= y2). Tables of
// them are plain arrays, element i for the thing numbered i + 1.
struct HitRect {
  int16_t x1;
  int16_t y1;
  int16_t x2;
  int16_t y2;
};
static_assert(sizeof(HitRect) == 8);

extern MouseEvent mouse_event;
// 1 after a successful mouse_init, set by the caller; 0 otherwise.
extern uint8_t mouse_present;
// 0 while the driver's cursor is shown, -1 while hidden.
extern int16_t mouse_cursor_state;
// mouse_show does nothing while this is 0; it is always 1.
extern uint8_t mouse_show_enable;

// 0 when a driver answers (the cursor is then hidden and confined to the
// screen), -1 when none is installed. Call after graphics_start.
int mouse_init();
// The layer's records back to their state at program start.
void mouse_layer_restart();
// Installs the event handler for mask and keeps the previous handler and mask.
void mouse_install_handler(uint16_t mask);
// Puts the previous handler back with its mask.
void mouse_restore_handler();
// A visible/hidden switch, not a counter: one show after any number of hides
// makes the cursor visible. Each goes to the driver only on a change.
void mouse_show();
void mouse_hide();
void mouse_move(int16_t x, int16_t y);
// Polls until mouse_event.condition is condition (a button's release), or
// until the program is asked to end (window closed, SIGTERM), as every screen
// waits for a release. True when the condition came; false when the wait
// ended without it, so the button is still down and nothing may be taken as
// a click.
bool wait_mouse_condition(uint16_t condition);
// The pointer's position now, from the driver (0 without a mouse).
int16_t mouse_x();
int16_t mouse_y();

// 1 + the index of the first rectangle of rects[0 .. count - 1] that holds
// (x, y), edges included; 0 when none does.
uint8_t hit_test(const HitRect* rects, int16_t x, int16_t y, int count);
void set_hit_rect(HitRect* rect, int16_t x1, int16_t y1, int16_t x2, int16_t y2);
// 1 when (px, py) is strictly inside the box, 0 on or outside its edge.
uint8_t point_in_box(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t px, int16_t py);
