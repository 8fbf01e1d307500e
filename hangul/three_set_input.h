// The three-set (3-beolsik) Hangul keyboards 390, final and no-shift, as the
// desktop's input methods share them (libhangul's keyboards 39, 3f and 3s),
// behind the delivered values of the two-set automaton: the syllable being
// composed, finished characters, and keys passed through. Owns the input
// context, the chosen layout and the queue of values to deliver.
#pragma once
#include <cstdint>

// The setting hangul_layout (MIBO_HANGUL_LAYOUT).
enum HangulLayout : uint8_t {
  HANGUL_LAYOUT_TWO_SET,  // 2: the system's own two-set automaton
  HANGUL_LAYOUT_390,      // 3-390
  HANGUL_LAYOUT_FINAL,    // 3-final (최종)
  HANGUL_LAYOUT_NOSHIFT,  // 3-noshift (순아래)
};

// Reads the setting again; every edit starts with it, so a field is typed on
// one layout from its start to its end.
void three_set_choose_layout();
// The layout chosen last.
HangulLayout hangul_layout();

// One keystroke in Hangul mode on a three-set layout, read by its place:
// raw is the keystroke with the character a US keyboard types there.
// Queues what it gives (finished characters as two-byte commits or as the
// ASCII key they are, then the syllable being composed); a key that is no
// part of Hangul input finishes the syllable and is passed through.
void three_set_key(uint16_t raw, bool printable, uint8_t shift_flags);
// Backspace while composing takes back one jamo; false when nothing is composed.
bool three_set_backspace();
// The syllable being composed delivered as finished (the mode switch).
void three_set_finish();
// Drops the syllable being composed and the queue.
void three_set_reset();
// Back to the state at program start: the two-set layout until an edit
// reads the setting, nothing composed or queued.
void three_set_restart();
// True while a syllable is being composed.
bool three_set_composing();
// The next queued value; false when the queue is empty.
bool three_set_take(uint16_t* value);

// The Johab code of one syllable as the input methods spell it in UCS-4: a
// precomposed syllable, a compatibility jamo, or conjoining jamo (L, V, T,
// with the fillers U+115F and U+1160) standing for one code with fill parts.
// *used is how many code points it took; 0 when they make no Johab syllable.
uint16_t johab_of_jamo_run(const uint32_t* ucs, int* used);
