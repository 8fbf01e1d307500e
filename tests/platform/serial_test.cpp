// The BIOS serial service on a pseudo-terminal standing in for a modem: the
// test holds the master side, the port opens the slave named by MIBO_COMn.
// Each test uses its own port, since the platform keeps ports open.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/bios.h"

namespace {

constexpr uint16_t TIMEOUT = 0x8000;
constexpr uint16_t DATA_READY = 0x0100;
constexpr uint16_t HOLDING_EMPTY = 0x2000;

// The far end of a port: a pseudo-terminal master; the slave's name goes into
// MIBO_COM<port + 1>.
struct FarEnd {
  int master = -1;

  explicit FarEnd(int port) {
    master = posix_openpt(O_RDWR | O_NOCTTY);
    EXPECT_GE(master, 0);
    EXPECT_EQ(grantpt(master), 0);
    EXPECT_EQ(unlockpt(master), 0);
    std::string variable = "MIBO_COM" + std::to_string(port + 1);
    setenv(variable.c_str(), ptsname(master), 1);
  }
  ~FarEnd() {
    if (master >= 0) close(master);
  }

  // The next byte the port sent, or -1 when none comes within a second.
  int receive() {
    pollfd ready{master, POLLIN, 0};
    if (poll(&ready, 1, 1000) != 1) return -1;
    unsigned char byte = 0;
    return read(master, &byte, 1) == 1 ? byte : -1;
  }

  void send(unsigned char byte) { ASSERT_EQ(write(master, &byte, 1), 1); }

  termios mode() {
    termios current{};
    tcgetattr(master, &current);  // a master reports its slave's mode
    return current;
  }
};

// Service 3 until the port reports data ready (the pseudo-terminal passes bytes on asynchronously).
uint16_t status_when_data_ready(int port) {
  uint16_t status = 0;
  for (int attempt = 0; attempt < 1000; attempt++) {
    status = bios_serial(port, 3, 0);
    if (status & DATA_READY) break;
    usleep(1000);
  }
  return status;
}

TEST(SerialPort, SendsReportsAndReceivesAtTheDialerMode) {
  FarEnd modem(0);
  // 0x82: 1200 bit/s, no parity, one stop bit, 7 data bits.
  uint16_t status = bios_serial(0, 0, 0x82);
  EXPECT_EQ(status & TIMEOUT, 0);
  EXPECT_EQ(status & HOLDING_EMPTY, HOLDING_EMPTY);
  EXPECT_EQ(status & DATA_READY, 0);
  termios mode = modem.mode();
  EXPECT_EQ(cfgetospeed(&mode), static_cast<speed_t>(B1200));
  EXPECT_EQ(mode.c_cflag & CSTOPB, 0u);

  // Service 1: AL keeps the byte; seven data bits drop the eighth.
  for (unsigned char byte : {'a', 't', '\r'}) {
    uint16_t sent = bios_serial(0, 1, byte);
    EXPECT_EQ(sent & TIMEOUT, 0);
    EXPECT_EQ(sent & 0xFF, byte);
    EXPECT_EQ(modem.receive(), byte);
  }
  bios_serial(0, 1, 0xC1);
  EXPECT_EQ(modem.receive(), 0x41);

  // A byte from the modem: data ready in the line status, read by service 2.
  modem.send('K');
  EXPECT_EQ(status_when_data_ready(0) & DATA_READY, DATA_READY);
  EXPECT_EQ(bios_serial(0, 2, 0), 'K');
  EXPECT_EQ(bios_serial(0, 3, 0) & DATA_READY, 0);
  // A quiet line: service 2 gives up after the BIOS's time-out.
  EXPECT_EQ(bios_serial(0, 2, 0) & TIMEOUT, TIMEOUT);
}

// A pseudo-terminal keeps the speed and the stop bits of a mode but always
// reports 8 bits without parity; the word length shows in what arrives.
TEST(SerialPort, ParameterByteSetsSpeedStopBitsAndWordLength) {
  struct Case {
    uint8_t parameters;
    speed_t speed;
    bool two_stop_bits;
    int all_ones_arrive_as;  // 0xFF sent at the word length
  };
  const Case cases[] = {
      {0x03, B110, false, 0xFF},   // 000 00 0 11: 8 bits
      {0x3C, B150, true, 0x1F},    // 001 11 1 00: even parity, 5 bits
      {0x49, B300, false, 0x3F},   // 010 01 0 01: odd parity, 6 bits
      {0x72, B600, false, 0x7F},   // 011 10 0 10: 7 bits
      {0x82, B1200, false, 0x7F},  // 100 00 0 10: the dialer's mode
      {0xBB, B2400, false, 0xFF},  // 101 11 0 11
      {0xDF, B4800, true, 0xFF},   // 110 11 1 11
      {0xE3, B9600, false, 0xFF},  // 111 00 0 11
  };
  FarEnd modem(2);
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.parameters));
    EXPECT_EQ(bios_serial(2, 0, c.parameters) & TIMEOUT, 0);
    termios mode = modem.mode();
    EXPECT_EQ(cfgetospeed(&mode), c.speed);
    EXPECT_EQ(cfgetispeed(&mode), c.speed);
    EXPECT_EQ((mode.c_cflag & CSTOPB) != 0, c.two_stop_bits);
    EXPECT_EQ(bios_serial(2, 1, 0xFF) & 0xFF, 0xFF);
    EXPECT_EQ(modem.receive(), c.all_ones_arrive_as);
  }
}

TEST(SerialPort, PortWithoutDeviceTimesOutInEveryService) {
  unsetenv("MIBO_COM2");
  setenv("MIBO_COM4", "/nonexistent/ttyUSB9", 1);
  for (int port : {1, 3, 4, -1}) {
    for (int service = 0; service < 4; service++) {
      SCOPED_TRACE(port * 10 + service);
      EXPECT_EQ(bios_serial(port, service, 0x82) & TIMEOUT, TIMEOUT);
    }
  }
}

TEST(SerialPort, DeviceThatGoesAwayLeavesPortWithNothingAttached) {
  auto* modem = new FarEnd(1);
  EXPECT_EQ(bios_serial(1, 0, 0xE3) & TIMEOUT, 0);
  delete modem;  // the modem is unplugged
  // Its device node goes with it: the freed pseudo-terminal's number may be
  // another program's by the next service, which would open that one.
  setenv("MIBO_COM2", "/nonexistent/ttyUSB0", 1);
  EXPECT_EQ(bios_serial(1, 2, 0) & TIMEOUT, TIMEOUT);
  EXPECT_EQ(bios_serial(1, 3, 0) & TIMEOUT, TIMEOUT);
}

}  // namespace
