// The Hayes-style modem through the BIOS serial service: the port set up and
// the command sent a character at a time with a pause after each, the dial
// command with its wait, and the hang-up. Owns no state: the port is the
// phone book header's, the number the page buffer's.
#include <cstdio>
#include <cstring>

#include "dialer/dialer.h"
#include "dialer/phone_book.h"
#include "hangul/johab_text.h"
#include "widgets/widgets.h"
#include "platform/bios.h"

namespace {

// Service 0 parameter: 100 1200 bit/s, 00 no parity, 0 one stop bit, 10 seven data bits.
constexpr uint8_t MODEM_PORT_SETUP = 0x82;
constexpr int SERIAL_INIT = 0;
constexpr int SERIAL_SEND = 1;
constexpr int SERIAL_RECEIVE = 2;
constexpr int SERIAL_STATUS = 3;
constexpr uint16_t LINE_DATA_READY = 0x0100;  // bit 0 of the line status (AH)
constexpr uint16_t LINE_TIMEOUT = 0x8000;     // bit 7: no device answered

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

bool modem_send(const char* text) {
  int port = phone_book.header.port;
  // A port with no device times out on every service, its set-up first.
  if (bios_serial(port, SERIAL_INIT, MODEM_PORT_SETUP) & LINE_TIMEOUT) return false;
  for (const char* at = text; *at != '\0'; at++) {
    // A result code or a ring the modem sent is read and dropped, one byte a character.
    if (bios_serial(port, SERIAL_STATUS, 0) & LINE_DATA_READY) bios_serial(port, SERIAL_RECEIVE, 0);
    bios_serial(port, SERIAL_SEND, uint8_t(*at));
    bios_delay_ms(MODEM_CHAR_PAUSE_MS);
  }
  return true;
}

void modem_dial(int row) {
  if (row < 1 || row > PHONE_PAGE_ENTRIES) return;
  char command[DIAL_COMMAND_BYTES];
  // The number is sent as stored, so the modem acts on its dial modifiers ("," pauses).
  const char* number = phone_book.page[row - 1].number;
  snprintf(command, sizeof command, "atdt%.*s%c", int(strnlen(number, PHONE_TEXT_BYTES)), number, 13);
  if (!modem_send(command))
    show_message("COM%d 포트에 연결된 모뎀이 없습니다. 포트를 확인하십시오."_johab, phone_book.header.port + 1);
  bios_delay_ms(MODEM_DIAL_WAIT_MS);
  modem_hang_up();
}

void modem_hang_up() { modem_send("++++"); }  // a port with no device has nothing to hang up
