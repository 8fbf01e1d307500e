// The Menu program's life: start-up in its fixed order, the event loop over
// keyboard and mouse with the dispatch of command codes, and the shutdown that
// writes the state back and starts the chosen program or exits.
// Owns no state beyond menu_state (appcore/menu_state.h).
#pragma once
#include <cstdint>

// The start-up in its fixed order (startup.cpp): graphics, fonts, timing,
// mouse, desktop, the folder's lock, the menu file, the icon library, the
// options, the bar and the icon grid. 0 when the menu is up; otherwise the
// program has already ended (text-mode messages with exit code 0, or a
// silent exit 119).
int menu_start();
// Runs until the user quits, a program is to be started, or the window is
// closed.
void run_event_loop();
// Writes the state back, closes everything, then starts the chosen program or
// exits with 119. Does not return.
[[noreturn]] void menu_shutdown();
// Shutdown from closing the graphics on (also after a failed start-up step):
// nothing is written. Does not return.
[[noreturn]] void menu_halt(int exit_code);

// One key of the event loop, one left or right press at (x, y), one command
// code: exposed for the tests of the key and mouse rules.
// handle_menu_key is false for a key the table does not bind.
bool handle_menu_key(uint16_t key);
void handle_left_press(int x, int y);
void handle_right_press(int x, int y);
void dispatch_command(int code);
