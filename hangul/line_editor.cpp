// The line editor: draws the old text at the text cursor, appends what is
// typed, takes back the last character with Backspace, clears with Ctrl-Y and
// returns the key that ended the edit. Owns `line_editor`.
#include "hangul/line_editor.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "hangul/font.h"
#include "hangul/hangul_input.h"
#include "hangul/johab_symbols.h"
#include "hangul/johab_text.h"
#include "hangul/utf8_reader.h"
#include "platform/bios.h"
#include "platform/pc.h"
#include "screen/keyboard.h"
#include "screen/mouse_layer.h"

LineEditor line_editor = {};
LineEditorServices line_editor_services = {nullptr, nullptr};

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

void notice(const char* johab) {
  if (line_editor_services.notice) line_editor_services.notice(johab);
}

bool is_paste_key(int key) {
  return key == KEY_CTRL_V || (key == KEY_INSERT && (bios_shift_flags() & (BIOS_LEFT_SHIFT | BIOS_RIGHT_SHIFT)));
}

// A character of the clipboard as the field can hold it: its Johab bytes in
// out (1 or 2), 0 when it is left out (a control character, what Johab cannot
// hold, anything but printable ASCII in the plain form, and under the number
// filter anything but its digits, '-' and ',').
int field_bytes(long cp, bool hangul_form, int filter, char* out) {
  if (cp >= 0x20 && cp <= 0x7E) {
    if (!hangul_form && filter == FILTER_NUMBER && !number_key(int(cp))) return 0;
    out[0] = char(cp);
    return 1;
  }
  if (!hangul_form || cp < 0xA0) return 0;
  const uint16_t code = johab_code_of(char32_t(cp));
  if (code == 0) return 0;
  out[0] = char(code >> 8);
  out[1] = char(code & 0xFF);
  return 2;
}

// Ctrl-V and Shift-Insert: the desktop's clipboard at the end of the text, as
// far as the limit lets it in on a whole character. The message line says
// what could not go in.
void paste(int limit, bool hangul_form, int filter) {
  LineEditor& e = line_editor;
  const std::string clipboard = pc_clipboard_text();
  int left_out = 0;
  bool cut = false;
  for (size_t at = 0; at < clipboard.size() && !cut;) {
    char bytes[2];
    const long cp = next_code_point(clipboard, &at);
    const int width = cp < 0 ? 0 : field_bytes(cp, hangul_form, filter, bytes);
    if (width == 0) {
      left_out += 1;
    } else if (e.n + width > limit) {
      cut = true;
    } else {
      const uint16_t code = width == 2 ? uint16_t(uint8_t(bytes[0]) << 8 | uint8_t(bytes[1])) : uint8_t(bytes[0]);
      put_char(filter == FILTER_MASKED ? uint16_t('*') : code);
      for (int k = 0; k < width; ++k) {
        e.text[e.n] = bytes[k];
        e.wide[e.n] = width == 2 ? 1 : 0;
        e.n += 1;
      }
    }
  }
  e.room = int16_t(limit - e.n);
  if (clipboard.empty()) return notice("붙일 글이 없습니다"_johab);
  if (left_out > 0) {
    char message[80];
    std::snprintf(
        message, sizeof message,
        cut ? "넣을 수 없는 글자 %d개는 빼고 뒤는 잘랐습니다"_johab : "넣을 수 없는 글자 %d개는 뺐습니다"_johab,
        left_out);
    return notice(message);
  }
  if (cut) notice("자리가 모자라 뒤는 잘랐습니다"_johab);
}

// The Hanja key: the syllable before the caret becomes the Hanja chosen for
// it in the candidate box; the box closed, it stays as it is.
void convert_to_hanja() {
  LineEditor& e = line_editor;
  const uint16_t last =
      e.n >= 2 && e.wide[e.n - 1] == 1 ? uint16_t(uint8_t(e.text[e.n - 2]) << 8 | uint8_t(e.text[e.n - 1])) : 0;
  if (last == 0 || johab_syllable_code_point(last) == 0) return notice("한자로 바꿀 한글 음절이 없습니다"_johab);
  if (!line_editor_services.choose_hanja) return;
  bool no_dictionary = false;
  const uint16_t hanja = line_editor_services.choose_hanja(last, int16_t(text_x - 16), text_y, &no_dictionary);
  if (no_dictionary) return notice("한자 사전이 없습니다 (libhangul-data)"_johab);
  if (hanja == 0) return;
  cursor_back(1);
  erase_cell(text_x, text_y, 1);
  put_char(hanja);
  e.text[e.n - 2] = char(hanja >> 8);
  e.text[e.n - 1] = char(hanja & 0xFF);
}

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
    } else if (is_paste_key(key)) {
      paste(limit, true, FILTER_ANY);
    } else if (key == KEY_HANJA) {
      convert_to_hanja();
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
    } else if (is_paste_key(key)) {
      paste(limit, false, filter);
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
