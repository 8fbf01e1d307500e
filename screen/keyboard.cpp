// Keyboard reading, caret timing and the click tone over the BIOS services.
// Every wait here goes through a BIOS call, which lets the host run.
// Owns caret_period.
#include "screen/keyboard.h"

#include "platform/bios.h"
#include "platform/pc.h"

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

// The platform knows how often a loop that only reads the tick count gets
// control in one tick, so the count the PC made by watching a whole tick
// needs no waiting here. It is at least 1, so the caret never toggles on
// every poll.
void calibrate_timing() {
  caret_period = pc_reads_per_tick();
  if (caret_period == 0) caret_period = 1;
}

void click_sound() {
  bios_sound(500);
  bios_delay_ms(50);
  bios_nosound();
}
