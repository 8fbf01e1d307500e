// Widgets: the button and field geometry, edges, the shading at the screen's
// edges, the message line, the one-bit to planar converter, and the yes/no
// box answered by keys and (through the script host) by mouse buttons.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "hangul/font.h"
#include "screen/graphics.h"
#include "hangul/johab_text.h"
#include "screen/mouse_layer.h"
#include "widgets/widgets.h"
#include "widgets/text_kit.h"
#include "platform/bios.h"
#include "platform/farheap.h"
#include "platform/graph.h"
#include "platform/host/host.h"
#include "platform/mouse.h"
#include "platform/pc.h"
#include "platform/vga.h"
#include "tests/support/screen_picture.h"
#include "tests/support/text_screen.h"

namespace {

// Some colour everywhere, so that what a widget keeps can be told from what it paints.
void paint_stripes() {
  // Rows take colours 1 to 5 in turn, so the stripes never use 0, 7, 8 or 15, the colours the
  // widgets paint with. Row 70, for example, is 1 + 70 % 5 = 1.
  for (int y = 0; y < 480; ++y) {
    setcolor(1 + y % 5);
    line(0, y, 639, y);
  }
}

class WidgetTest : public ::testing::Test {
 protected:
  // A failed start is fatal here, so gtest skips the test body, but TearDown still runs.
  void SetUp() override {
    ASSERT_TRUE(text_screen_start_vga());
    reset_widget_colours();
  }
  void TearDown() override {
    font_release();
    // Two tests below lower the far heap's budget; -1 takes the limit away again, so that it does
    // not reach the next test.
    far_heap_set_budget(-1);
  }
};

// The outline of a raised box: light top and left, shadow bottom and right,
// nothing drawn outside.
void expect_raised_box(int x1, int y1, int x2, int y2) {
  // The corners (x2, y1) and (x1, y2), where light meets shadow, are left unchecked. The face
  // colour 7 one pixel in shows that the edges are one pixel thick. The last four probes expect
  // black, so the screen around the box must be clear and the box must not touch the screen's
  // edge.
  EXPECT_EQ(vga_pixel(x1, y1), 15);
  EXPECT_EQ(vga_pixel(x2 - 1, y1), 15);
  EXPECT_EQ(vga_pixel(x1, y2 - 1), 15);
  EXPECT_EQ(vga_pixel(x2, y2), 8);
  EXPECT_EQ(vga_pixel(x2, y1 + 1), 8);
  EXPECT_EQ(vga_pixel(x1 + 1, y2), 8);
  EXPECT_EQ(vga_pixel(x1 + 1, y1 + 1), 7);
  EXPECT_EQ(vga_pixel(x2 - 1, y2 - 1), 7);
  EXPECT_EQ(vga_pixel(x2 + 1, y1 + 5), 0);
  EXPECT_EQ(vga_pixel(x1 + 5, y2 + 1), 0);
  EXPECT_EQ(vga_pixel(x1 - 1, y1 + 5), 0);
  EXPECT_EQ(vga_pixel(x1 + 5, y1 - 1), 0);
}

TEST_F(WidgetTest, ButtonsAreSizedToTheirLabelOrWidth) {
  // The label is two syllables of two Johab bytes, which gives the 4 returned. At 8 pixels a byte
  // it is 32 wide, and 8 on either side makes 344 to 392. The text position ends behind the label,
  // at 352 + 32 = 384.
  EXPECT_EQ(draw_button(344, 8, "완료"_johab), 4);
  expect_raised_box(344, 8, 392, 40);
  EXPECT_EQ(text_x, 384);
  EXPECT_EQ(text_y, 16);
  EXPECT_EQ(text_ink, 0);
  EXPECT_EQ(text_paper, 7);
  // The label is the text drawn in black at (352, 16).
  std::vector<uint8_t> button = picture();
  cleardevice();
  fill_box(344, 8, 392, 40);
  text_ink = 0;
  draw_text(352, 16, "완료"_johab);
  // The comparison starts one pixel inside the box, as the outline was checked above.
  for (int y = 9; y < 40; ++y)
    for (int x = 345; x < 392; ++x) ASSERT_EQ(button[y * 640 + x], vga_pixel(x, y)) << x << "," << y;

  cleardevice();
  // The width 21 counts characters of 8 pixels: 24 + 21 * 8 + 15 = 207. The label stays at the
  // left, so the text position is 32 + 32 = 64 whatever the width.
  EXPECT_EQ(draw_button_w(24, 344, "제목"_johab, 21), 4);
  expect_raised_box(24, 344, 207, 375);
  EXPECT_EQ(text_x, 64);
  EXPECT_EQ(text_y, 352);
}

TEST_F(WidgetTest, BevelInOverBevelOutLeavesTheSunkenLook) {
  fill_box(100, 100, 200, 150);
  bevel_out(100, 100, 200, 150);
  // The second bevel must cover every light and shadow pixel of the first. The current colour left
  // behind tells which edges were drawn last: 15 for the bottom and right here, 8 after bevel_out.
  bevel_in(100, 100, 200, 150);
  EXPECT_EQ(getcolor(), 15);
  for (int x = 100; x < 200; ++x) EXPECT_EQ(vga_pixel(x, 100), 8) << x;
  for (int y = 100; y < 150; ++y) EXPECT_EQ(vga_pixel(100, y), 8) << y;
  for (int x = 101; x <= 200; ++x) EXPECT_EQ(vga_pixel(x, 150), 15) << x;
  for (int y = 101; y <= 150; ++y) EXPECT_EQ(vga_pixel(200, y), 15) << y;
  bevel_out(10, 10, 20, 20);
  EXPECT_EQ(getcolor(), 8);
}

TEST_F(WidgetTest, FrameBoxIsAWhiteOutlineInCopyMode) {
  paint_stripes();
  // XOR is set first so that frame_box has to switch to copy mode itself. Row 60 has stripe colour
  // 1, and white XORed onto it would give 14 instead of 15.
  set_write_mode(XOR_PUT);
  frame_box(50, 60, 70, 80);
  EXPECT_EQ(write_mode_shadow, COPY_PUT);
  EXPECT_EQ(getcolor(), 15);
  EXPECT_EQ(vga_pixel(50, 60), 15);
  EXPECT_EQ(vga_pixel(70, 70), 15);
  EXPECT_EQ(vga_pixel(60, 80), 15);
  EXPECT_EQ(vga_pixel(60, 70), 1 + 70 % 5);
}

TEST_F(WidgetTest, ShadeBoxTouchesExactlyItsColumnsAndStopsShortOfTheEdges) {
  struct Case {
    // Where nothing may be shaded, the expected box is 1, 1, 0, 0: left is greater than right, so
    // no pixel counts as inside.
    int x1, y1, x2, y2;            // as given
    int left, top, right, bottom;  // what is shaded (top is also where the pattern starts)
    const char* what;
  };
  const Case cases[] = {
      {3, 10, 5, 12, 3, 10, 5, 12, "inside one byte column"},
      {13, 21, 100, 40, 13, 21, 100, 40, "partial, whole and partial columns"},
      {100, 40, 13, 21, 13, 21, 100, 40, "corners given the other way round"},
      {600, 450, 639, 479, 600, 450, 638, 478, "reaching the right and bottom edges"},
      {0, 0, 700, 900, 0, 0, 638, 478, "beyond the screen"},
      {-20, 5, 3, 8, 0, 5, 3, 8, "off the left edge"},
      {639, 0, 700, 10, 1, 1, 0, 0, "starting in the last column: nothing"},
      {0, 479, 10, 500, 1, 1, 0, 0, "starting in the last row: nothing"},
  };
  const uint8_t pattern[8] = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};
  for (const Case& c : cases) {
    paint_stripes();
    std::vector<uint8_t> before = picture();
    shade_box(int16_t(c.x1), int16_t(c.y1), int16_t(c.x2), int16_t(c.y2));
    // The pattern's first row belongs to the smaller y, also when the corners come swapped, while
    // its columns are fixed to the screen's bytes. In the second case row 21 takes 0xAA: x = 13
    // tests bit 0x04 and is unlit, x = 14 tests 0x02 and is lit.
    int top = c.y1 < c.y2 ? c.y1 : c.y2;
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x) {
        bool inside = x >= c.left && x <= c.right && y >= c.top && y <= c.bottom;
        bool lit = inside && (pattern[(y - top) & 7] & (0x80 >> (x & 7)));
        // Unlit pixels keep the stripe below them; the shading paints no background.
        uint8_t expected = lit ? 7 : before[y * 640 + x];
        ASSERT_EQ(vga_pixel(x, y), expected) << c.what << " at " << x << "," << y;
      }
  }
}

TEST_F(WidgetTest, ShowMessageClearsTheBottomStripAndShowsTheTextAsItStands) {
  paint_stripes();
  // An empty text still clears rows 462 to 479, and row 461 just above must keep its stripe.
  show_message("");
  for (int x = 0; x < 640; ++x) {
    EXPECT_EQ(vga_pixel(x, 462), 0);
    EXPECT_EQ(vga_pixel(x, 479), 0);
    EXPECT_EQ(vga_pixel(x, 461), 1 + 461 % 5);
  }
  EXPECT_EQ(text_ink, 15);
  EXPECT_EQ(text_paper, 0);

  // A percent sign in a shown text is no conversion; formatting is asked for.
  show_message("100%d");
  std::vector<uint8_t> shown = picture();
  cleardevice();
  text_ink = 15;
  draw_text(8, 463, "100%d");
  for (int y = 462; y < 480; ++y)
    for (int x = 0; x < 640; ++x) ASSERT_EQ(shown[y * 640 + x], vga_pixel(x, y));
  show_message("%d%%", 100);
  shown = picture();
  cleardevice();
  draw_text(8, 463, "100%");
  for (int y = 462; y < 480; ++y)
    for (int x = 0; x < 640; ++x) ASSERT_EQ(shown[y * 640 + x], vga_pixel(x, y));
}

TEST_F(WidgetTest, AnOverLongMessageIsCutAtACharacterBoundary) {
  std::string syllables;
  for (int i = 0; i < 60; ++i) syllables += "한"_johab;  // 120 bytes
  show_message(syllables.c_str());
  std::vector<uint8_t> cut = picture();
  // The formatted way must cut at the same place as the plain one.
  show_message("%s", syllables.c_str());
  EXPECT_EQ(picture(), cut);
  // 81 bytes leave 40 whole syllables: no half syllable at the end.
  cleardevice();
  text_ink = 15;
  draw_text(8, 463, syllables.substr(0, 80).c_str());
  EXPECT_EQ(picture(), cut);
}

TEST(MonoToPlanes, SourceRowsGoToThePlanesOfTheColour) {
  const uint8_t src[] = {0xF0, 0x80, 0x0F, 0x40};  // 10 pixels wide: 2 bytes a row, 2 rows
  uint8_t dst[16];
  // The filler shows that the blocks of unused planes are written with zeros, not skipped. Each
  // row becomes four blocks of two bytes, plane 3 first and plane 0 last.
  std::memset(dst, 0xEE, sizeof dst);
  mono_to_planes(src, dst, 10, 2, 5);  // colour 5: planes 2 and 0, blocks 1 and 3
  const uint8_t expected[16] = {0, 0, 0xF0, 0x80, 0, 0, 0xF0, 0x80, 0, 0, 0x0F, 0x40, 0, 0, 0x0F, 0x40};
  EXPECT_EQ(std::memcmp(dst, expected, 16), 0);
  // The target still holds the result for colour 5, so blocks 1 and 3 must be cleared while colour
  // 8 fills only block 0.
  mono_to_planes(src, dst, 10, 2, 8);
  const uint8_t plane3[16] = {0xF0, 0x80, 0, 0, 0, 0, 0, 0, 0x0F, 0x40, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(std::memcmp(dst, plane3, 16), 0);
}

// ---- the yes/no box ----

const char* const LINES[] = {"first"_johab, "둘째 줄"_johab, "third line"_johab, "넷째"_johab};

TEST_F(WidgetTest, YesNoKeysAndTheScreenPutBack) {
  struct Case {
    // The high byte is the scan code, the low byte the character. With a character of 0 the answer
    // is 0x100 plus the scan code, so 0x4200 gives 0x142.
    uint16_t bios_key;
    uint16_t answer;
  };
  const Case cases[] = {
      {0x1559, 'y'},    // Y
      {0x1579, 'y'},    // y
      {0x314E, 'n'},    // N
      {0x011B, 'n'},    // Esc
      {0x2D78, 'x'},    // x: any other key is the answer as read
      {0x4200, 0x142},  // F8
  };
  paint_stripes();
  std::vector<uint8_t> before = picture();
  uint32_t heap = far_heap_used();
  for (const Case& c : cases) {
    bios_key_push(c.bios_key, 0);
    EXPECT_EQ(ask_yes_no(LINES, 0, 1), c.answer) << std::hex << c.bios_key;
    // The same picture and the same heap use after each round mean that the area under the box was
    // put back and its memory released.
    EXPECT_EQ(picture(), before);
    EXPECT_EQ(far_heap_used(), heap);
  }
  EXPECT_EQ(bios_keys_waiting(), 0);
}

TEST_F(WidgetTest, YesNoWithoutRoomForTheSaveUnderStillAsksAndLeavesTheBox) {
  // The box is 465 x 73 pixels, about 17,000 bytes at four bits a pixel, so 1000 bytes beyond what
  // is in use cannot hold what lies under it.
  far_heap_set_budget(long(far_heap_used()) + 1000);
  bios_key_push(0x1559, 0);
  EXPECT_EQ(ask_yes_no(LINES, 0, 1), 'y');
  expect_raised_box(87, 203, 551, 275);
  EXPECT_EQ(vga_pixel(93, 209), 0);  // the black inner outline
  EXPECT_EQ(vga_pixel(545, 269), 0);
}

TEST_F(WidgetTest, YesNoLinesAreCentredAsABlock) {
  struct Case {
    // Lines are 20 pixels apart and the first is at 239 - 10 * count + 2: 231, 221 and 211 for
    // one, two and three lines.
    int first, count;
    std::vector<int> rows;
  };
  const Case cases[] = {
      {0, 1, {231}},            // cy - 8 with cy = 239
      {1, 2, {221, 241}},       // cy - 18, cy + 2
      {0, 3, {211, 231, 251}},  // cy - 28, cy - 8, cy + 12
  };
  far_heap_set_budget(long(far_heap_used()));  // no save-under: the box stays to be looked at
  for (const Case& c : cases) {
    cleardevice();
    bios_key_push(0x1559, 0);
    ask_yes_no(LINES, c.first, c.count);
    std::vector<uint8_t> box = picture();
    cleardevice();
    fill_box(87, 203, 551, 275);
    text_ink = 0;
    for (int i = 0; i < c.count; ++i) draw_text(103, int16_t(c.rows[size_t(i)]), LINES[c.first + i]);
    // Only the area within the black inner outline, which runs through (93, 209) and (545, 269),
    // is compared.
    for (int y = 210; y < 269; ++y)
      for (int x = 94; x < 545; ++x) ASSERT_EQ(box[y * 640 + x], vga_pixel(x, y)) << c.count << ": " << x << "," << y;
  }
}

TEST_F(WidgetTest, YesNoAnswersNoWhenTheProgramIsAskedToEnd) {
  // No key is waiting, so the flag alone has to end the question. It is global and must be cleared
  // for the tests that follow.
  pc_end_flag = true;
  EXPECT_EQ(ask_yes_no(LINES, 0, 1), 'n');
  pc_end_flag = false;
}

// The box answered by the mouse, through the script host in virtual time.
class YesNoMouseTest : public WidgetTest {
 protected:
  void run(const std::string& script) {
    std::string pattern = (std::filesystem::temp_directory_path() / "mibo-yesno-XXXXXX").string();
    folder_ = mkdtemp(pattern.data());
    std::string path = folder_ + "/yesno.script";
    std::ofstream(path) << script;
    // Both variables have to be set before pc_start, which brings up the host that plays the
    // script.
    setenv("MIBO_HOST", "script", 1);
    setenv("MIBO_SCRIPT", path.c_str(), 1);
    ASSERT_EQ(pc_start("widgets_test"), 0);
    ASSERT_EQ(mouse_init(), 0);
    mouse_present = 1;
    mouse_install_handler(MOUSE_BUTTON_EVENTS);
    mouse_show();
  }
  void TearDown() override {
    mouse_restore_handler();
    mouse_hide();
    mouse_present = 0;
    // A press left in mouse_event would count as a held button for the next box, as a test below
    // shows.
    mouse_event = MouseEvent{};
    pc_stop();
    unsetenv("MIBO_HOST");
    unsetenv("MIBO_SCRIPT");
    std::error_code ignored;
    // The folder's name is empty when run was never reached, for instance after a failed SetUp.
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
    WidgetTest::TearDown();
  }
  std::string folder_;
};

TEST_F(YesNoMouseTest, LeftButtonAnswersYesOnlyAtItsRelease) {
  run("press left 300 240\nwait 1000\nrelease left 300 240\n");
  uint64_t start = pc_clock_ms();
  EXPECT_EQ(ask_yes_no(LINES, 0, 1), 'y');
  EXPECT_GE(pc_clock_ms(), start + 1000);  // the wait between press and release has passed
  EXPECT_EQ(mouse_event.condition, MOUSE_LEFT_RELEASED);
  EXPECT_TRUE(mouse_driver_cursor_shown());
}

TEST_F(YesNoMouseTest, RightButtonAnswersNoAtItsRelease) {
  // The point (10, 10) lies outside the box: the button answers wherever the mouse is.
  run("press right 10 10\nwait 500\nrelease right 10 10\n");
  uint64_t start = pc_clock_ms();
  EXPECT_EQ(ask_yes_no(LINES, 0, 2), 'n');
  EXPECT_GE(pc_clock_ms(), start + 500);
  EXPECT_EQ(mouse_event.condition, MOUSE_RIGHT_RELEASED);
}

TEST_F(YesNoMouseTest, AButtonStillHeldWhenTheBoxOpensAnswersAtItsRelease) {
  run("wait 700\nrelease left 5 5\n");
  // The script holds only the release; the press is put into mouse_event as if it had come before
  // the box opened.
  mouse_event = MouseEvent{MOUSE_LEFT_PRESSED, 1, 5, 5};
  uint64_t start = pc_clock_ms();
  EXPECT_EQ(ask_yes_no(LINES, 0, 1), 'y');
  EXPECT_GE(pc_clock_ms(), start + 700);
}

TEST_F(YesNoMouseTest, AnEarlierReleaseIsNoAnswer) {
  run("wait 300\nkey n\n");
  mouse_event = MouseEvent{MOUSE_LEFT_RELEASED, 0, 5, 5};
  // Had the old left release counted, the answer would be 'y'; 'n' can only come from the key 300
  // ms later.
  EXPECT_EQ(ask_yes_no(LINES, 0, 1), 'n');
}

}  // namespace
