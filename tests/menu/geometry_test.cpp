// Group window geometry and its save-under strips, the pop-up's placement
// rules and the prompt table's texts, run inside the test on the PC model
// without a host.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "screen/graphics.h"
#include "hangul/johab_text.h"
#include "menu/command_menu.h"
#include "menu/group_window.h"
#include "appcore/menu_state.h"
#include "appcore/prompts.h"
#include "platform/farheap.h"
#include "platform/graph.h"
#include "platform/vga.h"

namespace {

class GeometryTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(graphics_start(0), 0); }
  void TearDown() override {
    drop_group_window();
    far_heap_set_budget(-1);
    closegraph();
  }
};

TEST_F(GeometryTest, GroupWindowsAreSizedByTheirMembersAndSavedInStrips) {
  struct Case {
    int n, columns, rows, w, h, x, y, strips;
  } cases[] = {
      // n  col row  w    h    x    y   strips
      {0, 2, 1, 284, 138, 177, 170, 1},                                    // only the title
      {1, 1, 1, 158, 138, 240, 170, 1}, {3, 3, 1, 410, 138, 114, 170, 1},  // 4 + 4 x 140 x 52 bytes fit in one strip
      {4, 4, 1, 536, 138, 51, 170, 2},  {5, 4, 2, 536, 236, 51, 121, 2},  {8, 4, 2, 536, 236, 51, 121, 2},
  };
  for (const Case& c : cases) {
    GroupGeometry g = group_geometry(c.n);
    EXPECT_EQ(g.columns, c.columns) << c.n;
    EXPECT_EQ(g.rows, c.rows) << c.n;
    EXPECT_EQ(g.w, c.w) << c.n;
    EXPECT_EQ(g.h, c.h) << c.n;
    EXPECT_EQ(g.x, c.x) << c.n;
    EXPECT_EQ(g.y, c.y) << c.n;
    ASSERT_EQ(save_group_area(c.n), 0) << c.n;
    const GroupWindow& win = menu_state.window;
    EXPECT_EQ(win.strip_count, c.strips) << c.n;
    // Every strip within 32767 bytes, together covering the whole window.
    EXPECT_LE(imagesize(win.x, win.y, win.x + win.w, win.y + win.strip_height), 32767u) << c.n;
    EXPECT_GE(win.strip_count * win.strip_height, win.h) << c.n;
    const int16_t* r = menu_state.group_rect;
    EXPECT_EQ(r[0], c.x);
    EXPECT_EQ(r[1], c.y);
    EXPECT_EQ(r[2], c.x + c.w);
    EXPECT_EQ(r[3], c.y + win.strip_count * win.strip_height);
    drop_group_window();
    EXPECT_EQ(menu_state.window.strip_count, 0);
  }
}

TEST_F(GeometryTest, WithoutMemoryForTheStripsNothingIsSavedButPressesStillFindTheWindow) {
  // Room for the first of two strips only: it is given back.
  far_heap_set_budget(long(far_heap_used()) + 33000);
  EXPECT_EQ(save_group_area(5), -1);
  EXPECT_EQ(menu_state.window.strip_count, 0);
  EXPECT_EQ(menu_state.window.strips[0], nullptr);
  EXPECT_TRUE(in_group_rect(52, 122));
  EXPECT_TRUE(in_group_rect(586, 356));
  EXPECT_FALSE(in_group_rect(51, 200));  // on the edge is outside
  EXPECT_FALSE(in_group_rect(600, 200));
}

TEST_F(GeometryTest, ThePopupOpensAtThePointerAndStaysOnTheScreen) {
  struct Case {
    int px, py, x, y;
  } cases[] = {
      {320, 240, 252, 86},   // centred on the pointer
      {639, 479, 493, 143},  // bottom-right corner
      {0, 0, 10, 10},        // top-left corner
      {5, 450, 10, 143},    {600, 20, 493, 10},
  };
  for (const Case& c : cases) {
    int x = 0, y = 0;
    popup_position(c.px, c.py, &x, &y);
    EXPECT_EQ(x, c.x) << c.px << "," << c.py;
    EXPECT_EQ(y, c.y) << c.px << "," << c.py;
    EXPECT_LE(x + POPUP_W, max_x);
    EXPECT_LE(y + POPUP_H, max_y - 18);
  }
}

TEST(PromptTable, TextsKeepTheirBlanksAndFitTheMessageLine) {
  const char* phone_register = PROMPTS[PROMPT_PHONE_REGISTER];
  size_t n = std::strlen(phone_register);
  EXPECT_EQ(phone_register[n - 1], ' ');
  EXPECT_EQ(phone_register[n - 2], ')');
  EXPECT_EQ(PROMPTS[PROMPT_QUIT_ASK][0], ' ');
  EXPECT_STREQ(PROMPTS[PROMPT_RUN], "실행하기 원하는 프로그램을 선택하십시오. ESC-바로전화면"_johab);
  for (int k = 0; k < PROMPT_COUNT; ++k) EXPECT_LE(std::strlen(PROMPTS[k]), 81u) << k;
}

}  // namespace
