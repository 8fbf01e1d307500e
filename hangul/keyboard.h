// Keys from the BIOS keyboard, the caret timing calibrated against the BIOS
// tick, and the click tone. Owns caret_period.
#pragma once
#include <cstdint>

// Key codes read_key returns for keys without an ASCII code: 0x100 + scan code.
constexpr uint16_t KEY_F1 = 0x13B;
constexpr uint16_t KEY_F8 = 0x142;
constexpr uint16_t KEY_F10 = 0x144;
constexpr uint16_t KEY_UP = 0x148;
constexpr uint16_t KEY_LEFT = 0x14B;
constexpr uint16_t KEY_RIGHT = 0x14D;
constexpr uint16_t KEY_DOWN = 0x150;
constexpr uint16_t KEY_ALT_C = 0x12E;

// Key polls between two toggles of the text caret: about one BIOS tick.
extern uint16_t caret_period;

// Waits for a keystroke: its ASCII code, or 0x100 + the scan code when the
// ASCII code is 0.
uint16_t read_key();
// Throws away every keystroke typed ahead.
void flush_keys();
// Counts the tick-count reads that fit in one BIOS tick into caret_period.
void calibrate_timing();
// 500 Hz for 50 ms on the speaker.
void click_sound();
