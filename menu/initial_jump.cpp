// Finds the item a letter key jumps to: the key's jamo is read from its place
// (as Hangul input reads it), its Latin letter from the character it types.
#include "menu/initial_jump.h"

#include <cctype>

#include "hangul/hangul_input.h"
#include "hangul/johab.h"
#include "settings/config.h"

namespace {

// The lead bytes of Johab's Hangul syllables and jamo; the symbols and hanja
// that follow them in the code have none of the three components.
constexpr uint8_t JOHAB_HANGUL_FIRST_LEAD = 0x84;
constexpr uint8_t JOHAB_HANGUL_LAST_LEAD = 0xD3;

bool jamo_matches(JohabCode code, const KeyJamo& key) {
  if (johab_initial(code) != JOHAB_FILL_INITIAL) return johab_initial(code) == key.initial;
  // A lone jamo: a vowel alone, or a consonant written as a final alone.
  if (johab_medial(code) != JOHAB_FILL_MEDIAL) return johab_medial(code) == key.medial;
  return johab_final(code) != JOHAB_FILL_FINAL && johab_final(code) == key.final_code;
}

}  // namespace

bool initial_jump_on() { return setting_flag("MIBO_INITIAL_JUMP", true); }

bool title_matches_key(const char* title, uint16_t keystroke, uint8_t shift_flags) {
  const uint8_t first = static_cast<uint8_t>(title[0]);
  if (first >= JOHAB_HANGUL_FIRST_LEAD && first <= JOHAB_HANGUL_LAST_LEAD && title[1] != 0) {
    const KeyJamo key = hangul_jamo_of_key(keystroke, shift_flags);
    const JohabCode code = static_cast<JohabCode>(first << 8 | static_cast<uint8_t>(title[1]));
    return jamo_matches(code, key);
  }
  const int typed = keystroke & 0xFF;
  if (first >= 0x80 || !std::isalpha(first) || !std::isalpha(typed)) return false;
  return std::tolower(first) == std::tolower(typed);
}

int next_matching_item(const char* const* titles, int count, int current, uint16_t keystroke, uint8_t shift_flags) {
  for (int step = 1; step <= count; ++step) {
    const int k = (current - 1 + step) % count + 1;
    if (title_matches_key(titles[k - 1], keystroke, shift_flags)) return k;
  }
  return 0;
}
