// The modem protocol against a test modem on a pseudo-terminal: numbers made
// into dial strings, result codes read back, a busy line dialed again with
// the hang-ups between and every dial logged, Esc stopping the countdown, the
// hang-up as a modem takes it (the escape only with its guard times, ATH),
// a number field without its NUL, and no modem.
// Each test uses its own port, since the platform keeps ports open.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>

#include "dialer/dial_number.h"
#include "dialer/dialer.h"
#include "dialer/modem_call.h"
#include "dialer/phone_book.h"
#include "hangul/johab_text.h"
#include "screen/keyboard.h"
#include "platform/bios.h"
#include "platform/pc.h"
#include "tests/dialer/test_modem.h"
#include "tests/support/temp_drive.h"

namespace {

void set_number(int row, const char* number) {
  memset(&phone_book.page[row - 1], 0, sizeof(PhoneEntry));
  strncpy(phone_book.page[row - 1].number, number, PHONE_TEXT_MAX);
}

TEST(DialNumber, NumbersAsAPhoneDialsThem) {
  struct Case {
    const char* number;
    const char* prefix;
    const char* country;
    const char* dialed;
  } cases[] = {
      {"+82 10-9876-5432", "", "82", "01098765432"},      // the country's own: the national number
      {"+82-2-123-4567", "", "82", "021234567"},          //
      {"+82 010-9876-5432", "", "82", "01098765432"},     // written with its 0 already
      {"+1 (212) 555-0100", "", "82", "00112125550100"},  // another country: the international prefix
      {"+1 212 555 0100", "", "1", "02125550100"},        // country 1 set
      {"(02) 555-1234", "", "82", "025551234"},           // brackets and blanks dropped
      {"010.1234.5678", "", "82", "01012345678"},         // dots too
      {"555-1234,9", "", "82", "5551234,9"},              // dial modifiers stay
      {"*31#010 1234", "", "82", "*31#0101234"},          //
      {"555-1234", "9,", "82", "9,5551234"},              // the outside line first
      {"+82 2 123 4567", "9,", "82", "9,021234567"},      //
      {"", "", "82", ""},
  };
  for (const Case& c : cases) {
    DialPlan plan;
    plan.dial_prefix = c.prefix;
    plan.country_code = c.country;
    EXPECT_EQ(dialed_digits(c.number, plan), c.dialed) << c.number;
  }
  DialPlan phone;
  phone.dial_command = "ATD";
  phone.dial_suffix = ";";
  EXPECT_EQ(dial_command_text("01098765432", phone), "ATD01098765432;");
  EXPECT_TRUE(dial_is_voice_call(phone));
  EXPECT_EQ(dial_command_text("1", DialPlan{}), "ATDT1");
  EXPECT_FALSE(dial_is_voice_call(DialPlan{}));
}

TEST(DialNumber, ResultCodesVerbalAndNumeric) {
  struct Case {
    const char* line;
    ModemResult result;
  } cases[] = {
      {"OK", RESULT_OK},
      {"CONNECT", RESULT_CONNECT},
      {"CONNECT 1200", RESULT_CONNECT},
      {"BUSY", RESULT_BUSY},
      {"NO CARRIER", RESULT_NO_CARRIER},
      {"NO DIALTONE", RESULT_NO_DIALTONE},
      {"NO DIAL TONE", RESULT_NO_DIALTONE},
      {"NO ANSWER", RESULT_NO_ANSWER},
      {"ERROR", RESULT_ERROR},
      {"7", RESULT_BUSY},
      {"1", RESULT_CONNECT},
      {"RING", RESULT_NONE},
      {"ATDT123", RESULT_NONE},
      {"OKAY", RESULT_NONE},
      {"BUSY 2", RESULT_NONE},
      {"", RESULT_NONE},
  };
  for (const Case& c : cases) EXPECT_EQ(modem_result_of(c.line), c.result) << c.line;
}

// A temporary state folder for the call log, and short redials.
class ModemCall : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("XDG_STATE_HOME", drive_.path("state").c_str(), 1);
    setenv("MIBO_REDIAL_DELAY", "2", 1);
    unsetenv("MIBO_REDIAL_TRIES");
  }
  void TearDown() override {
    unsetenv("XDG_STATE_HOME");
    unsetenv("MIBO_REDIAL_DELAY");
  }
  std::vector<std::string> log_lines() const {
    std::ifstream in(drive_.path("state/mibo/calls.log"));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  TempDrive drive_;
};

// BUSY, BUSY, then CONNECT: three dials with a hang-up after each, the
// countdowns on the platform's clock, and three lines in the log.
TEST_F(ModemCall, BusyLineIsDialedAgainUntilItConnects) {
  TestModem modem(0, true, {"BUSY", "BUSY", "CONNECT 1200"});
  ASSERT_TRUE(modem.ready());
  phone_book.header.port = 0;
  uint64_t start_ms = pc_clock_ms();
  EXPECT_EQ(modem_call("김"_johab, "+82-2-123-4567"), CALL_MADE);
  EXPECT_GE(pc_clock_ms() - start_ms, 2 * 2000u);
  std::vector<std::string> expected = {"dial ATDT021234567 BUSY", "dial ATDT021234567 BUSY",
                                       "dial ATDT021234567 CONNECT 1200", "escape", "hang up"};
  EXPECT_EQ(modem.events(), expected);
  EXPECT_FALSE(modem.off_hook());
  // An ATH after each busy line, before the next dial.
  std::string sent = modem.received();
  EXPECT_EQ(sent.find("ATDT021234567\rATH\r"), 0u) << sent;
  std::vector<std::string> lines = log_lines();
  ASSERT_EQ(lines.size(), 3u);
  const char* results[] = {"BUSY", "BUSY", "CONNECT 1200"};
  std::regex line(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d[+-]\d\d:\d\d\t김\t\+82-2-123-4567\tATDT021234567\t(.*))");
  for (int i = 0; i < 3; i++) {
    std::smatch match;
    ASSERT_TRUE(std::regex_match(lines[i], match, line)) << lines[i];
    EXPECT_EQ(match[1], results[i]);
  }
  // The redial command dials the same number again.
  EXPECT_EQ(modem_redial(), CALL_MADE);
  EXPECT_EQ(modem.events().size(), 8u);
  EXPECT_EQ(log_lines().size(), 4u);
}

// Esc during the countdown stops the redial at once: one dial, hung up.
TEST_F(ModemCall, EscStopsTheCountdown) {
  TestModem modem(1, true, {"BUSY"});
  ASSERT_TRUE(modem.ready());
  phone_book.header.port = 1;
  bios_key_push(KEY_ESC, 0);
  EXPECT_EQ(modem_call("", "555-1234"), CALL_STOPPED);
  std::vector<std::string> expected = {"dial ATDT5551234 BUSY"};
  EXPECT_EQ(modem.events(), expected);
  EXPECT_NE(modem.received().find("ATH\r"), std::string::npos);
  EXPECT_EQ(log_lines().size(), 1u);
}

// The tries the settings give, then the call has failed; ERROR is not tried again.
TEST_F(ModemCall, TriesAreBoundedAndErrorIsNotRedialed) {
  TestModem modem(2, true, {"NO ANSWER"});
  ASSERT_TRUE(modem.ready());
  phone_book.header.port = 2;
  setenv("MIBO_REDIAL_TRIES", "1", 1);
  EXPECT_EQ(modem_call("", "1"), CALL_FAILED);
  EXPECT_EQ(modem.events().size(), 2u);
  unsetenv("MIBO_REDIAL_TRIES");
  // A modem that refuses the number.
  TestModem refusing(3, true, {"ERROR"});
  phone_book.header.port = 3;
  EXPECT_EQ(modem_call("", "1"), CALL_FAILED);
  EXPECT_EQ(refusing.events().size(), 1u);
}

// "++++" is data to a modem online; the hang-up's "+++" between guard times
// and ATH put it on-hook, and a dial while it is off-hook gets ERROR.
TEST(Modem, HangUpAsAModemTakesIt) {
  TestModem modem(0, true);
  ASSERT_TRUE(modem.ready());
  phone_book.header.port = 0;
  EXPECT_EQ(modem_command("ATDT1", 2000).result, RESULT_CONNECT);
  modem_send("++++");
  EXPECT_EQ(modem_read_result(1500).result, RESULT_NONE);  // still online
  EXPECT_TRUE(modem.off_hook());
  modem_send("1+++");  // no quiet before the pluses: data too
  EXPECT_EQ(modem_read_result(1500).result, RESULT_NONE);
  modem_send("+++");  // a guard time of quiet before and after: the escape
  EXPECT_EQ(modem_read_result(2500).result, RESULT_OK);
  EXPECT_EQ(modem_command("ATDT2", 2000).result, RESULT_ERROR);  // off-hook
  modem_hang_up_command_mode();
  EXPECT_FALSE(modem.off_hook());
  EXPECT_EQ(modem_command("ATDT3", 2000).result, RESULT_CONNECT);
  modem_hang_up();  // online: the whole escape
  EXPECT_FALSE(modem.off_hook());
  std::vector<std::string> expected = {"dial ATDT1 CONNECT 1200", "escape", "dial ATDT2 ERROR", "hang up",
                                       "dial ATDT3 CONNECT 1200", "escape", "hang up"};
  EXPECT_EQ(modem.events(), expected);
}

// The line status shows what the modem sent; each character sent first reads
// and drops one such byte, the rest stays for later.
TEST(Modem, BytesTheModemSentFirstAreReadAndDropped) {
  TestModem modem(2, false);
  ASSERT_TRUE(modem.ready());
  phone_book.header.port = 2;
  bios_serial(2, 0, 0x82);
  modem.send("RING\r\n");
  for (int i = 0; i < 2000 && !(bios_serial(2, 3, 0) & 0x0100); i++) usleep(1000);
  modem_send("++++");
  EXPECT_EQ(modem.received_at_least(4), "++++");
  EXPECT_EQ(bios_serial(2, 2, 0), '\r');
  EXPECT_EQ(bios_serial(2, 2, 0), '\n');
  EXPECT_EQ(bios_serial(2, 3, 0) & 0x0100, 0);
}

// A number field filled to its end (a damaged book) is dialed no further than
// the field.
TEST_F(ModemCall, FullNumberFieldStaysInsideTheCommand) {
  TestModem modem(3, true);
  ASSERT_TRUE(modem.ready());
  phone_book.header.port = 3;
  memset(phone_book.page[9].number, '7', sizeof phone_book.page[9].number);
  modem_dial(10);
  std::string expected = "ATDT" + std::string(PHONE_TEXT_MAX, '7') + "\r";
  EXPECT_EQ(modem.received().substr(0, expected.size()), expected);
}

TEST_F(ModemCall, NoModemOnThePortStillTakesTheWaitAndIsLogged) {
  unsetenv("MIBO_COM1");
  phone_book.header.port = 0;
  set_number(1, "1");
  uint64_t start_ms = pc_clock_ms();
  modem_dial(1);
  EXPECT_GE(pc_clock_ms() - start_ms, 10000u);
  ASSERT_EQ(log_lines().size(), 1u);
  EXPECT_NE(log_lines()[0].find("\tno modem"), std::string::npos);
}

// The log keeps its newest whole lines within its bound.
TEST_F(ModemCall, CallLogIsBounded) {
  unsetenv("MIBO_COM1");
  phone_book.header.port = 0;
  std::string name(19, 'N');
  for (size_t i = 0; i < CALL_LOG_MAX_BYTES / 40; i++) modem_call(name.c_str(), std::to_string(i).c_str());
  std::ifstream in(drive_.path("state/mibo/calls.log"), std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_LE(text.size(), CALL_LOG_MAX_BYTES);
  EXPECT_GT(text.size(), CALL_LOG_MAX_BYTES / 4);
  EXPECT_EQ(text.back(), '\n');
  EXPECT_NE(text.find("\t" + std::to_string(CALL_LOG_MAX_BYTES / 40 - 1) + "\t"), std::string::npos);
  EXPECT_EQ(text.find("\t0\t"), std::string::npos);
}

}  // namespace
