// Runs the icon editor or the registration form inside the test, under the
// script host, on a temporary drive C: that holds an icon library made here;
// graphics, fonts, widget colours and the mouse are set up as the Menu
// program sets them. Icon i (0-based) of the library is a solid square of
// colour 1 + i % 14, so every icon differs from the light grey panel. A
// window closed while the left button is held can be played too.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "hangul/font.h"
#include "screen/graphics.h"
#include "hangul/hangul_input.h"
#include "screen/keyboard.h"
#include "screen/mouse_layer.h"
#include "widgets/hanja_box.h"
#include "widgets/widgets.h"
#include "icons/icon_library.h"
#include "platform/graph.h"
#include "platform/host/host.h"
#include "platform/mouse.h"
#include "platform/pc.h"
#include "tests/support/temp_drive.h"

namespace icon_test {

inline int library_colour(int i) { return 1 + i % 14; }

// A mouse handler for a window closed while the left button is held: the
// release never reaches the program, which is asked to end instead.
inline void end_instead_of_left_release(uint16_t condition, uint16_t buttons, uint16_t x, uint16_t y) {
  if (condition == MOUSE_LEFT_RELEASED) {
    pc_end_flag = true;
    return;
  }
  mouse_event = MouseEvent{condition, buttons, int16_t(x), int16_t(y)};
}
inline void close_window_instead_of_left_release() {
  constexpr uint16_t EXCHANGE_HANDLER = 0x14;
  MouseRegs regs;
  regs.ax = EXCHANGE_HANDLER;
  regs.cx = MOUSE_BUTTON_EVENTS;
  regs.handler = end_instead_of_left_release;
  int33(&regs);
}

// The colour of pixel (x, y) of icon i in the bytes of a library file.
inline int icon_pixel(const std::vector<uint8_t>& bytes, int i, int x, int y) {
  int colour = 0;
  for (int plane = 0; plane < 4; ++plane) {
    size_t at = ICON_HEADER_SIZE + size_t(i) * ICON_BYTES + size_t(y) * 32 + size_t(plane) * 8 + size_t(x / 8);
    if (bytes[at] & (0x80 >> (x % 8))) colour |= 8 >> plane;
  }
  return colour;
}

class IconScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(graphics_start(0), 0);
    ASSERT_EQ(font_init(), 0);
    reset_widget_colours();
    connect_line_editor();
    ASSERT_EQ(mouse_init(), 0);
    mouse_present = 1;
    mouse_install_handler(MOUSE_BUTTON_EVENTS);
    mouse_event = {};
    flush_keys();
    hangul_reset();
    key_event = {};
  }
  void TearDown() override {
    close_icon_library();
    mouse_restore_handler();
    mouse_present = 0;
    mouse_event = {};
    font_release();
    closegraph();
  }

  // A library of count icons, opened as the Menu program opens it.
  void make_library(int count) {
    std::vector<uint8_t> bytes(ICON_HEADER_SIZE + size_t(count) * ICON_BYTES, 0);
    bytes[11] = ICON_SIZE;
    bytes[12] = ICON_SIZE;
    for (int i = 0; i < count; ++i)
      for (int row = 0; row < ICON_SIZE; ++row)
        for (int plane = 0; plane < 4; ++plane)
          for (int b = 0; b < 8; ++b)
            bytes[ICON_HEADER_SIZE + size_t(i) * ICON_BYTES + size_t(row) * 32 + size_t(plane) * 8 + size_t(b)] =
                (library_colour(i) >> (3 - plane)) & 1 ? 0xFF : 0x00;
    drive_.write(ICON_LIBRARY_NAME, bytes);
    ASSERT_EQ(open_icon_library(), 0);
  }
  std::vector<uint8_t> library_bytes() const { return drive_.read(ICON_LIBRARY_NAME); }

  // Plays script while body runs (the form or the editor); the host stops as
  // soon as body returns, so the script needs no steps after the ending one.
  // Each script starts from its first step: the place an earlier one was
  // left at is forgotten.
  template <typename Body>
  void play(const std::string& script, Body body) {
    std::filesystem::remove(drive_.path("script.txt.pos"));
    std::ofstream(drive_.path("script.txt")) << script;
    setenv("MIBO_HOST", "script", 1);
    setenv("MIBO_SCRIPT", drive_.path("script.txt").c_str(), 1);
    ASSERT_EQ(pc_start("icon_test"), 0);
    body();
    pc_stop();
  }

  TempDrive drive_;
};

}  // namespace icon_test
