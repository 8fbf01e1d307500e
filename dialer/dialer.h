// The phone dialer window: the phone book on screen, dialling through a
// Hayes-style modem on a serial port. Owns the dialer's view state
// (`dialer_view`) and its screen layout (`dialer_layout`).
#pragma once
#include <cstdint>

#include "screen/mouse_layer.h"
#include "dialer/modem.h"
#include "dialer/phone_book.h"

constexpr int DIALER_BUTTONS = 6;
constexpr int DIALER_ROWS = PHONE_PAGE_ENTRIES;

// Buttons, 1-based as the view state counts them.
constexpr int BUTTON_DIAL = 1;      // 걸기: sorts the book and shows its first page
constexpr int BUTTON_REGISTER = 2;  // 등록
constexpr int BUTTON_MODIFY = 3;    // 수정: while selected, activating a row edits it
constexpr int BUTTON_PORT = 4;      // 포트
constexpr int BUTTON_HANG_UP = 5;   // 끊기
constexpr int BUTTON_REDIAL = 6;    // 재: the last number again (also F3)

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
  int16_t button;  // selected button, 1-6; 수정 selected is modify mode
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

// Runs the dialer on number (a tel: link, mibo --dial): the number shown with
// its entry when the book has it (the same digits dialed), else in the first
// free row; it is dialed at once, and a number not in the book is offered
// for registering afterwards. 0, or -1 as phone_dialer_run.
int phone_dialer_run_number(const char* number);

// Dials the number of list row (1-10) of the page buffer, with the redials
// the settings ask for (modem_call).
void modem_dial(int row);
