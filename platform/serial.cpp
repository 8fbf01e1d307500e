// The BIOS serial service (int 14h) on host ttys: COM1-COM4 are the devices
// named by MIBO_COM1 ... MIBO_COM4 (a USB modem, /dev/ttyS*, a pseudo-terminal),
// in raw mode with the speed, parity, stop bits and word length of service 0.
// Owns the open serial devices (one record a port).
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/bios.h"
#include "settings/config.h"
#include "platform/pc.h"

namespace {

constexpr int SERIAL_PORTS = 4;

// Line status (AH).
constexpr uint8_t LINE_DATA_READY = 0x01;
constexpr uint8_t LINE_HOLDING_EMPTY = 0x20;
constexpr uint8_t LINE_SHIFTER_EMPTY = 0x40;
constexpr uint8_t LINE_TIMEOUT = 0x80;

// Modem status (AL).
constexpr uint8_t MODEM_DELTA_CTS = 0x01;
constexpr uint8_t MODEM_DELTA_DSR = 0x02;
constexpr uint8_t MODEM_RING_ENDED = 0x04;
constexpr uint8_t MODEM_DELTA_DCD = 0x08;
constexpr uint8_t MODEM_CTS = 0x10;
constexpr uint8_t MODEM_DSR = 0x20;
constexpr uint8_t MODEM_RING = 0x40;
constexpr uint8_t MODEM_DCD = 0x80;

// How long send and receive wait for the line, as the BIOS's time-out loop.
constexpr uint64_t SERIAL_TIMEOUT_MS = 1000;

// Speeds of service 0's bits 7-5.
const speed_t SERIAL_SPEEDS[8] = {
    B110,   // 000
    B150,   // 001
    B300,   // 010
    B600,   // 011
    B1200,  // 100
    B2400,  // 101
    B4800,  // 110
    B9600,  // 111
};

// Word lengths of bits 1-0.
const tcflag_t SERIAL_SIZES[4] = {
    CS5,  // 00
    CS6,  // 01
    CS7,  // 10
    CS8,  // 11
};

// One COM port.
struct SerialPort {
  int fd = -1;               // the open tty, -1 while no device answers
  uint8_t word_mask = 0xFF;  // the bits a character keeps at the word length
  uint8_t last_modem = 0;    // modem status lines at the last report, for the delta bits
};

SerialPort serial_ports[SERIAL_PORTS];

// Opens the port's device when one is named and none is open yet; a device that
// appears later (a modem plugged in) is picked up at the next call.
bool serial_open(int port) {
  SerialPort& com = serial_ports[port];
  if (com.fd >= 0) return true;
  char variable[] = "MIBO_COM1";
  variable[8] = static_cast<char>('1' + port);
  const char* device = setting_text(variable);
  if (device == nullptr) return false;
  int fd = open(device, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  termios mode{};
  if (tcgetattr(fd, &mode) != 0) {
    close(fd);
    return false;
  }
  cfmakeraw(&mode);
  mode.c_cflag |= CLOCAL | CREAD;
  mode.c_cc[VMIN] = 0;
  mode.c_cc[VTIME] = 0;
  tcsetattr(fd, TCSANOW, &mode);
  com.fd = fd;
  com.word_mask = 0xFF;
  com.last_modem = 0;
  return true;
}

// A device that went away (a modem unplugged, the far end of a
// pseudo-terminal closed) leaves the port with nothing attached.
void serial_close(SerialPort& com) {
  close(com.fd);
  com.fd = -1;
}

// Bytes waiting to be read.
int serial_input_count(int fd) {
  int count = 0;
  if (ioctl(fd, FIONREAD, &count) != 0) return 0;
  return count;
}

uint8_t serial_line_status(const SerialPort& com) {
  uint8_t status = LINE_HOLDING_EMPTY;
  int queued = 0;
  if (ioctl(com.fd, TIOCOUTQ, &queued) != 0 || queued == 0) status |= LINE_SHIFTER_EMPTY;
  if (serial_input_count(com.fd) > 0) status |= LINE_DATA_READY;
  return status;
}

// The modem lines, with the delta bits against the last report. A device
// without modem lines (a pseudo-terminal) answers as a modem that is ready.
uint8_t serial_modem_status(SerialPort& com) {
  int lines = 0;
  uint8_t status = MODEM_CTS | MODEM_DSR | MODEM_DCD;
  if (ioctl(com.fd, TIOCMGET, &lines) == 0) {
    status = 0;
    if (lines & TIOCM_CTS) status |= MODEM_CTS;
    if (lines & TIOCM_DSR) status |= MODEM_DSR;
    if (lines & TIOCM_RI) status |= MODEM_RING;
    if (lines & TIOCM_CD) status |= MODEM_DCD;
  }
  uint8_t changed = status ^ com.last_modem;
  uint8_t deltas = 0;
  if (changed & MODEM_CTS) deltas |= MODEM_DELTA_CTS;
  if (changed & MODEM_DSR) deltas |= MODEM_DELTA_DSR;
  if ((changed & MODEM_RING) && !(status & MODEM_RING)) deltas |= MODEM_RING_ENDED;
  if (changed & MODEM_DCD) deltas |= MODEM_DELTA_DCD;
  com.last_modem = status;
  return status | deltas;
}

uint16_t serial_status(SerialPort& com) {
  uint8_t line = serial_line_status(com);
  return static_cast<uint16_t>(line << 8 | serial_modem_status(com));
}

enum class LineWait {
  ready,      // the tty can take or give a byte
  timed_out,  // nothing within the BIOS's time-out
  gone,       // the device hung up
};

// Waits until the tty is ready for events (POLLIN or POLLOUT), letting the
// host run, for at most the BIOS's time-out.
LineWait serial_wait(int fd, short events) {
  uint64_t start_ms = pc_clock_ms();
  for (;;) {
    pollfd ready{fd, events, 0};
    if (poll(&ready, 1, 1) > 0) {
      if (ready.revents & (POLLHUP | POLLERR | POLLNVAL)) return LineWait::gone;
      if (ready.revents & events) return LineWait::ready;
    }
    if (pc_end_requested()) return LineWait::timed_out;
    pc_poll_until(pc_clock_ms());  // the tty's own poll above is this loop's wait
    if (pc_clock_ms() - start_ms >= SERIAL_TIMEOUT_MS) return LineWait::timed_out;
  }
}

// False (and the port closed) when the device hung up since the last call.
bool serial_attached(SerialPort& com) {
  pollfd state{com.fd, 0, 0};
  if (poll(&state, 1, 0) > 0 && (state.revents & (POLLHUP | POLLERR | POLLNVAL))) {
    serial_close(com);
    return false;
  }
  return true;
}

// Service 0: bits 7-5 speed, bits 4-3 parity (x0 none, 01 odd, 11 even),
// bit 2 two stop bits, bits 1-0 word length 5-8.
uint16_t serial_initialise(SerialPort& com, uint8_t parameters) {
  termios mode{};
  if (tcgetattr(com.fd, &mode) == 0) {
    speed_t speed = SERIAL_SPEEDS[parameters >> 5];
    cfsetispeed(&mode, speed);
    cfsetospeed(&mode, speed);
    mode.c_cflag &= ~(CSIZE | PARENB | PARODD | CSTOPB);
    mode.c_cflag |= SERIAL_SIZES[parameters & 3];
    if (parameters & 0x08) mode.c_cflag |= PARENB;
    if ((parameters & 0x18) == 0x08) mode.c_cflag |= PARODD;
    if (parameters & 0x04) mode.c_cflag |= CSTOPB;
    tcsetattr(com.fd, TCSANOW, &mode);
  }
  com.word_mask = static_cast<uint8_t>(0xFF >> (3 - (parameters & 3)));
  return serial_status(com);
}

// Service 1: AH the line status, bit 7 when the byte could not be sent; AL
// keeps the byte.
uint16_t serial_send(SerialPort& com, uint8_t byte) {
  uint8_t data = byte & com.word_mask;
  for (;;) {
    ssize_t written = write(com.fd, &data, 1);
    if (written == 1) return static_cast<uint16_t>(serial_line_status(com) << 8 | byte);
    LineWait wait = LineWait::gone;
    if (written == 0 || errno == EAGAIN || errno == EINTR) wait = serial_wait(com.fd, POLLOUT);
    if (wait == LineWait::gone) serial_close(com);
    if (wait != LineWait::ready) return static_cast<uint16_t>(LINE_TIMEOUT << 8 | byte);
  }
}

// Service 2: AL the byte and AH 0, or AH bit 7 when none came in time. In raw
// mode a read without data gives nothing at once; the wait tells a quiet line
// from one that hung up.
uint16_t serial_receive(SerialPort& com) {
  for (;;) {
    uint8_t byte = 0;
    ssize_t got = read(com.fd, &byte, 1);
    if (got == 1) return byte & com.word_mask;
    LineWait wait = LineWait::gone;
    if (got == 0 || errno == EAGAIN || errno == EINTR) wait = serial_wait(com.fd, POLLIN);
    if (wait == LineWait::gone) serial_close(com);
    if (wait != LineWait::ready) return static_cast<uint16_t>(LINE_TIMEOUT << 8);
  }
}

// Service 5 as the later BIOSes give it (extended port control, writing the
// modem control register): bit 0 DTR, bit 1 RTS. A device without modem
// lines (a pseudo-terminal) keeps its state; the status is returned either way.
uint16_t serial_modem_control(SerialPort& com, uint8_t control) {
  int lines = 0;
  if (ioctl(com.fd, TIOCMGET, &lines) == 0) {
    lines &= ~(TIOCM_DTR | TIOCM_RTS);
    if (control & 0x01) lines |= TIOCM_DTR;
    if (control & 0x02) lines |= TIOCM_RTS;
    ioctl(com.fd, TIOCMSET, &lines);
  }
  return serial_status(com);
}

}  // namespace

uint16_t bios_serial(int port, int service, uint8_t value) {
  // A port with nothing attached: every service times out.
  if (port < 0 || port >= SERIAL_PORTS || !serial_open(port)) return LINE_TIMEOUT << 8;
  SerialPort& com = serial_ports[port];
  if (!serial_attached(com)) return LINE_TIMEOUT << 8;
  switch (service) {
    case 0:
      return serial_initialise(com, value);  // initialise
    case 1:
      return serial_send(com, value);  // send a character
    case 2:
      return serial_receive(com);  // receive a character
    case 3:
      return serial_status(com);  // line and modem status
    case 5:
      return serial_modem_control(com, value);  // DTR and RTS
    default:
      return serial_status(com);  // unknown service: the status, changing nothing
  }
}
