// The modem protocol against a test modem on a pseudo-terminal: the dial
// command as sent, the hang-up after the wait, bytes the modem sent first
// dropped one per character, a number field without its NUL, and no modem.
// Each test uses its own port, since the platform keeps ports open.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "dialer/dialer.h"
#include "dialer/phone_book.h"
#include "platform/bios.h"
#include "platform/pc.h"
#include "tests/dialer/test_modem.h"

namespace {

void set_number(int row, const char* number) {
  memset(&phone_book.page[row - 1], 0, sizeof(PhoneEntry));
  strncpy(phone_book.page[row - 1].number, number, PHONE_TEXT_MAX);
}

TEST(Modem, DialSendsTheCommandWaitsAndHangsUp) {
  TestModem modem(0, true);
  ASSERT_TRUE(modem.ready());
  phone_book.header.port = 0;
  set_number(4, "555-1234,9");
  uint64_t start_ms = pc_clock_ms();
  modem_dial(4);
  EXPECT_GE(pc_clock_ms() - start_ms, 10000u);  // the wait runs on the platform's clock
  std::string expected = "atdt555-1234,9\r++++";
  EXPECT_EQ(modem.received_at_least(expected.size()), expected);
}

TEST(Modem, HangUpSendsFourPlusSigns) {
  TestModem modem(1, true);
  ASSERT_TRUE(modem.ready());
  phone_book.header.port = 1;
  modem_hang_up();
  EXPECT_EQ(modem.received_at_least(4), "++++");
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
  modem_hang_up();
  EXPECT_EQ(modem.received_at_least(4), "++++");
  EXPECT_EQ(bios_serial(2, 2, 0), '\r');
  EXPECT_EQ(bios_serial(2, 2, 0), '\n');
  EXPECT_EQ(bios_serial(2, 3, 0) & 0x0100, 0);
}

// A number field filled to its end (a damaged book) is sent no further than
// the field and still ends with the CR.
TEST(Modem, FullNumberFieldStaysInsideTheCommand) {
  TestModem modem(3, true);
  ASSERT_TRUE(modem.ready());
  phone_book.header.port = 3;
  memset(phone_book.page[9].number, '7', sizeof phone_book.page[9].number);
  modem_dial(10);
  std::string expected = "atdt" + std::string(PHONE_TEXT_BYTES, '7') + "\r++++";
  EXPECT_EQ(modem.received_at_least(expected.size()), expected);
}

TEST(Modem, NoModemOnThePortStillTakesTheWait) {
  unsetenv("MIBO_COM1");
  phone_book.header.port = 0;
  set_number(1, "1");
  uint64_t start_ms = pc_clock_ms();
  modem_dial(1);
  EXPECT_GE(pc_clock_ms() - start_ms, 10000u);
}

}  // namespace
