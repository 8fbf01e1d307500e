// The two-set (2-beolsik) Hangul input automaton and the keyboard reader with
// the blinking text caret that it and the line editor wait in; on a
// three-set layout the keys go to three_set_input instead. Owns the
// automaton state `hangul_state` (mode, syllable history, output queue) and
// `key_event`, the last key read.
#pragma once
#include <cstdint>

#include "hangul/johab.h"

// The last key read by read_key_caret; callers of the line editor look at it.
struct KeyEvent {
  uint8_t fresh;  // 1 when a key was taken from the keyboard; the automaton clears it
  uint16_t code;  // that key as read_key gives it (ASCII, or 0x100 + scan code); 27 for a mouse press
};
extern KeyEvent key_event;

// Automaton states. Every state but English and Idle has a syllable being assembled.
enum HangulStateCode : uint16_t {
  HANGUL_ENGLISH,    // English input
  HANGUL_IDLE,       // Hangul input, nothing being assembled
  HANGUL_LONE_O,     // ㅗ typed alone: may still become ㅘ ㅙ ㅚ
  HANGUL_LONE_U,     // ㅜ typed alone: may still become ㅝ ㅞ ㅟ
  HANGUL_LONE_EU,    // ㅡ typed alone: may still become ㅢ
  HANGUL_INITIAL,    // a consonant alone
  HANGUL_CV_O,       // consonant + ㅗ, which may still take a second vowel
  HANGUL_CV_U,       // consonant + ㅜ, which may still take a second vowel
  HANGUL_CV_EU,      // consonant + ㅡ, which may still take ㅣ
  HANGUL_CV,         // consonant + a finished vowel
  HANGUL_CVC_GB,     // final ㄱ or ㅂ, which may still take ㅅ
  HANGUL_CVC_N,      // final ㄴ, which may still take ㅈ or ㅎ
  HANGUL_CVC_L,      // final ㄹ, which may still take ㄱ ㅁ ㅂ ㅅ ㅌ ㅍ ㅎ
  HANGUL_CVC,        // a finished final
  HANGUL_THREE_SET,  // a three-set layout composing a syllable (three_set_input.h)
};

constexpr int HANGUL_HISTORY = 6;
constexpr int HANGUL_QUEUE = 5;

struct HangulHistoryEntry {
  JohabCode code;  // the syllable after this step
  uint16_t state;  // the state this step left
};

// The automaton, one instance for the whole program.
struct HangulState {
  uint16_t state;                              // a HangulStateCode; starts at English
  uint16_t depth;                              // composition steps taken in this syllable, 0 ... 5
  HangulHistoryEntry history[HANGUL_HISTORY];  // entry 0 is always (blank, Idle)
  uint16_t initial;                            // initial code of the syllable being assembled
  uint16_t medial;                             // medial code of the syllable being assembled
  uint16_t last_final_key;                     // the key that supplied the last final consonant
  uint16_t queue[HANGUL_QUEUE];                // values waiting to be delivered
  uint16_t queue_read;                         // ring indexes: empty when equal
  uint16_t queue_write;
  uint16_t pending;  // hangul_read delivered the first byte of a finished syllable
};
extern HangulState hangul_state;

// Delivered values besides keys passed through.
constexpr uint16_t HANGUL_COMPOSE = 0xF000;  // | a byte of the syllable being assembled
constexpr uint16_t HANGUL_COMMIT = 0xF100;   // | a byte of a finished syllable
inline bool hangul_is_compose(uint16_t value) { return (value & 0xFF00) == HANGUL_COMPOSE; }
inline bool hangul_is_commit(uint16_t value) { return (value & 0xFF00) == HANGUL_COMMIT; }

// BIOS keystrokes the automaton acts on.
constexpr uint16_t KEY_RAW_SPACE = 0x3920;
constexpr uint16_t KEY_RAW_BACKSPACE = 0x0E08;

// Waits for a key, blinking the caret at the text cursor when blink is 1.
// Returns the raw BIOS keystroke (scan code * 256 + ASCII), or 27 while a
// mouse button is pressed; fills event.
uint16_t read_key_caret(KeyEvent* event, int blink);
// XOR-draws the caret once: a 15 x 16 block when wide, a 2-pixel bar otherwise.
void draw_caret(int x, int y, int wide);
// Fills the 8 x 16 (16 x 16 when wide) cell at (x, y) with text_paper.
void erase_cell(int x, int y, int wide);

// The next delivered value; room is the number of bytes still free.
uint16_t hangul_key(int room);
// The next value for the line editor: draws composition updates itself and
// returns only keys and the bytes of finished syllables.
uint16_t hangul_read(int room);
// Drops whatever is being assembled and queued; Hangul input, nothing assembled.
void hangul_reset();
// The whole automaton back to its state at program start (English mode).
void hangul_state_restart();
// english 1: English input; 0: Hangul input with nothing assembled.
void hangul_set_mode(int english);

// The jamo a keystroke gives on the two-set layout, read from the key's place
// as Hangul input reads it: a consonant as its initial code, a vowel as its
// medial code; the fill codes where it gives none (every code a fill: the key
// gives no jamo). final_code is the final the consonant stands for.
struct KeyJamo {
  uint16_t initial;
  uint16_t medial;
  uint16_t final_code;
};
KeyJamo hangul_jamo_of_key(uint16_t keystroke, uint8_t shift_flags);
