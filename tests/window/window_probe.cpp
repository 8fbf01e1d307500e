// A small program for the window test: draws a fixed picture, shows the
// driver's cursor, and logs every keystroke (with its shift flags) and every
// mouse event it gets to the file named by its argument. F1 hides the cursor,
// F2 shows it, 's' sounds the click tone, 'w' watches the last mouse event
// as the programs' loops do until a release, Esc ends; a closed window ends it
// in order. Owns the log file.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/bios.h"
#include "platform/mouse.h"
#include "platform/pc.h"
#include "platform/vga.h"

namespace {

constexpr uint16_t KEY_F1 = 0x3B00;
constexpr uint16_t KEY_F2 = 0x3C00;
constexpr uint16_t KEY_ESC = 0x011B;

FILE* probe_log = nullptr;
uint16_t last_condition = 0;  // the last event the handler got, as the programs keep it

void log_line(const char* format, unsigned a = 0, unsigned b = 0, unsigned c = 0, unsigned d = 0) {
  std::fprintf(probe_log, format, a, b, c, d);
  std::fputc('\n', probe_log);
  std::fflush(probe_log);
}

void mouse_handler(uint16_t condition, uint16_t buttons, uint16_t x, uint16_t y) {
  log_line("mouse %u %u %u %u", condition, buttons, x, y);
  last_condition = condition;
}

// A loop that polls twice a pass (a key check, then a wait) and looks at the
// last mouse event in between, as the menu's forms do: it must see a quick
// click's press before its release.
void watch_until_release() {
  last_condition = 0;
  uint16_t seen = 0;
  while (seen != 4 && seen != 16 && !pc_end_requested()) {
    pc_poll();
    if (last_condition != seen) {
      seen = last_condition;
      log_line("saw %u", seen);
    }
    pc_poll_waiting();
  }
}

// Colour bands, a one-pixel grid and a diagonal: a picture in which any shift,
// stretch or wrong colour of the window shows.
// On an EGA screen (MIBO_ADAPTER=ega, 350 lines) the first 16 columns give
// each row a colour of its own among its neighbours, so that the rows' spread
// to 4:3 can be counted.
void draw_picture(int lines) {
  for (int y = 0; y < lines; ++y) {
    for (int x = 0; x < 640; ++x) {
      uint8_t colour = static_cast<uint8_t>((x / 40 + y / 120) % 16);
      if (x % 64 == 0 || y % 48 == 0) colour = 15;
      if (x == y || x == 639 || y == lines - 1) colour = 14;
      if (lines != 480 && x < 16) colour = static_cast<uint8_t>(y % 16);
      vga_set_pixel(x, y, colour);
    }
  }
}

void mouse_service(uint16_t service, MouseHandler handler = nullptr, uint16_t mask = 0) {
  MouseRegs regs;
  regs.ax = service;
  regs.cx = mask;
  regs.handler = handler;
  int33(&regs);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: window_probe LOG\n");
    return 2;
  }
  probe_log = std::fopen(argv[1], "w");
  if (probe_log == nullptr || pc_start("window probe") != 0) return 1;
  const char* adapter = std::getenv("MIBO_ADAPTER");
  int lines = adapter != nullptr && std::strcmp(adapter, "ega") == 0 ? 350 : 480;
  vga_set_mode(lines);
  draw_picture(lines);
  mouse_service(0);                        // reset
  mouse_service(0x14, mouse_handler, 30);  // both buttons, pressed and released
  mouse_service(1);                        // show the cursor
  log_line("ready");
  for (;;) {
    uint16_t key = bios_key_read();
    if (pc_end_requested()) {
      log_line("end requested");
      return 0;
    }
    log_line("key %04X flags %02X", key, bios_shift_flags());
    if (key == KEY_ESC) return 0;
    if (key == KEY_F1) {
      mouse_service(2);
      log_line("cursor hidden");
    }
    if (key == KEY_F2) {
      mouse_service(1);
      log_line("cursor shown");
    }
    if ((key & 0xFF) == 's') {
      bios_sound(500);
      bios_delay_ms(50);
      bios_nosound();
      log_line("tone");
    }
    if ((key & 0xFF) == 'w') watch_until_release();
  }
}
