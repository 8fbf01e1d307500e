// Input helpers shared by the registration form and the icon editor: the
// click-sound flag they sound their clicks by and toggle on F8, the check for
// a waiting key and the busy-wait for the left button's release.
// Owns icon_click_flag (a pointer at the Menu program's own flag).
#pragma once
#include <cstdint>

// Keys the form and the editor act on besides those of hangul/keyboard.h.
constexpr uint16_t FORM_KEY_TAB = 9;
constexpr uint16_t FORM_KEY_ENTER = 13;
constexpr uint16_t FORM_KEY_ESC = 27;

// The Menu program points this at its run state's sound_on before it opens
// the form; until then it points at a flag of its own that is off.
inline uint8_t icon_click_flag_unset = 0;
inline uint8_t* icon_click_flag = &icon_click_flag_unset;

// The click tone when the flag is set.
void icon_click();
// F8: the click tone, then the flag toggled.
void icon_toggle_click();
// True when a keystroke waits in the type-ahead buffer.
bool icon_key_waiting();
// Polls until the last mouse event is the left button's release, or until the
// program is asked to end (window closed, SIGTERM). True when the release
// came; false when the wait ended without it, so the button is still down and
// the press may not be taken as a click.
bool wait_left_release();
