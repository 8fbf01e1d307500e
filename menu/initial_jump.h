// Initial jump: on the desktop or in an open group, a letter key selects the
// next item whose title begins with the consonant (초성) that key gives on the
// two-set Hangul layout, or with the Latin letter it types. Owns no state; the
// selection is menu_state's.
#pragma once
#include <cstdint>

// The initial_jump setting (MIBO_INITIAL_JUMP, initial_jump in mibo.conf):
// on unless turned off.
bool initial_jump_on();

// True when the keystroke (scan code * 256 + ASCII, typed under shift_flags)
// and a title agree: the title begins with a Hangul syllable of the key's
// consonant, with a lone jamo the key gives, or with the key's Latin letter in
// either case. title is Johab.
bool title_matches_key(const char* title, uint16_t keystroke, uint8_t shift_flags);

// The item after the current one, wrapping around, whose title matches the
// keystroke, 1-based in screen order; 0 when none does. titles[i] is item i + 1.
int next_matching_item(const char* const* titles, int count, int current, uint16_t keystroke, uint8_t shift_flags);
