// The menu screens as the real program draws them, read from its snapshots:
// 20 items in each frame style, group windows of 3 and 5 members, the open
// menu bar, the pop-up kept on the screen, and windows that put back exactly
// what they covered.
#include "tests/menu/menu_run.h"

namespace menu_test {
namespace {

class ScreensTest : public MenuRun {
 protected:
  // 20 programs, item 8 a group of members (slot 8 lies under a group window).
  void write_twenty_with_group(int members) {
    write_back_picture();
    write_icon_library(30);
    std::vector<MenuItem> items;
    for (int k = 1; k <= 20; ++k) items.push_back(program_item("ITEM" + std::to_string(k), k));
    items[7] = group_item("GROUP8", 8, members);
    std::vector<MenuItem> block;
    for (int m = 1; m <= members; ++m) block.push_back(program_item("MEMBER" + std::to_string(m), 20 + m));
    std::vector<std::vector<MenuItem>> blocks(8);
    blocks[7] = block;
    write_menu_def(items, blocks);
    write_options(1, 3);
  }
};

TEST_F(ScreensTest, TwentyItemsInEachFrameStyle) {
  write_package(20);
  for (int style = 0; style <= 3; ++style) {
    write_options(1, style);
    RunResult r = run("snap grid.png\nkey Esc\nkey y\n");
    ASSERT_EQ(r.status, 119) << r.err;
    Screen s = snap("grid.png");
    ASSERT_TRUE(s.valid());
    // Box 7 (137, 118)-(249, 206) beside its icon, over the picture's blue band.
    int x = box_x(7) + 5, y = 180;
    switch (style) {
      case 0:  // nothing drawn: the picture shows through, no edge
      case 1:  // only the raised edge
        EXPECT_EQ(s.at(x, y), 1) << style;
        EXPECT_EQ(s.at(x + 1, y), 1) << style;
        EXPECT_EQ(s.at(x, box_y(7)), style == 0 ? 9 : 15) << style;
        break;
      case 2:  // checkerboard of light grey over the picture
        EXPECT_EQ(s.at(x, y) + s.at(x + 1, y), 7 + 1) << style;
        EXPECT_EQ(s.at(x, box_y(7)), 15) << style;
        break;
      default:  // solid panel
        EXPECT_EQ(s.at(x, y), 7) << style;
        EXPECT_EQ(s.at(x, box_y(7)), 15) << style;
    }
    // The last box is drawn too, with its icon (icon 20 is of colour 6).
    EXPECT_EQ(s.at(box_x(20) + 24 + 10, box_y(20) + 4 + 2), 6) << style;
  }
}

TEST_F(ScreensTest, AShortBackgroundPictureShowsWhatItHoldsAndTheDesktopForTheRest) {
  write_package(0);
  // The header, 100 of the 127 rows of the upper half and part of row 101.
  write_back_picture(15 + 100 * 256 + 60);
  RunResult r = run("snap short.png\nkey Esc\nkey y\n");
  ASSERT_EQ(r.status, 119) << r.err;
  Screen s = snap("short.png");
  EXPECT_EQ(s.at(300, 151), 1);        // row 0 of the picture
  EXPECT_EQ(s.at(300, 151 + 99), 4);   // row 99, the fourth band
  EXPECT_EQ(s.at(300, 151 + 100), 9);  // the part row and what follows
  EXPECT_EQ(s.at(300, 151 + 200), 9);  // the lower half, not in the file
  EXPECT_EQ(s.at(300, 140), 9);        // the desktop around it
}

TEST_F(ScreensTest, GroupWindowsOfThreeAndFiveMembers) {
  struct Case {
    int members, x1, y1, x2, y2;
  } cases[] = {{3, 114, 170, 524, 308}, {5, 51, 121, 587, 357}, {0, 177, 170, 461, 308}};
  for (const Case& c : cases) {
    write_twenty_with_group(c.members);
    RunResult r = run("key Down\nkey Right\nkey Right\nkey Enter\nsnap group.png\nkey Esc\nkey Esc\nkey y\n");
    ASSERT_EQ(r.status, 119) << r.err;
    Screen s = snap("group.png");
    ASSERT_TRUE(s.valid());
    EXPECT_EQ(s.at(c.x1, c.y1 + 10), 15) << c.members;     // white left edge
    EXPECT_EQ(s.at(c.x1 + 10, c.y1), 15) << c.members;     // white top edge
    EXPECT_EQ(s.at(c.x2, c.y1 + 10), 8) << c.members;      // dark grey right edge
    EXPECT_EQ(s.at(c.x1 + 10, c.y2), 8) << c.members;      // dark grey bottom edge
    EXPECT_EQ(s.at(c.x1 + 3, c.y1 + 24), 0) << c.members;  // etched line under the title
    EXPECT_EQ(s.at(c.x1 + 3, c.y1 + 25), 15) << c.members;
    // Member 1 marked (sunken), members laid out in rows of four.
    if (c.members > 0) {
      EXPECT_EQ(s.at(c.x1 + 20 + 5, c.y1 + 36), 8) << c.members;
    }
    if (c.members >= 5) {
      EXPECT_EQ(s.at(c.x1 + 20 + 5, c.y1 + 36 + 98), 15) << c.members;
    }
  }
}

TEST_F(ScreensTest, TheOpenMenuBarShowsEightButtons) {
  write_package(20, 0, 3);
  RunResult r = run("key F10\nsnap open.png\nkey F10\nsnap entry1.png\nkey Esc\nkey Esc\nkey y\n");
  ASSERT_EQ(r.status, 119) << r.err;
  Screen open = snap("open.png"), entry1 = snap("entry1.png");
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(open.at(16 + 72 * i + 5, 12), 15) << i;  // raised buttons
    EXPECT_EQ(open.at(16 + 72 * i + 71, 30), 8) << i;
  }
  EXPECT_EQ(open.at(300, 10), 0);       // the black outline around the bar
  EXPECT_EQ(entry1.at(16 + 5, 12), 8);  // the second press starts on entry 1, sunken
  EXPECT_EQ(entry1.at(16 + 72 + 5, 12), 15);
}

TEST_F(ScreensTest, ThePopupNearTheBottomRightCornerStaysOnTheScreen) {
  write_package(20);
  RunResult r = run("click right 639 479\nsnap popup.png\nkey Esc\nkey Esc\nkey y\n");
  ASSERT_EQ(r.status, 119) << r.err;
  Screen s = snap("popup.png");
  EXPECT_EQ(s.at(493 + 10, 143), 15);        // raised top edge at y 143
  EXPECT_EQ(s.at(493, 143 + 10), 15);        // and left edge at x 493
  EXPECT_EQ(s.at(493 + 136, 143 + 100), 8);  // right edge at x 629
  EXPECT_EQ(s.at(493 + 50, 143 + 308), 8);   // bottom edge at y 451
  EXPECT_EQ(s.at(493 + 30, 143 + 8), 14);    // the yellow title strip
}

TEST_F(ScreensTest, ClosingAGroupWindowOrThePopupPutsBackExactlyWhatWasThere) {
  write_twenty_with_group(5);
  // The group's own box (slot 8) lies under its window.
  RunResult r =
      run("key Down\nkey Right\nkey Right\nsnap before.png\nkey Enter\nsnap open.png\nkey Esc\n"
          "snap after.png\nclick right 300 300\nsnap popup.png\nkey Esc\nsnap after-popup.png\n"
          "key Esc\nkey y\n");
  ASSERT_EQ(r.status, 119) << r.err;
  Screen before = snap("before.png");
  ASSERT_TRUE(before.valid());
  EXPECT_FALSE(snap("open.png") == before);
  EXPECT_TRUE(snap("after.png") == before);
  EXPECT_FALSE(snap("popup.png") == before);
  EXPECT_TRUE(snap("after-popup.png") == before);
}

TEST_F(ScreensTest, AFullRedrawInsideAGroupDrawsThePictureWhenFarMemoryIsShort) {
  write_twenty_with_group(3);
  // 40000 bytes hold the window's one strip (29124) or the picture's buffer
  // (32516), not both, nor the strip and the pop-up's save-under (22252): the
  // pop-up is drawn without one and closing it redraws the whole screen.
  RunResult r =
      run("key Down\nkey Right\nkey Right\nkey Enter\nclick right 300 250\nkey Esc\nsnap redrawn.png\n"
          "key Esc\nsnap closed.png\nkey Esc\nkey y\n",
          "MIBO_FAR_HEAP=40000");
  ASSERT_EQ(r.status, 119) << r.err;
  Screen redrawn = snap("redrawn.png"), closed = snap("closed.png");
  EXPECT_EQ(redrawn.at(300, 172), 7);  // the window open again
  // The picture's lower half between two columns of boxes, below the window
  // and under it once it closes.
  EXPECT_EQ(redrawn.at(130, 380), 13);
  EXPECT_EQ(closed.at(130, 300), 10);
}

}  // namespace
}  // namespace menu_test
