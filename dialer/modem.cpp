// The Hayes-style modem through the BIOS serial service: the port set up and
// the command sent a character at a time with a pause after each, the dial
// command with its wait, and the hang-up. Owns no state: the port is the
// phone book header's, the number the page buffer's.
#include <cstdio>
#include <cstring>

#include "dialer/dialer.h"
#include "dialer/phone_book.h"
#include "platform/bios.h"

namespace {

// Service 0 parameter: 100 1200 bit/s, 00 no parity, 0 one stop bit, 10 seven data bits.
constexpr uint8_t MODEM_PORT_SETUP = 0x82;
constexpr int SERIAL_INIT = 0;
constexpr int SERIAL_SEND = 1;
constexpr int SERIAL_RECEIVE = 2;
constexpr int SERIAL_STATUS = 3;
constexpr uint16_t LINE_DATA_READY = 0x0100;  // bit 0 of the line status (AH)

// The pause after each character. One character takes 7.5 ms on the line at
// 1200 bit/s; the pause is a little longer, so the modem never falls behind.
constexpr uint32_t MODEM_CHAR_PAUSE_MS = 10;
// How long the modem gets to dial and the far end to answer before hanging up.
constexpr uint32_t MODEM_DIAL_WAIT_MS = 10000;

// "atdt", the number (read no further than its field), the CR and the NUL:
// whatever the field holds, the command fits and ends with its CR.
constexpr int DIAL_COMMAND_BYTES = 36;
static_assert(4 + PHONE_TEXT_BYTES + 2 <= DIAL_COMMAND_BYTES);

}  // namespace

void modem_send(const char* text) {
  int port = phone_book.header.port;
  bios_serial(port, SERIAL_INIT, MODEM_PORT_SETUP);
  for (const char* at = text; *at != '\0'; at++) {
    // A result code or a ring the modem sent is read and dropped, one byte a character.
    if (bios_serial(port, SERIAL_STATUS, 0) & LINE_DATA_READY) bios_serial(port, SERIAL_RECEIVE, 0);
    bios_serial(port, SERIAL_SEND, uint8_t(*at));
    bios_delay_ms(MODEM_CHAR_PAUSE_MS);
  }
}

void modem_dial(int row) {
  if (row < 1 || row > PHONE_PAGE_ENTRIES) return;
  char command[DIAL_COMMAND_BYTES];
  // The number is sent as stored, so the modem acts on its dial modifiers ("," pauses).
  const char* number = phone_book.page[row - 1].number;
  snprintf(command, sizeof command, "atdt%.*s%c", int(strnlen(number, PHONE_TEXT_BYTES)), number, 13);
  modem_send(command);
  bios_delay_ms(MODEM_DIAL_WAIT_MS);
  modem_hang_up();
}

void modem_hang_up() { modem_send("++++"); }
