// The line editor: draws the old text at the text cursor, appends what is
// typed, takes back the last character with Backspace, clears with Ctrl-Y and
// returns the key that ended the edit. Owns `line_editor`.
#include "hangul/line_editor.h"

#include <cstring>

#include "hangul/font.h"
#include "hangul/hangul_input.h"
#include "screen/keyboard.h"
#include "screen/mouse_layer.h"

LineEditor line_editor = {};

namespace {

bool is_printable_key(int key) { return key >= 0x20 && key <= 0x7E; }

// The working text holds at most LINE_TEXT_BYTES - 1 bytes, so no limit may be larger.
int usable_limit(int limit) {
  if (limit < 0) return 0;
  return limit < LINE_TEXT_BYTES - 1 ? limit : LINE_TEXT_BYTES - 1;
}

// Starts an edit from the caller's text: copies it into the working text and
// draws it at the cursor. An old text longer than the limit is kept whole
// (nothing more can be typed until it is shorter); only what exceeds the
// working text itself is left out.
void start_edit(const char* text) {
  LineEditor& e = line_editor;
  std::memset(e.text, 0, sizeof e.text);
  std::memset(e.wide, 0, sizeof e.wide);
  size_t length = strnlen(text, LINE_TEXT_BYTES - 1);
  std::memcpy(e.text, text, length);
  e.n = static_cast<int16_t>(length);
  mouse_hide();
  draw_text(text_x, text_y, e.text);
  mouse_show();
}

// Marks every byte that belongs to a two-byte character (a lead byte and the byte after it).
void mark_widths() {
  LineEditor& e = line_editor;
  for (int i = 0; i < e.n; ++i) {
    if (static_cast<uint8_t>(e.text[i]) < 0x80) continue;
    e.wide[i] = 1;
    if (i + 1 < e.n) e.wide[++i] = 1;
  }
}

int accept(char* text, int key) {
  LineEditor& e = line_editor;
  e.text[e.n] = 0;
  std::memcpy(text, e.text, static_cast<size_t>(e.n) + 1);
  return key;
}

// Ctrl-Y: blanks every cell of the text (and the one at the cursor) walking
// back, then steps forward once so the cursor stands at the field's start.
void clear_line() {
  LineEditor& e = line_editor;
  for (int i = 0; i <= e.n; ++i) {
    erase_cell(text_x, text_y, 0);
    cursor_back(0);
  }
  cursor_advance(0);
  std::memset(e.text, 0, sizeof e.text);
  std::memset(e.wide, 0, sizeof e.wide);
  e.n = 0;
}

// Takes the last character away on the screen and in the working text; returns its bytes.
int rub_out_last(bool wide) {
  LineEditor& e = line_editor;
  int bytes = wide && e.n >= 2 ? 2 : 1;
  cursor_back(wide ? 1 : 0);
  erase_cell(text_x, text_y, wide ? 1 : 0);
  e.n = static_cast<int16_t>(e.n - bytes);
  return bytes;
}

void store_syllable(uint8_t high, uint8_t low) {
  LineEditor& e = line_editor;
  put_char(static_cast<uint16_t>(high << 8 | low));
  e.text[e.n] = static_cast<char>(high);
  e.text[e.n + 1] = static_cast<char>(low);
  e.wide[e.n] = 1;
  e.wide[e.n + 1] = 1;
  e.n = static_cast<int16_t>(e.n + 2);
  e.room = static_cast<int16_t>(e.room - 2);
}

bool number_key(int key) { return (key >= '0' && key <= '9') || key == '-' || key == ','; }

}  // namespace

int edit_line(char* text, int limit) {
  LineEditor& e = line_editor;
  limit = usable_limit(limit);
  start_edit(text);
  mark_widths();
  e.room = static_cast<int16_t>(limit - e.n);
  hangul_set_mode(0);
  for (;;) {
    if (e.room < 2 && hangul_state.state != HANGUL_ENGLISH) hangul_reset();
    const uint16_t value = hangul_read(e.room);
    if (hangul_is_commit(value)) {
      const uint16_t low = hangul_read(e.room);
      store_syllable(static_cast<uint8_t>(value & 0xFF), static_cast<uint8_t>(low & 0xFF));
      if (key_event.code != KEY_ENTER) continue;
      // Enter finished the syllable: its queued Enter ends the edit here.
      hangul_reset();
      return accept(text, KEY_ENTER);
    }
    const int key = key_event.code;
    if (key == KEY_CTRL_A || key == KEY_ENTER) return accept(text, key);
    if (key == KEY_CTRL_B || key == KEY_ESC) return EDIT_CANCEL;
    if (key == KEY_BACKSPACE) {
      if (e.n > 0) e.room = static_cast<int16_t>(e.room + rub_out_last(e.wide[e.n - 1] == 1));
    } else if (key == KEY_CTRL_Y) {
      clear_line();
      e.room = static_cast<int16_t>(limit);
      hangul_set_mode(0);
    } else if (is_printable_key(key)) {
      if (e.n < limit) {
        put_char(static_cast<uint16_t>(key));
        e.wide[e.n] = 0;
        e.text[e.n] = static_cast<char>(key);
        e.n += 1;
        e.room -= 1;
      }
    } else {
      return accept(text, key);
    }
  }
}

int edit_line_plain(char* text, int limit, int filter) {
  LineEditor& e = line_editor;
  limit = usable_limit(limit);
  start_edit(text);
  hangul_set_mode(1);
  for (;;) {
    read_key_caret(&key_event, 1);
    const int key = key_event.code;
    if (key == KEY_CTRL_A || key == KEY_ENTER) return accept(text, key);
    if (key == KEY_CTRL_B || key == KEY_ESC) return EDIT_CANCEL;
    if (key == KEY_BACKSPACE) {
      if (e.n > 0) rub_out_last(false);
    } else if (key == KEY_CTRL_Y) {
      clear_line();
      hangul_set_mode(1);
    } else if (is_printable_key(key)) {
      if (e.n >= limit) continue;
      if (filter == FILTER_NUMBER && !number_key(key)) continue;
      put_char(static_cast<uint16_t>(filter == FILTER_MASKED ? '*' : key));
      e.text[e.n] = static_cast<char>(key);
      e.n += 1;
    } else {
      return accept(text, key);
    }
  }
}
