// The icon editor: the cells its line, filled box and circle paint (and those
// they leave), and, under the script host, the palette and the buttons, a
// drag with the line tool, the keyboard on the grid, storing a new and a
// changed icon into the library, and cancelling without a trace.
#include <set>
#include <utility>

#include "icons/icon_editor.h"
#include "tests/icons/icon_screen.h"

namespace icon_test {
namespace {

using Cells = std::set<std::pair<int, int>>;

constexpr int INK = 4;  // red, painted over the light grey of a new icon

// Screen position of the top-left pixel of cell (x, y) on the grid.
int16_t grid_x(int x) { return int16_t(GRID_LEFT + CELL_PIXELS * x); }
int16_t grid_y(int y) { return int16_t(GRID_TOP + CELL_PIXELS * y); }

class IconEditorShapes : public IconScreenTest {
 protected:
  void SetUp() override {
    IconScreenTest::SetUp();
    clear();
  }

  // A light grey screen with the grid's and the preview's black frames.
  static void clear() {
    setfillstyle(SOLID_FILL, 7);
    bar(0, 0, max_x, max_y);
    setcolor(0);
    rectangle(GRID_LEFT - 1, GRID_TOP - 1, GRID_RIGHT + 1, GRID_BOTTOM + 1);
    rectangle(PREVIEW_X - 1, PREVIEW_Y - 1, PREVIEW_X + 64, PREVIEW_Y + 64);
    icon_editor_state.colour = INK;
  }

  // The cells painted, as the preview shows them; every one also painted on
  // the grid, and no grid cell painted that the preview does not show.
  static Cells painted() {
    Cells cells;
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) {
        bool in_preview = getpixel(PREVIEW_X + x, PREVIEW_Y + y) == INK;
        bool on_grid = getpixel(grid_x(x), grid_y(y)) == INK && getpixel(grid_x(x) + 3, grid_y(y) + 3) == INK;
        EXPECT_EQ(in_preview, on_grid) << x << "," << y;
        if (in_preview) cells.insert({x, y});
      }
    return cells;
  }

  // The radius-10 midpoint circle about c: its first octant worked out by
  // hand from the rule, then mirrored, less the points outside the icon.
  static Cells circle_of_ten(int cx, int cy) {
    const int octant[][2] = {{0, 10}, {1, 10}, {2, 10}, {3, 10}, {4, 9}, {5, 9}, {6, 8}, {7, 7}};
    Cells cells;
    for (const auto& p : octant)
      for (int sx : {1, -1})
        for (int sy : {1, -1})
          for (bool swap : {false, true}) {
            int x = cx + sx * (swap ? p[1] : p[0]), y = cy + sy * (swap ? p[0] : p[1]);
            if (x >= 0 && x < 64 && y >= 0 && y < 64) cells.insert({x, y});
          }
    return cells;
  }
};

Cells row(int x1, int x2, int y) {
  Cells cells;
  for (int x = x1; x <= x2; ++x) cells.insert({x, y});
  return cells;
}

Cells column(int x, int y1, int y2) {
  Cells cells;
  for (int y = y1; y <= y2; ++y) cells.insert({x, y});
  return cells;
}

TEST_F(IconEditorShapes, LinesStepXPastTheErrorAndYAtIt) {
  struct Case {
    Cell a, b;
    Cells expected;
  } cases[] = {
      {{0, 0}, {5, 0}, row(1, 5, 0)},                                      // the start cell is not painted
      {{0, 0}, {0, 5}, column(0, 1, 6)},                                   // y runs one cell past the end
      {{0, 0}, {5, 5}, {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}}},  // y ahead of x all the way
      {{9, 9}, {9, 9}, {{9, 9}}},                                          // a click: the one cell
      {{0, 58}, {0, 63}, column(0, 59, 63)},                               // the step past the edge is dropped
  };
  for (const Case& c : cases) {
    clear();
    paint_line(c.a, c.b);
    EXPECT_EQ(painted(), c.expected) << "(" << c.a.x << "," << c.a.y << ")-(" << c.b.x << "," << c.b.y << ")";
  }
  // The cell below the icon was not painted over the grid's and the preview's frames.
  EXPECT_EQ(getpixel(grid_x(0), GRID_BOTTOM + 1), 0u);
  EXPECT_EQ(getpixel(PREVIEW_X, PREVIEW_Y + 64), 0u);
}

TEST_F(IconEditorShapes, FilledBoxTakesBothCornersInAnyOrder) {
  paint_box({10, 20}, {7, 18});
  Cells expected;
  for (int y = 18; y <= 20; ++y)
    for (int x = 7; x <= 10; ++x) expected.insert({x, y});
  EXPECT_EQ(painted(), expected);
}

TEST_F(IconEditorShapes, CircleRadiusIsTheHorizontalDistanceInCells) {
  const int16_t cx = grid_x(32) + 1, cy = grid_y(32) + 2;  // inside cell (32, 32)
  struct Case {
    const char* name;
    int16_t x0, y0, x1, y1;
    Cells expected;
  } cases[] = {
      {"40 pixels right", cx, cy, int16_t(cx + 40), cy, circle_of_ten(32, 32)},
      {"40 pixels left, and lower", cx, cy, int16_t(cx - 40), int16_t(cy + 30), circle_of_ten(32, 32)},
      {"1 pixel", cx, cy, int16_t(cx + 1), cy, {{32, 32}}},
      {"3 pixels left", cx, cy, int16_t(cx - 3), cy, {{32, 32}}},
      {"about (2, 2)", int16_t(grid_x(2)), int16_t(grid_y(2)), int16_t(grid_x(2) + 40), int16_t(grid_y(2)),
       circle_of_ten(2, 2)},
  };
  for (const Case& c : cases) {
    clear();
    paint_circle(c.x0, c.y0, c.x1, c.y1);
    EXPECT_EQ(painted(), c.expected) << c.name;
  }
}

// ---- the editor under the script host ----

// Button k's middle and a palette swatch's middle.
std::string at_button(int k) {
  HitRect r = editor_button_rect(k);
  return std::to_string((r.x1 + r.x2) / 2) + " " + std::to_string((r.y1 + r.y2) / 2);
}
std::string at_colour(int colour) {
  HitRect r = palette_slot_rect(colour + 1);
  return std::to_string(r.x1 + 10) + " " + std::to_string(r.y1 + 10);
}
std::string at_cell(int x, int y) { return std::to_string(grid_x(x) + 1) + " " + std::to_string(grid_y(y) + 1); }

class IconEditorRun : public IconScreenTest {
 protected:
  void edit(uint16_t n, const std::string& script) {
    play(script, [n] { icon_editor(n); });
  }
};

TEST_F(IconEditorRun, StoringANewIconAppendsItAndRaisesTheCount) {
  make_library(7);
  std::vector<uint8_t> before = library_bytes();
  edit(0, "click left " + at_colour(INK) + "\nclick left " + at_cell(32, 32) + "\nclick left " + at_button(1) + "\n");
  std::vector<uint8_t> after = library_bytes();
  ASSERT_EQ(after.size(), size_t(15 + 8 * 2048));
  EXPECT_EQ(icon_library.count, 8);
  EXPECT_TRUE(std::equal(before.begin(), before.end(), after.begin())) << "the seven icons and the header stay";
  EXPECT_EQ(icon_pixel(after, 7, 32, 32), INK);
  EXPECT_EQ(icon_pixel(after, 7, 0, 0), 7) << "a new icon starts light grey";
  EXPECT_EQ(icon_pixel(after, 7, 63, 63), 7);
}

TEST_F(IconEditorRun, StoringAChangedIconRewritesItInPlace) {
  make_library(7);
  std::vector<uint8_t> before = library_bytes();
  edit(3, "click left " + at_colour(INK) + "\nclick left " + at_cell(10, 20) + "\nclick left " + at_button(1) + "\n");
  std::vector<uint8_t> after = library_bytes();
  ASSERT_EQ(after.size(), before.size());
  EXPECT_EQ(icon_library.count, 7);
  EXPECT_EQ(icon_pixel(after, 2, 10, 20), INK);
  EXPECT_EQ(icon_pixel(after, 2, 11, 20), library_colour(2)) << "the rest of icon 3 as it was";
  ASSERT_EQ(read_icon(2), 0);  // the library open is the new one
  EXPECT_EQ(std::vector<uint8_t>(icon_library.image->pixels, icon_library.image->pixels + 2048),
            std::vector<uint8_t>(after.begin() + 15 + 2 * 2048, after.begin() + 15 + 3 * 2048));
  const size_t first = 15 + 2 * 2048, last = first + 2048;
  for (size_t i = 0; i < after.size(); ++i) {
    if (i >= first && i < last) continue;
    ASSERT_EQ(after[i], before[i]) << "byte " << i << " outside icon 3";
  }
}

TEST_F(IconEditorRun, AStoreThatCannotBeWrittenLeavesTheWholeLibraryAndIsSaid) {
  make_library(7);
  std::vector<uint8_t> before = library_bytes();
  // Made read-only once open: its replacement is refused, as a full disk would fail it.
  std::filesystem::permissions(drive_.path(ICON_LIBRARY_NAME), std::filesystem::perms::owner_read);
  testing::internal::CaptureStderr();
  edit(3, "click left " + at_colour(INK) + "\nclick left " + at_cell(10, 20) + "\nclick left " + at_button(1) +
              "\nkey Enter\n");
  std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(library_bytes(), before);
  EXPECT_NE(said.find("cannot write miboicon.whf"), std::string::npos) << said;
  EXPECT_EQ(read_icon(2), 0) << "the library open as it was";
  std::filesystem::permissions(drive_.path(ICON_LIBRARY_NAME), std::filesystem::perms::owner_all);
}

TEST_F(IconEditorRun, CancellingLeavesTheLibraryByteForByte) {
  const std::string drawing = "click left " + at_colour(INK) + "\npress left " + at_cell(5, 5) + "\nmove " +
                              at_cell(30, 40) + "\nrelease left " + at_cell(30, 40) + "\n";
  const char* endings[] = {
      "click left ",                     // 취  소 (the button's middle follows)
      "key Esc\n",                       // Esc with the grid's focus
      "key Tab\nkey Down\nkey Enter\n",  // the buttons' focus, Down to 취  소, Enter
  };
  for (const char* ending : endings) {
    make_library(7);
    std::vector<uint8_t> before = library_bytes();
    std::string end = ending;
    if (end == "click left ") end += at_button(2) + "\n";
    edit(3, drawing + end);
    EXPECT_EQ(library_bytes(), before) << ending;
    EXPECT_EQ(icon_library.count, 7) << ending;
    close_icon_library();
  }
}

TEST_F(IconEditorRun, AWindowClosedWithTheButtonHeldOnStoreStoresNothing) {
  make_library(7);
  std::vector<uint8_t> before = library_bytes();
  close_window_instead_of_left_release();
  // Space paints the cursor's cell black, a change that storing would keep.
  // The editor polls once more before it sees the end: a step for that poll.
  edit(3, "key Space\npress left " + at_button(1) + "\nrelease left " + at_button(1) + "\nwait 1\n");
  EXPECT_EQ(library_bytes(), before);
}

TEST_F(IconEditorRun, PaletteTakesThePressAndAButtonOnlyAReleaseOnItself) {
  make_library(3);
  edit(0, "press left " + at_colour(9) + "\nrelease left " + at_cell(1, 1) + "\npress left " + at_button(4) +
              "\nrelease left " + at_button(5) + "\nkey Esc\n");
  EXPECT_EQ(icon_editor_state.colour, 9) << "the colour changes on the press";
  EXPECT_EQ(icon_editor_state.slot, 10);
  EXPECT_EQ(icon_editor_state.button, 4) << "the pressed button is the selected one";
  EXPECT_EQ(icon_editor_state.tool, TOOL_DOT) << "released elsewhere: the tool stays";
  HitRect sunk = editor_button_rect(4), raised = editor_button_rect(1), swatch = palette_slot_rect(10);
  EXPECT_EQ(getpixel(sunk.x1 + 5, sunk.y1), 8u) << "button 4 sunken";
  EXPECT_EQ(getpixel(raised.x1 + 5, raised.y1), 15u) << "button 1 raised again";
  EXPECT_EQ(getpixel(swatch.x1 + 5, swatch.y1), 8u) << "the swatch of colour 9 sunken";
}

TEST_F(IconEditorRun, LineDragLeavesNoBandAndADragOutOfTheGridCommitsNothing) {
  make_library(3);
  edit(0, "click left " + at_button(4) + "\npress left " + at_cell(0, 0) + "\nmove " + at_cell(20, 9) + "\nmove " +
              at_cell(5, 0) + "\nrelease left " + at_cell(5, 0) + "\npress left " + at_cell(40, 40) + "\nmove " +
              at_cell(50, 50) + "\nmove 300 300\nrelease left 300 300\nkey Esc\n");
  EXPECT_EQ(icon_editor_state.tool, TOOL_LINE);
  for (int y = GRID_TOP; y <= GRID_BOTTOM; ++y)
    for (int x = GRID_LEFT; x <= GRID_RIGHT; ++x) {
      int cx = (x - GRID_LEFT) / 4, cy = (y - GRID_TOP) / 4;
      unsigned expected = cy == 0 && cx >= 1 && cx <= 5 ? 0u : 7u;  // the line in black, else light grey
      ASSERT_EQ(getpixel(x, y), expected) << "grid pixel " << x << "," << y;
    }
}

TEST_F(IconEditorRun, GridKeysMoveThePointerToTheCursorBeforeActing) {
  make_library(3);
  edit(0, "key Right\nkey Down\nkey Space\nkey Esc\n");
  EXPECT_EQ(getpixel(PREVIEW_X + 33, PREVIEW_Y + 33), 0u) << "Space painted the cursor's cell black";
  EXPECT_EQ(getpixel(PREVIEW_X + 32, PREVIEW_Y + 32), 7u);
  EXPECT_EQ(mouse_x(), grid_x(33));
  EXPECT_EQ(mouse_y(), grid_y(33));
}

}  // namespace
}  // namespace icon_test
