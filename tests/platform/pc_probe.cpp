// A small program for the script host's tests: it reads keystrokes and prints
// what it got (keystroke, shift flags, ticks, mouse events), draws a test
// picture on 'd', busy-waits for a left release on 'w', moves its host working
// folder into a new folder "moved" on 'c' (as an exec in overlay mode does
// before the host stops), ends on Esc or 'x'.
// Owns the latest mouse event, as a program's handler would.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/bios.h"
#include "platform/mouse.h"
#include "platform/pc.h"
#include "platform/vga.h"

namespace {

struct ProbeEvent {
  uint16_t condition = 0;
  uint16_t buttons = 0;
  uint16_t x = 0;
  uint16_t y = 0;
};

volatile ProbeEvent latest;

void handler(uint16_t condition, uint16_t buttons, uint16_t x, uint16_t y) {
  latest.condition = condition;
  latest.buttons = buttons;
  latest.x = x;
  latest.y = y;
  std::printf("mouse %u %u %u %u\n", condition, buttons, x, y);
}

// Sixteen bands of 40 pixels, one a colour, down the whole screen.
void draw_bands() {
  for (int y = 0; y < vga_lines(); ++y) {
    for (int x = 0; x < 640; ++x) vga_set_pixel(x, y, static_cast<uint8_t>(x / 40));
  }
}

void wait_for_left_release() {
  uint16_t last = 0;
  while (last != 4) {
    MouseRegs regs;
    regs.ax = 3;
    int33(&regs);
    if (latest.condition != last) {
      last = latest.condition;
      std::printf("seen %u\n", last);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (pc_start("pc_probe") != 0) return 1;
  for (const char* mark :
       {"MIBO_HOST_END_MARK", "MIBO_START_FAILED_MARK", "MIBO_LAUNCH_FAILURE_MARK", "MIBO_LAST_LAUNCH_FAILURE"})
    if (std::getenv(mark) != nullptr) std::printf("%s handed on\n", mark);
  vga_set_mode(argc > 1 && std::strcmp(argv[1], "ega") == 0 ? 350 : 480);
  MouseRegs regs;
  regs.ax = 0;
  int33(&regs);
  std::printf("mouse driver %04X\n", regs.ax);
  regs = MouseRegs{};
  regs.ax = 0x14;
  regs.cx = 30;
  regs.handler = handler;
  int33(&regs);
  for (;;) {
    std::fflush(stdout);
    uint16_t key = bios_key_read();
    std::printf("key %04X flags %02X\n", key, bios_shift_flags());
    switch (key & 0xFF) {
      case 'd':
        draw_bands();
        break;
      case 't':
        std::printf("ticks %u\n", bios_ticks());
        break;
      case 'w':
        wait_for_left_release();
        break;
      case 'c':
        mkdir("moved", 0777);
        if (chdir("moved") != 0) std::printf("no folder moved\n");
        break;
      case 'x':
        return 0;
      case 0x1B:
        return 0;
      default:
        break;
    }
  }
}
