// BIOS services: the keyboard (int 16h) with its type-ahead buffer and shift
// flags, the tick count (int 1Ah, 18.2 Hz), a millisecond delay, the PC speaker
// and the serial ports (int 14h) on host ttys. Owns the key buffer, the flags,
// the speaker state and the open serial devices.
#pragma once
#include <cstdint>

// Shift flags (int 16h service 2).
constexpr uint8_t BIOS_RIGHT_SHIFT = 0x01;
constexpr uint8_t BIOS_LEFT_SHIFT = 0x02;
constexpr uint8_t BIOS_CTRL = 0x04;
constexpr uint8_t BIOS_ALT = 0x08;
constexpr uint8_t BIOS_CAPS_LOCK = 0x40;

// Service 0: waits for a keystroke (scan code * 256 + ASCII) and removes it.
// While the buffer is empty the host runs (the program is waiting for input).
uint16_t bios_key_read();
// Service 1: true and the keystroke when one waits (it stays in the buffer).
bool bios_key_peek(uint16_t* key);
// Service 2.
uint8_t bios_shift_flags();
// The ASCII character the key with this scan code types on a US PC keyboard
// under these shift flags (Shift and Caps Lock count; Ctrl and Alt do not), 0
// when it types none. A keystroke carries the desktop layout's character;
// Hangul input reads the key's place through this, so that 2-beolsik sits
// where Korean keyboards have it whatever the layout.
uint8_t bios_us_ascii(uint8_t scan, uint8_t shift_flags);

// Int 1Ah service 0: ticks since midnight (about 18.2 a second).
uint32_t bios_ticks();
// The platform's clock (pc_clock_ms) when the tick count next changes.
uint64_t bios_next_tick_ms();
// Waits ms milliseconds of the platform's clock, letting the host run.
void bios_delay_ms(uint32_t ms);
// The speaker: a tone of hz until bios_nosound.
void bios_sound(unsigned hz);
void bios_nosound();

// Int 14h: service 0 initialise (value = parameter byte), 1 send (value = byte),
// 2 receive, 3 status, 5 modem control (value bit 0 DTR, bit 1 RTS; a port
// without modem lines ignores it). port 0 = COM1 ... 3 = COM4. Returns AX as the BIOS does:
// AH line status (bit 7 timeout, bit 0 data ready, bit 5/6 transmitter empty),
// AL modem status or the byte received.
uint16_t bios_serial(int port, int service, uint8_t value);

// ---- the host's side ----
// Puts a keystroke at the end of the type-ahead buffer (16 places; a keystroke
// that finds it full is dropped, as the BIOS beeps and drops it). flags are the
// shift flags while the key went down; bios_shift_flags reports them from the
// moment the program reads that keystroke until the host sets them anew.
void bios_key_push(uint16_t key, uint8_t flags);
// The shift flags as they are now (keys held, Caps Lock).
void bios_set_shift_flags(uint8_t flags);
int bios_keys_waiting();
// True while all 16 places hold a keystroke: the next one would be dropped.
bool bios_key_buffer_full();
// The tone now sounding, 0 for silence (for hosts and tests).
unsigned bios_speaker_hz();
