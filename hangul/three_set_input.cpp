// The three-set keyboards on libhangul's input context: each keystroke is
// given by its US place, and the context's finished text and syllable being
// composed are turned into Johab and queued as the two-set automaton delivers
// them. Owns the input context, the chosen layout and the delivery queue.
#include "hangul/three_set_input.h"

#include <hangul.h>

#include <cstring>

#include "hangul/hangul_input.h"
#include "hangul/johab.h"
#include "hangul/johab_symbols.h"
#include "hangul/johab_text.h"
#include "platform/bios.h"
#include "settings/config.h"

namespace {

// One keystroke gives at most a finished syllable, a finished character and
// a syllable being composed: six values; the ring holds more.
constexpr int QUEUE_SLOTS = 16;

struct ThreeSetState {
  HangulLayout layout;
  HangulInputContext* context;  // made on the first three-set key
  const char* context_keyboard;
  uint16_t queue[QUEUE_SLOTS];
  int queue_read;
  int queue_write;
};
ThreeSetState three_set = {HANGUL_LAYOUT_TWO_SET, nullptr, nullptr, {}, 0, 0};

// libhangul's keyboard of each three-set layout.
const char* keyboard_id(HangulLayout layout) {
  switch (layout) {
    case HANGUL_LAYOUT_390:
      return "39";
    case HANGUL_LAYOUT_FINAL:
      return "3f";
    case HANGUL_LAYOUT_NOSHIFT:
      return "3s";
    case HANGUL_LAYOUT_TWO_SET:
      break;
  }
  return "2";
}

HangulInputContext* context() {
  ThreeSetState& t = three_set;
  const char* id = keyboard_id(t.layout);
  if (!t.context) t.context = hangul_ic_new(id);
  if (t.context_keyboard != id) {
    hangul_ic_reset(t.context);
    hangul_ic_select_keyboard(t.context, id);
    t.context_keyboard = id;
  }
  return t.context;
}

void queue(uint16_t value) {
  ThreeSetState& t = three_set;
  t.queue[t.queue_write] = value;
  t.queue_write = (t.queue_write + 1) % QUEUE_SLOTS;
}

void queue_code(uint16_t kind, uint16_t code) {
  queue(uint16_t(kind | code >> 8));
  queue(uint16_t(kind | (code & 0xFF)));
}

// A finished text of the context: Hangul, symbols and Hanja as two-byte
// commits, ASCII as the key that types it; what Johab cannot hold is left out.
void queue_finished(const ucschar* text, uint16_t raw) {
  for (const ucschar* p = text; *p;) {
    int used = 0;
    uint16_t code = johab_of_jamo_run(p, &used);
    if (code != 0) {
      queue_code(HANGUL_COMMIT, code);
      p += used;
      continue;
    }
    if (*p >= 0x20 && *p <= 0x7E) {
      key_event.code = uint16_t(*p);  // what the line editor types
      queue(uint16_t((raw & 0xFF00) | *p));
    } else if (*p <= 0xFFFF && (code = johab_of_symbol(*p)) != 0) {
      queue_code(HANGUL_COMMIT, code);
    }
    ++p;
  }
}

// The syllable being composed, shown at the caret; the blank syllable when
// Backspace took the last jamo away.
void queue_composing(bool after_backspace) {
  const ucschar* preedit = hangul_ic_get_preedit_string(context());
  int used = 0;
  uint16_t code = preedit[0] ? johab_of_jamo_run(preedit, &used) : 0;
  if (code != 0) {
    queue_code(HANGUL_COMPOSE, code);
    hangul_state.state = HANGUL_THREE_SET;
    return;
  }
  if (after_backspace) queue_code(HANGUL_COMPOSE, JOHAB_BLANK);
  hangul_state.state = HANGUL_IDLE;
}

unsigned conjoining_initial(ucschar c) { return c == 0x115F ? JOHAB_FILL_INITIAL : c - 0x1100 + 2; }
unsigned conjoining_medial(ucschar c) {
  return c == 0x1160 ? JOHAB_FILL_MEDIAL : johab_detail::medial_codes[c - 0x1161];
}
bool is_initial(ucschar c) { return (c >= 0x1100 && c <= 0x1112) || c == 0x115F; }
bool is_medial(ucschar c) { return (c >= 0x1161 && c <= 0x1175) || c == 0x1160; }
bool is_final(ucschar c) { return c >= 0x11A8 && c <= 0x11C2; }

}  // namespace

uint16_t johab_of_jamo_run(const uint32_t* ucs, int* used) {
  *used = 0;
  if (ucs[0] == 0) return 0;
  if (uint16_t code = johab_detail::johab_of_code_point(ucs[0])) {
    *used = 1;
    return code;
  }
  if (!is_initial(ucs[0]) && !is_medial(ucs[0])) return 0;
  int n = 0;
  unsigned initial = JOHAB_FILL_INITIAL, medial = JOHAB_FILL_MEDIAL, final_ = JOHAB_FILL_FINAL;
  if (is_initial(ucs[n])) initial = conjoining_initial(ucs[n++]);
  if (is_medial(ucs[n])) medial = conjoining_medial(ucs[n++]);
  if (is_final(ucs[n])) final_ = johab_detail::final_code(ucs[n++] - 0x11A8 + 1);
  *used = n;
  return make_johab(initial, medial, final_);
}

void three_set_choose_layout() {
  const char* value = setting_text("MIBO_HANGUL_LAYOUT");
  HangulLayout layout = HANGUL_LAYOUT_TWO_SET;
  if (value && std::strcmp(value, "3-390") == 0) layout = HANGUL_LAYOUT_390;
  if (value && std::strcmp(value, "3-final") == 0) layout = HANGUL_LAYOUT_FINAL;
  if (value && std::strcmp(value, "3-noshift") == 0) layout = HANGUL_LAYOUT_NOSHIFT;
  three_set.layout = layout;
}

HangulLayout hangul_layout() { return three_set.layout; }

void three_set_key(uint16_t raw, bool printable, uint8_t shift_flags) {
  HangulInputContext* ic = context();
  uint8_t c = uint8_t(raw & 0xFF);
  // Caps Lock changes no three-set key: Shift alone chooses the upper jamo.
  if ((shift_flags & BIOS_CAPS_LOCK) && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) c ^= 0x20;
  if (printable && c != ' ' && hangul_ic_process(ic, c)) {
    queue_finished(hangul_ic_get_commit_string(ic), raw);
    queue_composing(false);
    return;
  }
  queue_finished(hangul_ic_flush(ic), raw);
  hangul_state.state = HANGUL_IDLE;
  queue(raw);
}

bool three_set_backspace() {
  if (!three_set_composing() || !hangul_ic_backspace(context())) return false;
  queue_composing(true);
  return true;
}

void three_set_finish() {
  if (!three_set.context) return;
  queue_finished(hangul_ic_flush(three_set.context), 0);
  hangul_state.state = HANGUL_IDLE;
}

void three_set_reset() {
  if (three_set.context) hangul_ic_reset(three_set.context);
  three_set.queue_read = three_set.queue_write = 0;
}

void three_set_restart() {
  three_set_reset();
  three_set.layout = HANGUL_LAYOUT_TWO_SET;
}

bool three_set_composing() { return three_set.context && !hangul_ic_is_empty(three_set.context); }

bool three_set_take(uint16_t* value) {
  ThreeSetState& t = three_set;
  if (t.queue_read == t.queue_write) return false;
  *value = t.queue[t.queue_read];
  t.queue_read = (t.queue_read + 1) % QUEUE_SLOTS;
  return true;
}
