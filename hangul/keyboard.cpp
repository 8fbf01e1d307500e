// Keyboard reading, caret timing and the click tone over the BIOS services.
// Every wait here goes through a BIOS call, which lets the host run.
// Owns caret_period.
#include "hangul/keyboard.h"

#include "platform/bios.h"

uint16_t caret_period = 0;

uint16_t read_key() {
  uint16_t key = bios_key_read();
  uint8_t ascii = uint8_t(key & 0xFF);
  if (ascii != 0) return ascii;
  return uint16_t(0x100 + (key >> 8));
}

void flush_keys() {
  uint16_t key = 0;
  while (bios_key_peek(&key)) bios_key_read();
}

// Starts at a tick edge, then counts reads until the next edge. Only the low
// 16 bits of the tick count are compared. The count stops at 65535 (the caret
// then blinks somewhat faster than the tick) and is at least 1, so the caret
// never toggles on every poll.
void calibrate_timing() {
  uint16_t first = uint16_t(bios_ticks());
  while (uint16_t(bios_ticks()) == first) {
  }
  caret_period = 0;
  uint16_t edge = uint16_t(bios_ticks());
  while (uint16_t(bios_ticks()) == edge)
    if (caret_period < 0xFFFF) ++caret_period;
  if (caret_period == 0) caret_period = 1;
}

void click_sound() {
  bios_sound(500);
  bios_delay_ms(50);
  bios_nosound();
}
