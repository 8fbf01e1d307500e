// The one key table of both hosts: every key of a US PC keyboard by its scan
// code, with the BIOS keystroke (scan code * 256 + ASCII) it gives alone and
// with Shift, Ctrl or Alt, and the name scripts call it by. The window host
// turns its host keys into scan codes and asks here for the keystroke; the
// script host looks keys up by name. Owns no state: the table is constant.
#pragma once
#include <cstdint>

// Scan codes of the modifier keys (they give no keystroke of their own).
constexpr uint8_t KEY_SCAN_CTRL = 0x1D;
constexpr uint8_t KEY_SCAN_LEFT_SHIFT = 0x2A;
constexpr uint8_t KEY_SCAN_RIGHT_SHIFT = 0x36;
constexpr uint8_t KEY_SCAN_ALT = 0x38;
constexpr uint8_t KEY_SCAN_CAPS_LOCK = 0x3A;

// The keystroke the BIOS puts in its buffer for the key with this scan code
// under these shift flags (bios.h): Alt wins over Ctrl, Ctrl over Shift, and
// Caps Lock inverts Shift for letters only. 0 when the BIOS gives none (an
// unknown scan code, a modifier, Ctrl with a digit other than 2 or 6).
uint16_t key_table_keystroke(uint8_t scan, uint8_t shift_flags);

// The scan code of a key by its script name: Enter Esc Tab Backspace Space Up
// Down Left Right Home End PgUp PgDn Insert Delete F1 ... F12 (any case), or a
// character the key gives without Shift ("a", "1", ","). false when unknown.
bool key_table_from_name(const char* name, uint8_t* scan);

// The key that types the printable ASCII character c on the main keyboard,
// and whether it needs Shift for it (without Caps Lock). false for others.
bool key_table_from_char(char c, uint8_t* scan, bool* shifted);

// A whole key as a script writes it: prefixes Shift- (the left one), LShift-,
// RShift-, Ctrl-, Alt- in any order before a name or a character. A character
// stands for the keystroke that types it: a letter gets the left Shift when its
// case differs from what Caps Lock gives, a shifted symbol always; after Ctrl-
// or Alt- a letter's case does not matter. caps_lock is the Caps Lock state.
// Gives the keystroke and the shift flags while the key is down (Caps Lock
// included); false when the name is unknown or the BIOS gives no keystroke.
// C@K is the printable character C typed on the key K names (its scan code and
// Shift), as a desktop layout other than US gives it: "a@q" is an a on the q
// key; K must be a key that types, without Ctrl- or Alt-.
bool key_table_parse(const char* text, bool caps_lock, uint16_t* keystroke, uint8_t* flags);
