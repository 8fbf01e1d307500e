// A call from the dialer: the number dialed as the dial settings say, the
// modem's answer on the message line, a busy line or no answer dialed again
// after a countdown that Esc or a click stops, and every dial in the call
// log. Owns `last_call`, the number the redial command dials again.
#pragma once
#include <string>

#include "dialer/modem.h"

// The calls log: $XDG_STATE_HOME/mibo/calls.log, kept to this many bytes.
constexpr const char* CALL_LOG_NAME = "calls.log";
constexpr size_t CALL_LOG_MAX_BYTES = 64 * 1024;

// The last number called while the Menu program runs.
struct LastCall {
  bool made;
  char name[20];    // Johab, as the book holds it
  char number[20];  // as stored
};
extern LastCall last_call;

// How a call ended.
enum CallEnd : uint8_t {
  CALL_MADE,      // the modem connected or took the voice call
  CALL_FAILED,    // every try was busy or unanswered, or the modem refused
  CALL_STOPPED,   // Esc or a click during the countdown
  CALL_NO_MODEM,  // no device on the port
};

// Calls number (as stored) of name (Johab): tries 1 + redial_tries times.
CallEnd modem_call(const char* name, const char* number);
// Calls last_call again; a message when there is none yet.
CallEnd modem_redial();

// One line of the call log: local time, name (UTF-8), number as stored, the
// command sent, the modem's result, separated by tabs.
std::string call_log_line(const std::string& time, const std::string& name, const std::string& number,
                          const std::string& command, const std::string& result);
// The modem's result as the log and the message line give it.
std::string modem_reply_text(const ModemReply& reply);
