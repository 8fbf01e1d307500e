// The Hayes-style modem through the BIOS serial service: the port set up and
// a command sent a character at a time with a pause after each, the result
// codes read back line by line, and the hang-up (escape with guard times,
// ATH, DTR). Owns no state: the port is the phone book header's.
#include "dialer/modem.h"

#include <cstring>

#include "dialer/phone_book.h"
#include "platform/bios.h"
#include "platform/pc.h"

namespace {

// Service 0 parameter: 100 1200 bit/s, 00 no parity, 0 one stop bit, 10 seven data bits.
constexpr uint8_t MODEM_PORT_SETUP = 0x82;
constexpr int SERIAL_INIT = 0;
constexpr int SERIAL_SEND = 1;
constexpr int SERIAL_RECEIVE = 2;
constexpr int SERIAL_STATUS = 3;
constexpr int SERIAL_MODEM_CONTROL = 5;
constexpr uint16_t LINE_DATA_READY = 0x0100;  // bit 0 of the line status (AH)
constexpr uint16_t LINE_TIMEOUT = 0x8000;     // bit 7: no device answered, or no byte in time
constexpr uint8_t CONTROL_DTR_RTS = 0x03;     // service 5: both lines up
constexpr uint8_t CONTROL_DROPPED = 0x00;

// The pause after each character. One character takes 7.5 ms on the line at
// 1200 bit/s; the pause is a little longer, so the modem never falls behind.
constexpr uint32_t MODEM_CHAR_PAUSE_MS = 10;
// The escape's guard time (register S12's 50/50 s): quiet on the line before
// "+++", and the modem's own wait after it before it answers OK.
constexpr uint32_t GUARD_MS = 1000;
// Quiet before the escape is waited for at most this long (a modem that talks on).
constexpr uint32_t QUIET_WAIT_MAX_MS = 3000;
// The OK after "+++" comes a guard time later; a modem already in command
// mode gives none.
constexpr uint32_t ESCAPE_REPLY_MS = 2500;
constexpr uint32_t COMMAND_REPLY_MS = 2000;
// DTR held low long enough for a modem set to hang up on it (&D2).
constexpr uint32_t DTR_DROP_MS = 500;
// A line of the modem longer than this is no result code; the rest is dropped.
constexpr size_t MODEM_LINE_MAX = 80;

int modem_port() { return phone_book.header.port; }

bool port_has_device(int port) { return !(bios_serial(port, SERIAL_STATUS, 0) & LINE_TIMEOUT); }

// Waits until the modem has said nothing for a guard time (or at most
// QUIET_WAIT_MAX_MS), dropping what it says meanwhile.
void wait_for_quiet(int port) {
  uint64_t give_up_ms = pc_clock_ms() + QUIET_WAIT_MAX_MS;
  uint64_t quiet_since_ms = pc_clock_ms();
  while (!pc_end_requested() && pc_clock_ms() < give_up_ms) {
    // The receive waits on the line for up to the BIOS's time-out, a second.
    uint16_t got = bios_serial(port, SERIAL_RECEIVE, 0);
    if (!(got & LINE_TIMEOUT))
      quiet_since_ms = pc_clock_ms();
    else if (!port_has_device(port))
      return;
    if (pc_clock_ms() - quiet_since_ms >= GUARD_MS) return;
  }
}

void set_modem_lines(int port, uint8_t control) { bios_serial(port, SERIAL_MODEM_CONTROL, control); }

struct ResultName {
  const char* text;
  ModemResult result;
};

// clang-format off
const ResultName RESULT_NAMES[] = {
    {"OK",           RESULT_OK},           // verbal (ATV1)
    {"CONNECT",      RESULT_CONNECT},      //   CONNECT 1200, CONNECT 9600/ARQ ...
    {"BUSY",         RESULT_BUSY},
    {"NO CARRIER",   RESULT_NO_CARRIER},
    {"NO DIALTONE",  RESULT_NO_DIALTONE},
    {"NO DIAL TONE", RESULT_NO_DIALTONE},
    {"NO ANSWER",    RESULT_NO_ANSWER},
    {"ERROR",        RESULT_ERROR},
    {"0",            RESULT_OK},           // numeric (ATV0)
    {"1",            RESULT_CONNECT},
    {"3",            RESULT_NO_CARRIER},
    {"4",            RESULT_ERROR},
    {"6",            RESULT_NO_DIALTONE},
    {"7",            RESULT_BUSY},
    {"8",            RESULT_NO_ANSWER},
};
// clang-format on

}  // namespace

bool modem_send(const char* text) {
  int port = modem_port();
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

void modem_drop_input() {
  int port = modem_port();
  for (int i = 0;
       i < 4096 && (bios_serial(port, SERIAL_STATUS, 0) & (LINE_DATA_READY | LINE_TIMEOUT)) == LINE_DATA_READY; i++)
    bios_serial(port, SERIAL_RECEIVE, 0);
}

ModemResult modem_result_of(const std::string& line) {
  for (const ResultName& name : RESULT_NAMES) {
    size_t length = std::strlen(name.text);
    if (line.compare(0, length, name.text) != 0) continue;
    // CONNECT takes what follows it; the others stand alone.
    if (line.size() == length || (name.result == RESULT_CONNECT && length > 1 && line[length] == ' '))
      return name.result;
  }
  return RESULT_NONE;
}

ModemReply modem_read_result(uint32_t wait_ms) {
  int port = modem_port();
  if (!port_has_device(port)) return {RESULT_NO_MODEM, ""};
  uint64_t end_ms = pc_clock_ms() + wait_ms;
  std::string line;
  while (!pc_end_requested() && pc_clock_ms() < end_ms) {
    uint16_t got = bios_serial(port, SERIAL_RECEIVE, 0);
    if (got & LINE_TIMEOUT) {
      if (!port_has_device(port)) return {RESULT_NO_MODEM, ""};
      continue;
    }
    char c = char(got & 0x7F);
    if (c != '\r' && c != '\n') {
      if (line.size() < MODEM_LINE_MAX && c >= 0x20 && c < 0x7F) line.push_back(c);
      continue;
    }
    ModemResult result = modem_result_of(line);
    if (result != RESULT_NONE) return {result, line};
    line.clear();  // an echo, a RING, an empty line
  }
  return {RESULT_NONE, ""};
}

ModemReply modem_command(const std::string& command, uint32_t wait_ms) {
  modem_drop_input();
  if (!modem_send((command + "\r").c_str())) return {RESULT_NO_MODEM, ""};
  return modem_read_result(wait_ms);
}

void modem_hang_up_command_mode() {
  int port = modem_port();
  if (!port_has_device(port)) return;  // a port with no device has nothing to hang up
  modem_command("ATH", COMMAND_REPLY_MS);
  // A modem that hangs up on DTR (&D2) does so even when it took no command.
  set_modem_lines(port, CONTROL_DROPPED);
  bios_delay_ms(DTR_DROP_MS);
  set_modem_lines(port, CONTROL_DTR_RTS);
}

void modem_hang_up() {
  int port = modem_port();
  if (bios_serial(port, SERIAL_INIT, MODEM_PORT_SETUP) & LINE_TIMEOUT) return;
  // The escape counts only with a guard time of quiet before and after it:
  // "+++" alone, then the modem's OK a guard time later.
  wait_for_quiet(port);
  modem_send("+++");
  modem_read_result(ESCAPE_REPLY_MS);
  modem_hang_up_command_mode();
}
