// Keys from the BIOS keyboard, the caret timing taken from the platform's
// tick, and the click tone. Owns caret_period.
#pragma once
#include <cstdint>

// The key codes of the whole system, as read_key returns them: the ASCII code
// of a key that has one, else 0x100 + the scan code.
constexpr uint16_t KEY_CTRL_A = 1;
constexpr uint16_t KEY_CTRL_B = 2;
constexpr uint16_t KEY_BACKSPACE = 8;
constexpr uint16_t KEY_TAB = 9;
constexpr uint16_t KEY_ENTER = 13;
constexpr uint16_t KEY_CTRL_Y = 25;
constexpr uint16_t KEY_ESC = 27;
constexpr uint16_t KEY_SPACE = 32;
constexpr uint16_t KEY_ALT_C = 0x12E;
constexpr uint16_t KEY_ALT_B = 0x130;
constexpr uint16_t KEY_ALT_M = 0x132;
constexpr uint16_t KEY_F1 = 0x13B;
constexpr uint16_t KEY_F3 = 0x13D;
constexpr uint16_t KEY_F8 = 0x142;
constexpr uint16_t KEY_F10 = 0x144;
constexpr uint16_t KEY_HOME = 0x147;
constexpr uint16_t KEY_UP = 0x148;
constexpr uint16_t KEY_PGUP = 0x149;
constexpr uint16_t KEY_LEFT = 0x14B;
constexpr uint16_t KEY_RIGHT = 0x14D;
constexpr uint16_t KEY_END = 0x14F;
constexpr uint16_t KEY_DOWN = 0x150;
constexpr uint16_t KEY_PGDN = 0x151;

// Key polls between two toggles of the text caret: about one BIOS tick.
extern uint16_t caret_period;

// Waits for a keystroke: its ASCII code, or 0x100 + the scan code when the
// ASCII code is 0.
uint16_t read_key();
// Throws away every keystroke typed ahead.
void flush_keys();
// Puts into caret_period the tick-count reads a loop counts in one BIOS tick
// on this platform, without waiting for the tick.
void calibrate_timing();
// 500 Hz for 50 ms on the speaker.
void click_sound();
