// The phone dialer window: the phone book on screen, dialling through a
// Hayes-style modem on a serial port. Owns the dialer's view state
// (`dialer_view`) and its screen layout (`dialer_layout`).
#pragma once
#include <cstdint>

#include "screen/mouse_layer.h"
#include "dialer/phone_book.h"

constexpr int DIALER_BUTTONS = 5;
constexpr int DIALER_ROWS = PHONE_PAGE_ENTRIES;

// Buttons, 1-based as the view state counts them.
constexpr int BUTTON_DIAL = 1;      // 걸기: sorts the book and shows its first page
constexpr int BUTTON_REGISTER = 2;  // 등록
constexpr int BUTTON_MODIFY = 3;    // 수정: while selected, activating a row edits it
constexpr int BUTTON_PORT = 4;      // 포트
constexpr int BUTTON_HANG_UP = 5;   // 끊기

// The area that keys act on.
enum DialerFocus : uint8_t {
  FOCUS_LIST,
  FOCUS_TABS,
  FOCUS_BUTTONS,
};

// The view state, reset each time the dialer opens.
struct DialerView {
  int16_t top;       // index of the entry in list row 1, 0 ... count
  int16_t row;       // selected list row, 1-10
  int16_t prev_row;  // the row drawn as selected before the last move
  int16_t tab;       // selected tab, 1-14
  int16_t prev_tab;
  int16_t button;  // selected button, 1-5; 수정 selected is modify mode
  int16_t prev_button;
  uint8_t focus;       // a DialerFocus
  int16_t marked_row;  // the row that carries the dial mark, 1-10
  int16_t mark_count;  // activations of the marked row so far, 0-2
  uint8_t closing;     // Esc or the right button: the loop ends
};
extern DialerView dialer_view;

// Where everything lies, from the centre of the screen; set when it opens.
struct DialerLayout {
  int16_t cx, cy;                        // max_x / 2, max_y / 2
  HitRect rows[DIALER_ROWS];             // list rows 1-10
  HitRect tabs[PHONE_TAB_COUNT];         // the staircase of tabs 1-14
  HitRect buttons[DIALER_BUTTONS];       // what a click on a button hits
  HitRect button_faces[DIALER_BUTTONS];  // the drawn buttons, for their looks
  HitRect arrows[2];                     // up arrow (PgUp), down arrow (PgDn)
};
extern DialerLayout dialer_layout;

// Runs the dialer until the user closes it: 0, or -1 when the phone book
// cannot be opened (a box says so; the dialer's window is not drawn).
int phone_dialer_run();

// The modem on the port of the phone book's header (0 = COM1).
// Initialises the port (1200 bit/s, 7 data bits, no parity, one stop bit) and
// sends text a character at a time, discarding a byte the modem sent first.
// false, with nothing sent, when no device answers on the port.
bool modem_send(const char* text);
// Sends "atdt" + the number of list row (1-10) + CR, waits 10 seconds on the
// platform's clock, then hangs up. With no device on the port the message
// line says so, and the wait is the same.
void modem_dial(int row);
// Sends "++++".
void modem_hang_up();
