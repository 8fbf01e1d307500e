// The BIOS services of the PC: the keyboard's 16-place type-ahead buffer with
// the shift flags each keystroke was typed with, the tick count since midnight,
// the millisecond delay and the speaker. Owns the BiosKeyboard record and the
// speaker state (the serial ports live in serial.cpp).
#include "platform/bios.h"

#include "platform/bios_keys.h"
#include "platform/pc.h"

namespace {

constexpr int KEY_BUFFER_PLACES = 16;
constexpr uint16_t ESC_KEYSTROKE = 0x011B;
// The tick rate: the timer chip's 1193182 Hz divided by 65536.
constexpr uint64_t TIMER_HZ = 1193182;
constexpr uint64_t TICK_DIVISOR = 65536;

struct BufferedKey {
  uint16_t key = 0;   // scan code * 256 + ASCII
  uint8_t flags = 0;  // shift flags while the key went down
};

// The keyboard as the BIOS keeps it: a ring of keystrokes and the shift flags.
struct BiosKeyboard {
  BufferedKey places[KEY_BUFFER_PLACES];
  int head = 0;             // next keystroke to read
  int count = 0;            // keystrokes waiting
  uint8_t shift_flags = 0;  // what service 2 reports
};

BiosKeyboard keyboard;
unsigned speaker_hz = 0;  // the tone sounding, 0 for silence

// The tick count at a time of day.
uint32_t ticks_at(uint64_t time_of_day_ms) {
  return static_cast<uint32_t>(time_of_day_ms * TIMER_HZ / (TICK_DIVISOR * 1000));
}

}  // namespace

uint16_t bios_key_read() {
  while (keyboard.count == 0) {
    if (pc_end_requested()) {
      // The user closed the window: an empty buffer gives Esc, so that every
      // modal screen backs out to the event loop, which then ends in order.
      pc_poll();
      return ESC_KEYSTROKE;
    }
    pc_poll_waiting();
  }
  const BufferedKey& taken = keyboard.places[keyboard.head];
  keyboard.head = (keyboard.head + 1) % KEY_BUFFER_PLACES;
  keyboard.count--;
  keyboard.shift_flags = taken.flags;
  return taken.key;
}

bool bios_key_peek(uint16_t* key) {
  pc_poll();
  if (keyboard.count == 0) return false;
  *key = keyboard.places[keyboard.head].key;
  return true;
}

uint8_t bios_shift_flags() { return keyboard.shift_flags; }

uint8_t bios_us_ascii(uint8_t scan, uint8_t shift_flags) {
  const uint8_t typing = BIOS_LEFT_SHIFT | BIOS_RIGHT_SHIFT | BIOS_CAPS_LOCK;
  uint8_t ascii = static_cast<uint8_t>(key_table_keystroke(scan, shift_flags & typing) & 0xFF);
  return ascii >= 0x20 && ascii <= 0x7E ? ascii : 0;
}

uint32_t bios_ticks() {
  pc_poll();
  return ticks_at(pc_time_of_day_ms());
}

uint64_t bios_next_tick_ms() {
  uint64_t day_ms = pc_time_of_day_ms();
  uint64_t next = uint64_t(ticks_at(day_ms)) + 1;
  // The first millisecond of the next tick, rounded up.
  uint64_t edge_ms = (next * TICK_DIVISOR * 1000 + TIMER_HZ - 1) / TIMER_HZ;
  return pc_clock_ms() + (edge_ms - day_ms);
}

void bios_delay_ms(uint32_t ms) {
  uint64_t end_ms = pc_clock_ms() + ms;
  while (pc_clock_ms() < end_ms && !pc_end_requested()) pc_poll_until(end_ms);
}

void bios_sound(unsigned hz) { speaker_hz = hz; }

void bios_nosound() { speaker_hz = 0; }

void bios_key_push(uint16_t key, uint8_t flags) {
  if (keyboard.count == KEY_BUFFER_PLACES) return;  // full: the keystroke is lost
  BufferedKey& place = keyboard.places[(keyboard.head + keyboard.count) % KEY_BUFFER_PLACES];
  place.key = key;
  place.flags = flags;
  keyboard.count++;
}

void bios_set_shift_flags(uint8_t flags) { keyboard.shift_flags = flags; }

int bios_keys_waiting() { return keyboard.count; }

bool bios_key_buffer_full() { return keyboard.count == KEY_BUFFER_PLACES; }

unsigned bios_speaker_hz() { return speaker_hz; }
