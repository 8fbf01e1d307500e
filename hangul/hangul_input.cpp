// The two-set Hangul input automaton: key tables, jamo combinations, the
// composing state machine with its syllable history and output queue, and the
// keyboard reader with the blinking caret. Owns `hangul_state` and `key_event`.
#include "hangul/hangul_input.h"

#include <cstddef>
#include <iterator>

#include "hangul/font.h"
#include "screen/graphics.h"
#include "screen/keyboard.h"
#include "screen/mouse_layer.h"
#include "hangul/three_set_input.h"
#include "platform/bios.h"
#include "platform/graph.h"
#include "platform/pc.h"

KeyEvent key_event = {};
namespace {
// The automaton as the program starts: English, nothing assembled.
constexpr HangulState HANGUL_START = {
    .state = HANGUL_ENGLISH,
    .depth = 0,
    .history = {{JOHAB_BLANK, HANGUL_IDLE}},
    .initial = JOHAB_FILL_INITIAL,
    .medial = JOHAB_FILL_MEDIAL,
    .last_final_key = 0,
    .queue = {},
    .queue_read = 0,
    .queue_write = 0,
    .pending = 0,
};
}  // namespace

HangulState hangul_state = HANGUL_START;

namespace {

struct ConsonantKey {
  char key;
  uint8_t initial;
};
struct VowelKey {
  char key;
  uint8_t medial;
};
struct FinalKey {
  char key;
  uint8_t final_code;
};
struct JamoPair {
  uint8_t first;
  uint8_t second;
  uint8_t combined;
};

// clang-format off
// Consonant keys and the initial they give.
constexpr ConsonantKey consonant_keys[] = {
    {'r', 2},   // ㄱ
    {'R', 3},   // ㄲ
    {'s', 4},   // ㄴ
    {'e', 5},   // ㄷ
    {'E', 6},   // ㄸ
    {'f', 7},   // ㄹ
    {'a', 8},   // ㅁ
    {'q', 9},   // ㅂ
    {'Q', 10},  // ㅃ
    {'t', 11},  // ㅅ
    {'T', 12},  // ㅆ
    {'d', 13},  // ㅇ
    {'w', 14},  // ㅈ
    {'W', 15},  // ㅉ
    {'c', 16},  // ㅊ
    {'z', 17},  // ㅋ
    {'x', 18},  // ㅌ
    {'v', 19},  // ㅍ
    {'g', 20},  // ㅎ
};

// Vowel keys and the medial they give.
constexpr VowelKey vowel_keys[] = {
    {'k', 3},   // ㅏ
    {'o', 4},   // ㅐ
    {'i', 5},   // ㅑ
    {'O', 6},   // ㅒ
    {'j', 7},   // ㅓ
    {'p', 10},  // ㅔ
    {'u', 11},  // ㅕ
    {'P', 12},  // ㅖ
    {'h', 13},  // ㅗ
    {'y', 19},  // ㅛ
    {'n', 20},  // ㅜ
    {'b', 26},  // ㅠ
    {'m', 27},  // ㅡ
    {'l', 29},  // ㅣ
};

// Consonant keys that can stand as a final, and the final they give
// (ㄸ ㅃ ㅉ never do).
constexpr FinalKey final_keys[] = {
    {'r', 2},   // ㄱ
    {'R', 3},   // ㄲ
    {'s', 5},   // ㄴ
    {'e', 8},   // ㄷ
    {'f', 9},   // ㄹ
    {'a', 17},  // ㅁ
    {'q', 19},  // ㅂ
    {'t', 21},  // ㅅ
    {'T', 22},  // ㅆ
    {'d', 23},  // ㅇ
    {'w', 24},  // ㅈ
    {'c', 25},  // ㅊ
    {'z', 26},  // ㅋ
    {'x', 27},  // ㅌ
    {'v', 28},  // ㅍ
    {'g', 29},  // ㅎ
};

// The second consonant of each ㄹ-cluster and the cluster final it makes.
constexpr FinalKey cluster_keys[] = {
    {'r', 10},  // ㄺ
    {'a', 11},  // ㄻ
    {'q', 12},  // ㄼ
    {'t', 13},  // ㄽ
    {'x', 14},  // ㄾ
    {'v', 15},  // ㄿ
    {'g', 16},  // ㅀ
};

// Two vowels that make one (medial codes).
constexpr JamoPair vowel_pairs[] = {
    {13, 3, 14},   // ㅗ + ㅏ = ㅘ
    {13, 4, 15},   // ㅗ + ㅐ = ㅙ
    {13, 29, 18},  // ㅗ + ㅣ = ㅚ
    {20, 7, 21},   // ㅜ + ㅓ = ㅝ
    {20, 10, 22},  // ㅜ + ㅔ = ㅞ
    {20, 29, 23},  // ㅜ + ㅣ = ㅟ
    {27, 29, 28},  // ㅡ + ㅣ = ㅢ
};

// Two finals that make one (final codes).
constexpr JamoPair final_pairs[] = {
    {2, 21, 4},    // ㄱ + ㅅ = ㄳ
    {19, 21, 20},  // ㅂ + ㅅ = ㅄ
    {5, 24, 6},    // ㄴ + ㅈ = ㄵ
    {5, 29, 7},    // ㄴ + ㅎ = ㄶ
    {9, 2, 10},    // ㄹ + ㄱ = ㄺ
    {9, 17, 11},   // ㄹ + ㅁ = ㄻ
    {9, 19, 12},   // ㄹ + ㅂ = ㄼ
    {9, 21, 13},   // ㄹ + ㅅ = ㄽ
    {9, 27, 14},   // ㄹ + ㅌ = ㄾ
    {9, 28, 15},   // ㄹ + ㅍ = ㄿ
    {9, 29, 16},   // ㄹ + ㅎ = ㅀ
};

// Shifted letters that have no shifted jamo type the plain one.
constexpr char shift_ignored[] = "YUIASDFGHJKLZXCVBNM";
// Letters whose case Caps Lock inverts, so that Caps Lock alone types the plain jamo.
constexpr char caps_inverted[] = "qQwWeErRtToOpP";

// Medial codes (ㅗ ㅜ ㅡ) that may still take a second vowel, and the states they lead to.
constexpr uint8_t MEDIAL_O = 13;   // ㅗ
constexpr uint8_t MEDIAL_U = 20;   // ㅜ
constexpr uint8_t MEDIAL_EU = 27;  // ㅡ
// Finals that may still take a second consonant.
constexpr uint8_t FINAL_G = 2;   // ㄱ
constexpr uint8_t FINAL_N = 5;   // ㄴ
constexpr uint8_t FINAL_L = 9;   // ㄹ
constexpr uint8_t FINAL_B = 19;  // ㅂ
// clang-format on

template <typename Row, size_t N>
const Row* find_key(const Row (&table)[N], char key) {
  for (const Row& row : table)
    if (row.key == key) return &row;
  return nullptr;
}

uint8_t find_pair(const JamoPair* pairs, size_t count, unsigned first, unsigned second) {
  for (size_t i = 0; i < count; ++i)
    if (pairs[i].first == first && pairs[i].second == second) return pairs[i].combined;
  return 0;
}

bool in_string(const char* s, char c) {
  for (; *s; ++s)
    if (*s == c) return true;
  return false;
}

// The final a consonant key gives, 0 when it cannot stand as a final.
uint8_t final_of_key(char key) {
  const FinalKey* row = find_key(final_keys, key);
  return row ? row->final_code : 0;
}

// The key that supplied a final: a single final's own key, or a cluster's second consonant.
uint16_t key_of_final(unsigned final_code) {
  for (const FinalKey& row : final_keys)
    if (row.final_code == final_code) return static_cast<uint8_t>(row.key);
  for (const FinalKey& row : cluster_keys)
    if (row.final_code == final_code) return static_cast<uint8_t>(row.key);
  return 0;
}

uint16_t initial_of_key(uint16_t key) {
  const ConsonantKey* row = find_key(consonant_keys, static_cast<char>(key));
  return row ? row->initial : JOHAB_FILL_INITIAL;
}

bool assembling() { return hangul_state.state != HANGUL_ENGLISH && hangul_state.state != HANGUL_IDLE; }

// ---- the output queue: a ring of five slots with no overflow check; a
// keystroke produces at most four values ----

void deliver(uint16_t value) {
  HangulState& h = hangul_state;
  h.queue[h.queue_write] = value;
  h.queue_write = static_cast<uint16_t>((h.queue_write + 1) % HANGUL_QUEUE);
}

bool take_delivered(uint16_t* value) {
  HangulState& h = hangul_state;
  if (h.queue_read == h.queue_write) return false;
  *value = h.queue[h.queue_read];
  h.queue_read = static_cast<uint16_t>((h.queue_read + 1) % HANGUL_QUEUE);
  return true;
}

void compose(JohabCode code) {
  deliver(HANGUL_COMPOSE | code >> 8);
  deliver(HANGUL_COMPOSE | (code & 0xFF));
}

void commit(JohabCode code) {
  deliver(HANGUL_COMMIT | code >> 8);
  deliver(HANGUL_COMMIT | (code & 0xFF));
}

// ---- composition steps ----

JohabCode current_syllable() { return hangul_state.history[hangul_state.depth].code; }

void push(JohabCode code, uint16_t state) {
  HangulState& h = hangul_state;
  h.depth += 1;
  h.history[h.depth] = {code, state};
  h.state = state;
  compose(code);
}

// Delivers the syllable as it stands and returns to Idle.
void finish_syllable() {
  commit(current_syllable());
  hangul_state.depth = 0;
  hangul_state.state = HANGUL_IDLE;
}

void start_consonant(uint8_t initial) {
  HangulState& h = hangul_state;
  h.initial = initial;
  h.depth = 0;
  push(make_johab(initial, JOHAB_FILL_MEDIAL, JOHAB_FILL_FINAL), HANGUL_INITIAL);
}

void start_vowel(uint8_t medial) {
  HangulState& h = hangul_state;
  h.initial = JOHAB_FILL_INITIAL;
  h.medial = medial;
  h.depth = 0;
  JohabCode lone = make_johab(JOHAB_FILL_INITIAL, medial, JOHAB_FILL_FINAL);
  if (medial == MEDIAL_O) return push(lone, HANGUL_LONE_O);
  if (medial == MEDIAL_U) return push(lone, HANGUL_LONE_U);
  if (medial == MEDIAL_EU) return push(lone, HANGUL_LONE_EU);
  commit(lone);
  h.state = HANGUL_IDLE;
}

// Consonant + the current medial: the state says whether the vowel may still grow.
void push_vowel() {
  HangulState& h = hangul_state;
  uint16_t state = HANGUL_CV;
  if (h.medial == MEDIAL_O) state = HANGUL_CV_O;
  if (h.medial == MEDIAL_U) state = HANGUL_CV_U;
  if (h.medial == MEDIAL_EU) state = HANGUL_CV_EU;
  push(make_johab(h.initial, h.medial, JOHAB_FILL_FINAL), state);
}

void push_final(char key, uint8_t final_code) {
  HangulState& h = hangul_state;
  uint16_t state = HANGUL_CVC;
  if (final_code == FINAL_G || final_code == FINAL_B) state = HANGUL_CVC_GB;
  if (final_code == FINAL_N) state = HANGUL_CVC_N;
  if (final_code == FINAL_L) state = HANGUL_CVC_L;
  h.last_final_key = static_cast<uint8_t>(key);
  push(make_johab(h.initial, h.medial, final_code), state);
}

// A vowel after a finished final takes the last consonant away: the syllable
// before it is finished, and that consonant starts the next one.
void split_syllable(uint8_t medial) {
  HangulState& h = hangul_state;
  commit(h.history[h.depth - 1].code);
  h.initial = initial_of_key(h.last_final_key);
  h.depth = 1;
  h.history[1] = {make_johab(h.initial, JOHAB_FILL_MEDIAL, JOHAB_FILL_FINAL), HANGUL_INITIAL};
  h.medial = medial;
  push_vowel();
}

void consonant_after_vowel(char key, uint8_t initial) {
  uint8_t final_code = final_of_key(key);
  if (final_code == 0) {
    finish_syllable();
    return start_consonant(initial);
  }
  push_final(key, final_code);
}

// One jamo key in an assembling state or Idle: consonant when vowel is null, else vowel.
void apply_jamo(const ConsonantKey* consonant, const VowelKey* vowel) {
  HangulState& h = hangul_state;
  uint8_t combined = 0;
  switch (h.state) {
    case HANGUL_ENGLISH:  // English keys never reach the automaton
      return;
    case HANGUL_IDLE:
      if (consonant) return start_consonant(consonant->initial);
      return start_vowel(vowel->medial);
    case HANGUL_LONE_O:
    case HANGUL_LONE_U:
    case HANGUL_LONE_EU:
      if (consonant) {
        finish_syllable();
        return start_consonant(consonant->initial);
      }
      combined = find_pair(vowel_pairs, std::size(vowel_pairs), h.medial, vowel->medial);
      if (combined) {
        commit(make_johab(JOHAB_FILL_INITIAL, combined, JOHAB_FILL_FINAL));
        h.depth = 0;
        h.state = HANGUL_IDLE;
        return;
      }
      finish_syllable();
      return start_vowel(vowel->medial);
    case HANGUL_INITIAL:
      if (consonant) {
        finish_syllable();
        return start_consonant(consonant->initial);
      }
      h.medial = vowel->medial;
      return push_vowel();
    case HANGUL_CV_O:
    case HANGUL_CV_U:
    case HANGUL_CV_EU:
      if (vowel) combined = find_pair(vowel_pairs, std::size(vowel_pairs), h.medial, vowel->medial);
      if (combined) {
        h.medial = combined;
        return push(make_johab(h.initial, h.medial, JOHAB_FILL_FINAL), HANGUL_CV);
      }
      [[fallthrough]];
    case HANGUL_CV:
      if (consonant) return consonant_after_vowel(consonant->key, consonant->initial);
      finish_syllable();
      return start_vowel(vowel->medial);
    case HANGUL_CVC_GB:
    case HANGUL_CVC_N:
    case HANGUL_CVC_L:
      if (consonant) {
        uint8_t second = final_of_key(consonant->key);
        if (second) combined = find_pair(final_pairs, std::size(final_pairs), johab_final(current_syllable()), second);
      }
      if (combined) {
        h.last_final_key = static_cast<uint8_t>(consonant->key);
        return push(make_johab(h.initial, h.medial, combined), HANGUL_CVC);
      }
      [[fallthrough]];
    case HANGUL_CVC:
      if (consonant) {
        finish_syllable();
        return start_consonant(consonant->initial);
      }
      return split_syllable(vowel->medial);
  }
}

// Backspace while assembling: back to the syllable and state before the last step.
void take_back() {
  HangulState& h = hangul_state;
  h.depth -= 1;
  HangulHistoryEntry entry = h.history[h.depth];
  h.state = entry.state;
  h.initial = static_cast<uint16_t>(johab_initial(entry.code));
  h.medial = static_cast<uint16_t>(johab_medial(entry.code));
  h.last_final_key = key_of_final(johab_final(entry.code));
  compose(entry.code);
}

// Left Shift + Space: English <-> Hangul; a syllable being assembled is finished first.
void switch_mode() {
  HangulState& h = hangul_state;
  if (h.state == HANGUL_ENGLISH) {
    h.state = HANGUL_IDLE;
  } else if (h.state == HANGUL_THREE_SET) {
    three_set_finish();
    h.state = HANGUL_ENGLISH;
  } else if (h.state == HANGUL_IDLE) {
    h.state = HANGUL_ENGLISH;
  } else {
    commit(current_syllable());
    h.depth = 0;
    h.state = HANGUL_ENGLISH;
  }
}

char apply_case_rules(char c, uint8_t shift_flags) {
  if (in_string(shift_ignored, c)) c = static_cast<char>(c - 'A' + 'a');
  if ((shift_flags & BIOS_CAPS_LOCK) && in_string(caps_inverted, c))
    c = static_cast<char>(c >= 'a' ? c - 'a' + 'A' : c - 'A' + 'a');
  return c;
}

// A button press stands in for Esc. The Installer's build has no mouse layer.
bool mouse_button_down() {
#ifdef MIBO_NO_MOUSE
  return false;
#else
  return mouse_event.condition == MOUSE_LEFT_PRESSED || mouse_event.condition == MOUSE_RIGHT_PRESSED;
#endif
}

bool is_printable(uint16_t raw) {
  int8_t low = static_cast<int8_t>(raw & 0xFF);
  return low >= 0x20 && low <= 0x7E;
}

// Hangul input reads a printable key by its place: the keystroke with the
// character a US keyboard types there, whatever the desktop's layout gave.
uint16_t us_keystroke(uint16_t raw, uint8_t shift_flags) {
  if (!is_printable(raw)) return raw;
  const uint8_t place = bios_us_ascii(static_cast<uint8_t>(raw >> 8), shift_flags);
  return place != 0 ? static_cast<uint16_t>((raw & 0xFF00) | place) : raw;
}

}  // namespace

uint16_t read_key_caret(KeyEvent* event, int blink) {
  // The caret inverts the syllable being assembled, or is a bar between characters.
  const int wide = assembling() ? 1 : 0;
  uint16_t polls = 0;
  bool caret_shown = false;
  uint16_t raw = 0;
  for (;;) {
    if (mouse_button_down()) {
      // A button held down stands in for Esc on every call until it is released.
      event->code = 27;
      raw = 27;
      break;
    }
    uint16_t waiting = 0;
    // When the program is asked to end, the BIOS gives Esc for an empty buffer,
    // so the edit backs out instead of waiting for a key that never comes.
    if (bios_key_peek(&waiting) || pc_end_requested()) {
      event->fresh = 1;
      raw = bios_key_read();
      event->code = (raw & 0xFF) ? (raw & 0xFF) : static_cast<uint16_t>(0x100 + (raw >> 8));
      break;
    }
    if (blink == 1) {
      if (polls == caret_period) {
        draw_caret(text_x, text_y, wide);
        caret_shown = !caret_shown;
        polls = 0;
      } else {
        polls += 1;
      }
    }
  }
  if (blink == 1 && caret_shown) draw_caret(text_x, text_y, wide);
  return raw;
}

void draw_caret(int x, int y, int wide) {
  const int saved_mode = write_mode_shadow;
  const int saved_colour = getcolor();
  set_write_mode(XOR_PUT);
  setcolor(text_paper);
  mouse_hide();
  if (wide) {
    for (int k = 15; k >= 1; --k) line(x + k, y, x + k, y + 15);
  } else {
    rectangle(x, y, x + 1, y + 15);
  }
  mouse_show();
  set_write_mode(static_cast<uint8_t>(saved_mode));
  setcolor(saved_colour);
}

void erase_cell(int x, int y, int wide) {
  mouse_hide();
  setfillstyle(SOLID_FILL, text_paper);
  bar(x, y, x + (wide ? 15 : 7), y + 15);
  mouse_show();
}

uint16_t hangul_key(int room) {
  HangulState& h = hangul_state;
  uint16_t value = 0;
  if (take_delivered(&value) || three_set_take(&value)) return value;
  for (;;) {
    uint16_t raw = read_key_caret(&key_event, 1);
    const bool printable = is_printable(raw);
    if (key_event.fresh == 1) {
      key_event.fresh = 0;
      if (printable && room == 0) continue;
    }
    const uint8_t shift_flags = bios_shift_flags();
    if (raw == KEY_RAW_SPACE && (shift_flags & BIOS_LEFT_SHIFT)) {
      if (room < 2) continue;
      switch_mode();
      if (take_delivered(&value) || three_set_take(&value)) return value;
      continue;
    }
    if (h.state == HANGUL_ENGLISH) return raw;
    raw = us_keystroke(raw, shift_flags);
    if (printable) key_event.code = raw & 0xFF;  // what the line editor types
    const bool three_set = hangul_layout() != HANGUL_LAYOUT_TWO_SET;
    if (raw == KEY_RAW_BACKSPACE) {
      if (three_set) return three_set_backspace() && three_set_take(&value) ? value : raw;
      if (h.state == HANGUL_IDLE) return raw;
      take_back();
      take_delivered(&value);
      return value;
    }
    if (printable && room < 2) continue;
    if (three_set) {
      three_set_key(raw, printable, shift_flags);
      if (three_set_take(&value)) return value;
      continue;
    }
    const char c = apply_case_rules(static_cast<char>(raw & 0xFF), shift_flags);
    const ConsonantKey* consonant = printable ? find_key(consonant_keys, c) : nullptr;
    const VowelKey* vowel = printable ? find_key(vowel_keys, c) : nullptr;
    if (!consonant && !vowel) {
      if (h.state != HANGUL_IDLE) finish_syllable();
      deliver(raw);
    } else {
      apply_jamo(consonant, vowel);
    }
    take_delivered(&value);
    return value;
  }
}

uint16_t hangul_read(int room) {
  HangulState& h = hangul_state;
  if (h.pending) {
    h.pending = 0;
    return hangul_key(room);
  }
  uint16_t value = hangul_key(room);
  while (hangul_is_compose(value)) {
    const uint16_t low = hangul_key(room);
    erase_cell(text_x, text_y, 1);
    mouse_hide();
    draw_hangul(text_x, text_y, static_cast<uint16_t>((value & 0xFF) << 8 | (low & 0xFF)));
    mouse_show();
    value = hangul_key(room);
  }
  if (hangul_is_commit(value)) {
    erase_cell(text_x, text_y, 1);
    h.pending = 1;
  }
  return value;
}

void hangul_reset() {
  HangulState& h = hangul_state;
  three_set_reset();
  h.queue_read = 0;
  h.queue_write = 0;
  h.pending = 0;
  h.depth = 0;
  h.state = HANGUL_IDLE;
}

KeyJamo hangul_jamo_of_key(uint16_t keystroke, uint8_t shift_flags) {
  KeyJamo jamo{JOHAB_FILL_INITIAL, JOHAB_FILL_MEDIAL, JOHAB_FILL_FINAL};
  const char place = static_cast<char>(bios_us_ascii(static_cast<uint8_t>(keystroke >> 8), shift_flags));
  if (place == 0 || (shift_flags & (BIOS_CTRL | BIOS_ALT))) return jamo;
  const char c = apply_case_rules(place, shift_flags);
  if (const ConsonantKey* consonant = find_key(consonant_keys, c)) {
    jamo.initial = consonant->initial;
    jamo.final_code = final_of_key(c);
    if (jamo.final_code == 0) jamo.final_code = JOHAB_FILL_FINAL;
  } else if (const VowelKey* vowel = find_key(vowel_keys, c)) {
    jamo.medial = vowel->medial;
  }
  return jamo;
}

void hangul_set_mode(int english) {
  three_set_choose_layout();
  three_set_reset();
  hangul_state.depth = 0;
  hangul_state.state = english ? HANGUL_ENGLISH : HANGUL_IDLE;
}

void hangul_state_restart() {
  three_set_restart();
  hangul_state = HANGUL_START;
}
