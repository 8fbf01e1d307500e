// A call: dial, read the modem's answer, hang up, count down and dial again
// on a busy line or no answer, log each dial. Owns `last_call`.
#include "dialer/modem_call.h"

#include <cstring>

#include "dialer/dial_number.h"
#include "dialer/phone_book.h"
#include "formats/text_code.h"
#include "hangul/johab_text.h"
#include "screen/keyboard.h"
#include "screen/mouse_layer.h"
#include "widgets/widgets.h"
#include "platform/bios.h"
#include "settings/config.h"
#include "platform/pc.h"
#include "platform/state_file.h"

LastCall last_call;

namespace {

// How long the modem gets to dial and the far end to answer; a call that
// connected is hung up when it is over, as the dialer always did, so that
// the telephone on the line has it.
constexpr uint32_t MODEM_DIAL_WAIT_MS = 10000;
constexpr long REDIAL_TRIES_DEFAULT = 3;
constexpr long REDIAL_DELAY_DEFAULT_S = 30;

// clang-format off
const char* const CALLING_MESSAGE    = "전화를 거는 중입니다: %s"_johab;                      // what is dialed
const char* const REPLY_MESSAGE      = "모뎀의 응답: %s"_johab;                               // the result code
const char* const COUNTDOWN_MESSAGE  = "%s - %ld초 후에 다시 겁니다 (%d/%ld). ESC(버튼)-중지"_johab;
const char* const STOPPED_MESSAGE    = "다시 걸기를 멈추었습니다."_johab;
const char* const VOICE_CALL_MESSAGE = "통화 중입니다. 끊기-전화 끊기"_johab;
const char* const NO_MODEM_MESSAGE   = "COM%d 포트에 연결된 모뎀이 없습니다. 포트를 확인하십시오."_johab;
const char* const NO_REDIAL_MESSAGE  = "다시 걸 번호가 없습니다. 먼저 전화를 거십시오."_johab;
// clang-format on

long setting_or(const char* variable, long fallback) {
  long value = 0;
  return setting_number(variable, &value) ? value : fallback;
}

// A field of the log on one line: tabs and line breaks would split it.
std::string log_field(const std::string& text) {
  std::string out;
  for (char c : text) out.push_back(uint8_t(c) < 0x20 || c == 0x7F ? ' ' : c);
  return out;
}

void log_dial(const char* name, const char* number, const std::string& command, const ModemReply& reply) {
  std::string line = call_log_line(state_local_time(), johab_to_utf8(std::string(name, strnlen(name, 20))),
                                   std::string(number, strnlen(number, 20)), command, modem_reply_text(reply));
  // A log that cannot be written loses a line, never the call.
  state_file_append(CALL_LOG_NAME, line, CALL_LOG_MAX_BYTES);
}

bool worth_another_try(ModemResult result) {
  return result == RESULT_BUSY || result == RESULT_NO_CARRIER || result == RESULT_NO_ANSWER || result == RESULT_NONE;
}

// Counts down seconds on the message line; false as soon as Esc or a mouse
// button is pressed (the button's release is waited for, so that it clicks
// nothing under it).
bool count_down(const std::string& reply, long seconds, int next_try, long tries) {
  uint64_t end_ms = pc_clock_ms() + uint64_t(seconds) * 1000;
  long shown = -1;
  while (!pc_end_requested()) {
    uint64_t now_ms = pc_clock_ms();
    if (now_ms >= end_ms) return true;
    long left = long((end_ms - now_ms + 999) / 1000);
    if (left != shown) {
      show_message(COUNTDOWN_MESSAGE, reply.c_str(), left, next_try, tries);
      shown = left;
    }
    uint16_t waiting = 0;
    if (bios_key_peek(&waiting) && read_key() == KEY_ESC) return false;
    uint16_t condition = mouse_event.condition;
    if (condition == MOUSE_LEFT_PRESSED || condition == MOUSE_RIGHT_PRESSED) {
      wait_mouse_condition(condition == MOUSE_LEFT_PRESSED ? MOUSE_LEFT_RELEASED : MOUSE_RIGHT_RELEASED);
      return false;
    }
    uint64_t next_second_ms = end_ms - uint64_t(left - 1) * 1000;
    pc_poll_until(next_second_ms < end_ms ? next_second_ms : end_ms);
  }
  return false;
}

// At most 19 bytes of text and its NUL.
void copy_text(char (&to)[20], const char* from) {
  size_t length = strnlen(from, sizeof to - 1);
  memcpy(to, from, length);
  to[length] = '\0';
}

void remember(const char* name, const char* number) {
  LastCall call = {};
  call.made = true;
  copy_text(call.name, name);
  copy_text(call.number, number);
  last_call = call;
}

}  // namespace

std::string modem_reply_text(const ModemReply& reply) {
  switch (reply.result) {
    case RESULT_NONE:
      return "no answer";
    case RESULT_NO_MODEM:
      return "no modem";
    default:
      return reply.line;
  }
}

std::string call_log_line(const std::string& time, const std::string& name, const std::string& number,
                          const std::string& command, const std::string& result) {
  return log_field(time) + "\t" + log_field(name) + "\t" + log_field(number) + "\t" + log_field(command) + "\t" +
         log_field(result);
}

CallEnd modem_call(const char* name, const char* number) {
  char kept_name[20] = {}, kept_number[20] = {};
  copy_text(kept_name, name);
  copy_text(kept_number, number);
  remember(kept_name, kept_number);
  DialPlan plan = dial_plan_from_settings();
  long tries = setting_or("MIBO_REDIAL_TRIES", REDIAL_TRIES_DEFAULT);
  long delay_s = setting_or("MIBO_REDIAL_DELAY", REDIAL_DELAY_DEFAULT_S);
  std::string dialed = dialed_digits(kept_number, plan);
  std::string command = dial_command_text(dialed, plan);
  for (int attempt = 0;; attempt++) {
    show_message(CALLING_MESSAGE, dialed.c_str());
    uint64_t start_ms = pc_clock_ms();
    ModemReply reply = modem_command(command, MODEM_DIAL_WAIT_MS);
    log_dial(kept_name, kept_number, command, reply);
    std::string text = modem_reply_text(reply);
    if (reply.result == RESULT_NO_MODEM) {
      show_message(NO_MODEM_MESSAGE, phone_book.header.port + 1);
      // The dial takes its time whether a modem is there or not.
      uint64_t spent_ms = pc_clock_ms() - start_ms;
      if (spent_ms < MODEM_DIAL_WAIT_MS) bios_delay_ms(uint32_t(MODEM_DIAL_WAIT_MS - spent_ms));
      return CALL_NO_MODEM;
    }
    show_message(REPLY_MESSAGE, text.c_str());
    if (reply.result == RESULT_OK && dial_is_voice_call(plan)) {
      show_message(VOICE_CALL_MESSAGE);  // the phone holds the call until 끊기
      return CALL_MADE;
    }
    if (reply.result == RESULT_CONNECT || reply.result == RESULT_OK) {
      uint64_t spent_ms = pc_clock_ms() - start_ms;
      if (spent_ms < MODEM_DIAL_WAIT_MS) bios_delay_ms(uint32_t(MODEM_DIAL_WAIT_MS - spent_ms));
      modem_hang_up();
      return CALL_MADE;
    }
    // No answer at all: the modem may still be dialing; otherwise it gave a
    // result code and waits in command mode.
    if (reply.result == RESULT_NONE)
      modem_hang_up();
    else
      modem_hang_up_command_mode();
    if (!worth_another_try(reply.result) || attempt >= tries) return CALL_FAILED;
    if (!count_down(text, delay_s, attempt + 2, tries + 1)) {
      show_message(STOPPED_MESSAGE);
      return CALL_STOPPED;
    }
  }
}

CallEnd modem_redial() {
  if (!last_call.made) {
    show_message(NO_REDIAL_MESSAGE);
    return CALL_FAILED;
  }
  LastCall call = last_call;
  return modem_call(call.name, call.number);
}
