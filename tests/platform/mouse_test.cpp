// The int 33h driver: reset, the hidden counter, ranges and position, the
// handler exchange and the handler calls, and a machine without a driver.
#include <gtest/gtest.h>

#include <vector>

#include "platform/mouse.h"

namespace {

struct Call {
  uint16_t condition, buttons, x, y;
};
std::vector<Call> calls;

void record(uint16_t condition, uint16_t buttons, uint16_t x, uint16_t y) {
  calls.push_back({condition, buttons, x, y});
}

MouseRegs service(uint16_t ax, uint16_t cx = 0, uint16_t dx = 0, MouseHandler handler = nullptr) {
  MouseRegs regs;
  regs.ax = ax;
  regs.cx = cx;
  regs.dx = dx;
  regs.handler = handler;
  int33(&regs);
  return regs;
}

class MouseDriverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    mouse_driver_set_installed(true);
    service(0);
    calls.clear();
  }
};

TEST_F(MouseDriverTest, ResetAnswersAndHidesTheCursor) {
  service(1);
  ASSERT_TRUE(mouse_driver_cursor_shown());
  MouseRegs regs = service(0);
  EXPECT_EQ(regs.ax, 0xFFFF);
  EXPECT_EQ(regs.bx, 2);
  EXPECT_FALSE(mouse_driver_cursor_shown());
  service(1);
  EXPECT_TRUE(mouse_driver_cursor_shown());  // hidden counter was -1
}

TEST_F(MouseDriverTest, HideCountsAsRealDriversDo) {
  service(1);
  service(2);
  service(2);
  service(1);
  EXPECT_FALSE(mouse_driver_cursor_shown());  // two hides need two shows
  service(1);
  EXPECT_TRUE(mouse_driver_cursor_shown());
  service(1);
  service(2);
  EXPECT_FALSE(mouse_driver_cursor_shown());  // shows never go above 0
}

TEST_F(MouseDriverTest, PositionStaysInsideTheRanges) {
  service(4, 700, 500);
  MouseRegs regs = service(3);
  EXPECT_EQ(regs.cx, 639);
  EXPECT_EQ(regs.dx, 479);
  service(7, 300, 100);  // limits in either order
  service(8, 50, 200);
  regs = service(3);
  EXPECT_EQ(regs.cx, 300);
  EXPECT_EQ(regs.dx, 200);
  mouse_driver_motion(0, 0);
  EXPECT_EQ(mouse_driver_x(), 100);
  EXPECT_EQ(mouse_driver_y(), 50);
  service(0);  // reset gives the whole screen back
  service(4, 0, 0);
  EXPECT_EQ(mouse_driver_x(), 0);
}

TEST_F(MouseDriverTest, HandlerGetsTheEventsOfItsMask) {
  MouseRegs regs = service(0x14, 2 | 4, 0, record);
  EXPECT_EQ(regs.cx, 0);  // reset left no handler
  EXPECT_EQ(regs.handler, nullptr);
  mouse_driver_button(0, true, 10, 20);
  mouse_driver_button(1, true, 11, 21);   // 8 is not in the mask
  mouse_driver_button(1, false, 12, 22);  // nor 16
  mouse_driver_button(0, false, 13, 23);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].condition, 2);
  EXPECT_EQ(calls[0].buttons, 1);
  EXPECT_EQ(calls[0].x, 10);
  EXPECT_EQ(calls[0].y, 20);
  EXPECT_EQ(calls[1].condition, 4);
  EXPECT_EQ(calls[1].buttons, 0);
  EXPECT_EQ(calls[1].x, 13);
  regs = service(0x14, 8 | 16, 0, record);
  EXPECT_EQ(regs.cx, 2 | 4);  // the previous mask and handler come back
  EXPECT_EQ(regs.handler, record);
  mouse_driver_button(1, true, 5, 5);
  mouse_driver_button(1, false, 5, 5);
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_EQ(calls[2].condition, 8);
  EXPECT_EQ(calls[2].buttons, 2);
  EXPECT_EQ(calls[3].condition, 16);
}

TEST_F(MouseDriverTest, WithoutADriverNothingAnswers) {
  service(0x14, 30, 0, record);
  mouse_driver_set_installed(false);
  MouseRegs regs = service(0);
  EXPECT_EQ(regs.ax, 0);
  mouse_driver_button(0, true, 1, 1);
  EXPECT_TRUE(calls.empty());
  service(1);
  EXPECT_FALSE(mouse_driver_cursor_shown());
  mouse_driver_set_installed(true);
}

}  // namespace
