// The one-line text editor every field of the system is typed in: the Hangul
// form (keys through the Hangul automaton) and the plain ASCII form with digit
// filtering and masking; both paste the desktop's clipboard, and the Hangul
// form turns a syllable into Hanja. Owns `line_editor`, the working state
// both forms share, and `line_editor_services`.
#pragma once
#include <cstdint>

constexpr int LINE_TEXT_BYTES = 80;  // working text, terminator included

// The edit in progress (one at a time).
struct LineEditor {
  char text[LINE_TEXT_BYTES];     // the text being edited, zero-terminated; the caller's buffer is written on accept
  uint8_t wide[LINE_TEXT_BYTES];  // Hangul form: 1 where a byte belongs to a two-byte character
  int16_t n;                      // length of the working text in bytes
  int16_t room;                   // Hangul form: limit - n, the bytes still free
};
extern LineEditor line_editor;

// Plain form filters.
constexpr int FILTER_ANY = 0;     // every printable character, shown as typed
constexpr int FILTER_NUMBER = 2;  // only digits, '-' and ','
constexpr int FILTER_MASKED = 3;  // every printable character, shown as '*'

// Ending keys: 13 (Enter) and 1 (Ctrl-A) accept; 27 cancels (Esc, Ctrl-B, a
// mouse press); any other non-printable key accepts and is returned.
constexpr int EDIT_ACCEPT = 13;
constexpr int EDIT_CANCEL = 27;

// What the layers above lend the editor; the widgets set it at start-up
// (connect_line_editor). A null member: the editor goes without.
struct LineEditorServices {
  // Shows a Johab text on the message line.
  void (*notice)(const char* johab);
  // Opens the Hanja candidate box for the syllable whose cell is at (x, y);
  // the chosen Hanja's code, or 0 when the box was closed without one.
  // Sets *no_dictionary when there is no dictionary to look in.
  uint16_t (*choose_hanja)(uint16_t syllable, int16_t x, int16_t y, bool* no_dictionary);
};
extern LineEditorServices line_editor_services;

// The Hanja key as the BIOS gives it: F9 (the window host makes the
// keyboard's Hanja key and a Right Ctrl pressed alone F9 too).
constexpr uint16_t KEY_HANJA = 0x143;
// Paste: Ctrl-V, or Insert with a Shift held.
constexpr uint16_t KEY_CTRL_V = 0x16;
constexpr uint16_t KEY_INSERT = 0x152;

// Hangul form at the text cursor. text: the caller's zero-terminated Johab
// buffer of at least limit + 1 bytes, written only on accept.
int edit_line(char* text, int limit);
// Plain form at the text cursor: only printable ASCII can be typed.
int edit_line_plain(char* text, int limit, int filter);
