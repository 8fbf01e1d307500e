// The one-line text editor every field of the system is typed in: the Hangul
// form (keys through the Hangul automaton) and the plain ASCII form with digit
// filtering and masking. Owns `line_editor`, the working state both forms share.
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

// Hangul form at the text cursor. text: the caller's zero-terminated Johab
// buffer of at least limit + 1 bytes, written only on accept.
int edit_line(char* text, int limit);
// Plain form at the text cursor: only printable ASCII can be typed.
int edit_line_plain(char* text, int limit, int filter);
