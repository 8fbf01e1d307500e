// The Hayes-style modem on the phone book's serial port: commands sent a
// character at a time, the modem's result codes read back, the hang-up by
// the escape with its guard times, ATH and a drop of DTR. Owns no state: the
// port is the phone book header's.
#pragma once
#include <cstdint>
#include <string>

// What the modem answered to a command.
enum ModemResult : uint8_t {
  RESULT_NONE,         // nothing within the time given
  RESULT_OK,           // OK (a voice call ending in ';' answers this)
  RESULT_CONNECT,      // CONNECT, with or without a speed
  RESULT_BUSY,         // BUSY
  RESULT_NO_CARRIER,   // NO CARRIER
  RESULT_NO_DIALTONE,  // NO DIALTONE (NO DIAL TONE)
  RESULT_NO_ANSWER,    // NO ANSWER
  RESULT_ERROR,        // ERROR
  RESULT_NO_MODEM,     // no device on the port
};

// The result and the line the modem sent for it ("CONNECT 1200").
struct ModemReply {
  ModemResult result;
  std::string line;
};

// Initialises the port (1200 bit/s, 7 data bits, no parity, one stop bit) and
// sends text a character at a time, discarding a byte the modem sent first.
// false, with nothing sent, when no device answers on the port.
bool modem_send(const char* text);
// Drops what the modem sent before, without waiting (a RING, a stale result).
void modem_drop_input();
// Reads the modem's lines for up to wait_ms until one is a result code; the
// echo of a command, RING and empty lines are passed over.
ModemReply modem_read_result(uint32_t wait_ms);
// The result code a line of the modem is (verbal or numeric), or RESULT_NONE.
ModemResult modem_result_of(const std::string& line);
// Sends command + CR and reads its result for up to wait_ms.
ModemReply modem_command(const std::string& command, uint32_t wait_ms);

// Hangs up a modem in any state: a second of quiet on the line, "+++", its OK
// after the modem's guard time, then ATH and DTR dropped for a moment.
void modem_hang_up();
// Hangs up a modem known to be in command mode (it has just given a result
// code): ATH and the drop of DTR, no escape.
void modem_hang_up_command_mode();
