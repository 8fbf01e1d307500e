// The lowest part of the screen toolkit: graphics start-up on each adapter,
// the XOR mark, the mouse layer over the driver, the hit tests and the keys.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "screen/graphics.h"
#include "screen/keyboard.h"
#include "screen/mouse_layer.h"
#include "widgets/text_kit.h"
#include "platform/bios.h"
#include "platform/graph.h"
#include "platform/mouse.h"
#include "platform/vga.h"

namespace {

std::vector<uint32_t> screen() { return std::vector<uint32_t>(vga_memory, vga_memory + VGA_PLANE_BYTES); }

TEST(GraphicsStartTest, StartsOnEgaAndVgaAndRefusesOthersWithoutTouchingTheScreen) {
  struct Case {
    const char* adapter;
    int result;
    int16_t max_y;
  };
  const Case cases[] = {
      {"vga", 0, 479},
      {"ega", 0, 349},
      {"cga", -1, 0},
      {"hercules", -1, 0},
  };
  for (const Case& c : cases) {
    setenv("MIBO_ADAPTER", c.adapter, 1);
    closegraph();
    max_x = max_y = 0;
    uint32_t changes = vga_change_count;
    EXPECT_EQ(graphics_start(0), c.result) << c.adapter;
    EXPECT_EQ(graph_active(), c.result == 0 ? 1 : 0) << c.adapter;
    EXPECT_EQ(max_y, c.max_y) << c.adapter;
    if (c.result == 0) {
      EXPECT_EQ(max_x, 639);
    } else {
      EXPECT_EQ(vga_change_count, changes) << c.adapter;
    }
  }
  setenv("MIBO_ADAPTER", "vga", 1);
  EXPECT_EQ(graphics_start(CGA), -1);  // a driver asked for by number is used unchanged
  EXPECT_EQ(graphics_start(VGA), 0);
}

class DrawingLayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    text_kit_reset();
    setenv("MIBO_ADAPTER", "vga", 1);
    ASSERT_EQ(graphics_start(0), 0);
  }
};

TEST_F(DrawingLayerTest, InvertBoxTwiceRestoresAndLeavesCopyModeAndWhite) {
  for (int x = 0; x < 200; ++x) putpixel(x, 20 + x % 7, x & 15);
  const std::vector<uint32_t> before = screen();
  set_write_mode(XOR_PUT);
  set_write_mode(COPY_PUT);
  set_write_mode(XOR_PUT);
  setcolor(3);
  invert_box(10, 19, 150, 25);
  EXPECT_EQ(getpixel(10, 19), 15u);
  EXPECT_EQ(getpixel(10, 23), 15u ^ 10u);  // drawn there in colour 10
  EXPECT_EQ(getpixel(151, 22), 0u);
  EXPECT_EQ(getcolor(), 15);
  EXPECT_EQ(write_mode_shadow, XOR_PUT);  // the shadow is left alone
  invert_box(10, 19, 150, 25);
  EXPECT_EQ(screen(), before);
  line(0, 400, 10, 400);  // copy mode: a second line over it keeps it white
  line(0, 400, 10, 400);
  EXPECT_EQ(getpixel(5, 400), 15u);
}

TEST(HitTest, FirstRectangleHoldingThePointEdgesIncluded) {
  HitRect rects[3];
  set_hit_rect(&rects[0], 10, 10, 20, 20);
  set_hit_rect(&rects[1], 15, 15, 40, 40);  // overlaps the first
  set_hit_rect(&rects[2], -30, -30, -10, -10);
  EXPECT_EQ(rects[1].x1, 15);
  EXPECT_EQ(rects[1].y2, 40);
  struct Case {
    int16_t x, y;
    int count;
    uint8_t hit;
  };
  const Case cases[] = {
      {15, 15, 0, 0},  // no rectangles
      {10, 10, 3, 1},  // top left corner
      {20, 20, 3, 1},  // bottom right corner of the first, inside the second
      {21, 20, 3, 2},   {40, 40, 3, 2}, {41, 40, 3, 0}, {9, 15, 3, 0}, {-20, -10, 3, 3},  // signed comparisons
      {-20, -10, 2, 0},                                                                   // beyond count
  };
  for (const Case& c : cases) EXPECT_EQ(hit_test(rects, c.x, c.y, c.count), c.hit) << c.x << "," << c.y;
}

TEST(HitTest, PointInBoxIsStrictlyInside) {
  EXPECT_EQ(point_in_box(10, 10, 20, 20, 15, 15), 1);
  EXPECT_EQ(point_in_box(10, 10, 20, 20, 11, 19), 1);
  EXPECT_EQ(point_in_box(10, 10, 20, 20, 10, 15), 0);
  EXPECT_EQ(point_in_box(10, 10, 20, 20, 15, 20), 0);
  EXPECT_EQ(point_in_box(-20, -20, -10, -10, -15, -15), 1);
}

class MouseLayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    text_kit_reset();
    setenv("MIBO_ADAPTER", "vga", 1);
    ASSERT_EQ(graphics_start(0), 0);
    mouse_driver_set_installed(true);
    mouse_event = MouseEvent{0, 0, 0, 0};
    mouse_present = 0;
  }
  void TearDown() override { mouse_driver_set_installed(true); }
  void start_mouse() {
    ASSERT_EQ(mouse_init(), 0);
    mouse_present = 1;
    mouse_install_handler(MOUSE_BUTTON_EVENTS);
  }
};

TEST_F(MouseLayerTest, ShowAndHideAreASwitchNotACounter) {
  start_mouse();
  EXPECT_FALSE(mouse_driver_cursor_shown());  // hidden after the reset
  EXPECT_EQ(mouse_cursor_state, -1);
  mouse_hide();
  mouse_hide();
  mouse_show();
  EXPECT_TRUE(mouse_driver_cursor_shown());
  EXPECT_EQ(mouse_cursor_state, 0);
  mouse_show();
  mouse_hide();
  EXPECT_FALSE(mouse_driver_cursor_shown());
  // The driver is asked only on a change: a hide while hidden costs nothing.
  uint32_t changes = mouse_driver_change_count;
  mouse_hide();
  EXPECT_EQ(mouse_driver_change_count, changes);
}

TEST_F(MouseLayerTest, HandlerRecordsTheLatestButtonEventUntilRestored) {
  start_mouse();
  mouse_driver_button(0, true, 100, 50);
  EXPECT_EQ(mouse_event.condition, MOUSE_LEFT_PRESSED);
  EXPECT_EQ(mouse_event.buttons, 1);
  EXPECT_EQ(mouse_event.x, 100);
  EXPECT_EQ(mouse_event.y, 50);
  mouse_driver_button(0, false, 5000, 5000);  // confined to the screen by mouse_init
  EXPECT_EQ(mouse_event.condition, MOUSE_LEFT_RELEASED);
  EXPECT_EQ(mouse_event.buttons, 0);
  EXPECT_EQ(mouse_event.x, 639);
  EXPECT_EQ(mouse_event.y, 479);
  mouse_driver_button(1, true, 7, 8);
  EXPECT_EQ(mouse_event.condition, MOUSE_RIGHT_PRESSED);
  EXPECT_EQ(mouse_event.buttons, 2);
  mouse_restore_handler();
  mouse_driver_button(1, false, 9, 9);
  EXPECT_EQ(mouse_event.condition, MOUSE_RIGHT_PRESSED);  // no handler of ours any more
}

TEST_F(MouseLayerTest, PositionIsReadFromTheDriver) {
  start_mouse();
  mouse_move(30, 40);
  EXPECT_EQ(mouse_x(), 30);
  EXPECT_EQ(mouse_y(), 40);
  mouse_driver_motion(200, 100);
  EXPECT_EQ(mouse_x(), 200);
  EXPECT_EQ(mouse_y(), 100);
  EXPECT_EQ(mouse_event.condition, 0);  // movement is no event
}

TEST_F(MouseLayerTest, WithoutADriverEverythingIsANoOperation) {
  mouse_driver_set_installed(false);
  EXPECT_EQ(mouse_init(), -1);
  mouse_present = 0;
  mouse_show();
  mouse_move(10, 10);
  EXPECT_EQ(mouse_x(), 0);
  EXPECT_EQ(mouse_y(), 0);
  mouse_driver_button(0, true, 50, 50);
  EXPECT_EQ(mouse_event.condition, 0);
  EXPECT_FALSE(mouse_driver_cursor_shown());
}

TEST(KeyboardTest, KeysWithoutAsciiGiveTheScanCodeAbove0x100) {
  const struct {
    uint16_t bios;
    uint16_t key;
  } cases[] = {
      {0x1C0D, 13},      // Enter
      {0x4200, KEY_F8},  // F8
      {0x4800, KEY_UP},  // Up
      {0x2E00, KEY_ALT_C}, {0x1E61, 'a'},
  };
  for (const auto& c : cases) {
    bios_key_push(c.bios, 0);
    EXPECT_EQ(read_key(), c.key) << std::hex << c.bios;
  }
}

TEST(KeyboardTest, FlushKeysEmptiesTheBuffer) {
  flush_keys();  // nothing waiting: returns at once
  for (uint16_t key : {0x1E61, 0x3062, 0x2E63}) bios_key_push(key, 0);
  ASSERT_EQ(bios_keys_waiting(), 3);
  flush_keys();
  EXPECT_EQ(bios_keys_waiting(), 0);
}

TEST(KeyboardTest, CaretPeriodCountsReadsInOneTickAndClickEndsSilent) {
  calibrate_timing();
  // Without a host the platform's clock moves 1 ms a poll: a tick is about 55 reads.
  EXPECT_GE(caret_period, 50);
  EXPECT_LE(caret_period, 56);
  click_sound();
  EXPECT_EQ(bios_speaker_hz(), 0u);
}

}  // namespace
