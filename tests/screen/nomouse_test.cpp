// The Installer's build of the mouse layer: the cursor switch does nothing,
// even with a driver present.
#include <gtest/gtest.h>

#include "screen/mouse_layer.h"
#include "platform/mouse.h"

namespace {

TEST(NoMouseLayerTest, ShowLeavesTheDriversCursorHidden) {
  MouseRegs reset;
  int33(&reset);  // service 0: the driver hides its cursor
  mouse_show();
  EXPECT_FALSE(mouse_driver_cursor_shown());
  HitRect rect{0, 0, 9, 9};
  EXPECT_EQ(hit_test(&rect, 9, 9, 1), 1);  // the hit tests are there
}

}  // namespace
