// The item commands in the real Menu program under the script host: a program
// registered with a Hangul title and shown at the next start, a group and a
// member registered, the register limits, activating a group, the delete
// question and what a deletion removes, the form's group mode on a change, and
// moving by keyboard and mouse at the top level and inside a group.
#include <random>
#include <sstream>

#include "hangul/johab_text.h"
#include "tests/menu/menu_run.h"
#include "tests/support/libhangul_oracle.h"
#include "tests/support/unifont_cell.h"

namespace menu_test {
namespace {

// Command menu entries from the keyboard: the pop-up opens on entry 1.
std::string command(int entry) {
  std::string keys = "key F10\n";
  for (int i = 1; i < entry; ++i) keys += "key Down\n";
  return keys + "key Enter\n";
}
const std::string REGISTER = command(1), DELETE = command(2), CHANGE = command(3), GROUP = command(4),
                  MOVE = command(6);
const std::string QUIT = "key Esc\nkey y\n";

// A top-level record of mibo.def as it stands in the file.
MenuItem record_in(const std::vector<uint8_t>& def, int k) {
  MenuItem item;
  std::memcpy(&item, &def[MENU_TABLE_OFFSET + size_t(k - 1) * MENU_RECORD_SIZE], sizeof item);
  return item;
}
MenuItem member_in(const std::vector<uint8_t>& def, int g, int m) {
  MenuItem item;
  std::memcpy(&item, &def[MENU_BLOCKS_OFFSET + size_t(g - 1) * MENU_BLOCK_SIZE + size_t(m - 1) * MENU_RECORD_SIZE],
              sizeof item);
  return item;
}
int count_in(const std::vector<uint8_t>& def) { return def[2] | def[3] << 8; }

// The titles of the top-level records in use, one letter each here.
std::string titles(const std::vector<uint8_t>& def) {
  std::string all;
  for (int k = 1; k <= count_in(def); ++k) all += record_in(def, k).title;
  return all;
}

// In frame style 3 a marked box has a sunken edge: dark grey along its top.
bool marked(const Screen& s, int x, int y) { return s.at(x + 5, y) == 8; }

// Member box m of the window of n members (an empty group's window is 284 wide).
int member_x(int n, int m) { return 319 - (n == 0 ? 284 : n <= 4 ? n * 126 + 32 : 536) / 2 + 20 + (m - 1) % 4 * 126; }
int member_y(int n, int m) { return 239 - (n <= 4 ? 138 : 236) / 2 + 36 + (m - 1) / 4 * 98; }

class ItemsTest : public MenuRun {
 protected:
  // Programs titled A, B, C ... with icons 1, 2, 3 ...
  std::vector<MenuItem> letters(int n) {
    std::vector<MenuItem> items;
    for (int k = 0; k < n; ++k) items.push_back(program_item(std::string(1, char('A' + k)), k + 1));
    return items;
  }
  void write_menu(const std::vector<MenuItem>& items, const std::vector<std::vector<MenuItem>>& blocks = {}) {
    write_back_picture();
    write_icon_library(30);
    write_menu_def(items, blocks);
    write_options(1, 3);
  }
  std::vector<uint8_t> def() const { return read_bytes(file("mibo.def")); }
  void run_ok(const std::string& script) {
    RunResult r = run("move 320 240\n" + script);
    ASSERT_EQ(r.status, 119) << script << r.err;
  }
};

TEST_F(ItemsTest, AProgramRegisteredWithAHangulTitleIsInTheFileAndAtTheNextStart) {
  write_menu(letters(4));
  // Enter picks icon 1 and opens the title; dltkd is 이상 on the two-set layout.
  run_ok(REGISTER +
         "key Enter\ntype dltkd\nkey Enter\ntype c:\\games\nkey Enter\ntype top -d 5\nkey Enter\n"
         "key Enter\n" +
         QUIT);
  std::vector<uint8_t> bytes = def();
  ASSERT_EQ(bytes.size(), size_t(MENU_FILE_SIZE));
  EXPECT_EQ(count_in(bytes), 5);
  MenuItem expected{};
  expected.icon = 1;
  std::strcpy(expected.title, "이상"_johab);
  std::strcpy(expected.workdir, "c:\\games");
  std::strcpy(expected.program, "top -d 5");
  MenuItem stored = record_in(bytes, 5);
  EXPECT_EQ(std::memcmp(&stored, &expected, sizeof stored), 0);
  EXPECT_EQ(std::string(stored.title), std::string("\xB7\xA1\xAC\x77")) << "이상 in Johab";

  run_ok("snap start.png\n" + QUIT);
  Screen s = snap("start.png");
  int x = box_x(5), y = box_y(5);
  EXPECT_EQ(s.at(x + 5, y + 88), 8) << "box 5 is drawn";
  EXPECT_EQ(s.at(x + 24 + 26, y + 4 + 10), 1) << "with icon 1";
  int white = 0;  // the title's glyphs, white under the icon
  for (int ty = y + 70; ty < y + 86; ++ty)
    for (int tx = x + 40; tx < x + 72; ++tx) white += s.at(tx, ty) == 15;
  EXPECT_GT(white, 20);
}

// Titles typed on each three-set layout through the real form, seeded key
// sequences of up to five keys (Backspace and Space among them): every title
// in mibo.def is the Johab of what libhangul's own keyboard gives.
TEST_F(ItemsTest, TitlesTypedOnEachThreeSetLayoutAreLibhangulsText) {
  const std::string keys =
      "`1234567890-=qwertyuiop[]\\asdfghjkl;'zxcvbnm,./~!@$%^&*()_+QWERTYUIOP{}|ASDFGHJKL:\"ZXCVBNM<>?";
  const struct {
    const char* layout;
    const char* keyboard;
  } layouts[] = {{"3-390", "39"}, {"3-final", "3f"}, {"3-noshift", "3s"}};
  std::mt19937 random(2029);
  for (const auto& layout : layouts) {
    write_menu(letters(1));
    HangulInputContext* oracle = hangul_ic_new(layout.keyboard);
    std::string script;
    std::vector<std::string> expected, rows;
    while (expected.size() < size_t(MAX_TOP_ITEMS - 1)) {
      std::string row, title, typed;
      hangul_ic_reset(oracle);
      for (int k = 0, n = 1 + int(random() % 5); k < n; ++k) {
        const unsigned pick = random() % 100;
        const std::string key = pick < 8 ? "BS" : pick < 12 ? "Space" : std::string(1, keys[random() % keys.size()]);
        libhangul_oracle::type_key(oracle, key, &title);
        row += " " + key;
        typed += "key " + (key == "BS" ? std::string("Backspace") : key) + "\n";
      }
      libhangul_oracle::append_ucs_as_johab(hangul_ic_flush(oracle), &title);
      if (title.empty()) continue;  // the form wants a title
      expected.push_back(title);
      rows.push_back(row);
      script += REGISTER + "key Enter\n" + typed + "key Enter\ntype c:\\\nkey Enter\ntype x\nkey Enter\nkey Enter\n";
    }
    hangul_ic_delete(oracle);
    RunResult r = run("move 320 240\n" + script + QUIT, std::string("MIBO_HANGUL_LAYOUT=") + layout.layout);
    ASSERT_EQ(r.status, 119) << r.err;
    std::vector<uint8_t> bytes = def();
    ASSERT_EQ(count_in(bytes), MAX_TOP_ITEMS);
    for (size_t k = 0; k < expected.size(); ++k)
      EXPECT_EQ(std::string(record_in(bytes, int(k) + 2).title), expected[k]) << layout.layout << ":" << rows[k];
  }
}

// The cell at (x, y) in white, as a one-bit glyph.
UnifontCell white_cell(const Screen& s, int x, int y) {
  UnifontCell b{};
  for (int row = 0; row < 16; ++row)
    for (int col = 0; col < 16; ++col)
      if (s.at(x + col, y + row) == 15) b[size_t(2 * row + col / 8)] |= uint8_t(0x80 >> (col % 8));
  return b;
}

// A title pasted from the desktop with a symbol, a Hanja and Hangul: under
// its icon at the next start each cell is Unifont's glyph, pixel for pixel.
TEST_F(ItemsTest, APastedTitleOfASymbolAHanjaAndHangulIsDrawnAsUnifontDrawsThem) {
  write_menu(letters(4));
  run_ok(REGISTER + "key Enter\npaste ☎韓가\nkey Enter\ntype c:\\\nkey Enter\ntype x\nkey Enter\nkey Enter\n" + QUIT);
  EXPECT_EQ(std::string(record_in(def(), 5).title), "\xD9\xCF\xF7\xDB\x88\x61") << "iconv's Johab of ☎韓가";
  run_ok("snap start.png\n" + QUIT);
  Screen s = snap("start.png");
  const UnifontCell glyphs[] = {unifont_cell(0x260E), unifont_cell(0x97D3), unifont_cell(0xAC00)};
  int found = 0;
  for (int y = box_y(5) + 60; y < box_y(5) + 90 && !found; ++y)
    for (int x = box_x(5); x < box_x(5) + 112 && !found; ++x)
      if (white_cell(s, x, y) == glyphs[0]) {
        found = 1;
        EXPECT_EQ(white_cell(s, x + 16, y), glyphs[1]) << "韓";
        EXPECT_EQ(white_cell(s, x + 32, y), glyphs[2]) << "가";
      }
  EXPECT_TRUE(found) << "☎ under the icon of item 5";
}

TEST_F(ItemsTest, AGroupAndThenAMemberInsideIt) {
  write_menu(letters(2));
  // 묶 음: icon 1, title 가, Enter to the buttons and 완료. Then the group is
  // opened (item 3) and 등 록 registers a member into it.
  run_ok(GROUP + "key Enter\ntype rk\nkey Enter\nkey Enter\nkey Right\nkey Right\nkey Enter\n" + REGISTER +
         "key Enter\ntype sk\nkey Enter\ntype c:\\\nkey Enter\ntype x\nkey Enter\nkey Enter\nsnap group.png\n"
         "key Esc\n" +
         QUIT);
  std::vector<uint8_t> bytes = def();
  EXPECT_EQ(count_in(bytes), 3);
  MenuItem group = record_in(bytes, 3);
  EXPECT_EQ(group.is_group, 1);
  EXPECT_EQ(int(group.member_count), 1);
  EXPECT_STREQ(group.title, "가"_johab);
  EXPECT_STREQ(member_in(bytes, 3, 1).title, "나"_johab);
  EXPECT_STREQ(member_in(bytes, 3, 1).program, "x");
  Screen s = snap("group.png");
  EXPECT_TRUE(marked(s, member_x(1, 1), member_y(1, 1))) << "the redrawn window shows the member marked";
}

TEST_F(ItemsTest, RegisteringAtTheLimitsDoesNothing) {
  std::vector<MenuItem> twenty = letters(20);
  std::vector<MenuItem> eight = letters(8);
  twenty[0] = group_item("G", 1, 8);
  write_menu(twenty, {eight});
  std::vector<uint8_t> before = def();
  // No form opens: had one opened, the Esc would have cancelled it and the
  // script would run out before the quit.
  run_ok(REGISTER + GROUP + QUIT);
  run_ok("key Enter\n" + REGISTER + "key Esc\n" + QUIT);
  EXPECT_EQ(def(), before);
}

TEST_F(ItemsTest, EnterOnAGroupOpensItWithMemberOneMarked) {
  write_menu({group_item("G", 1, 2), group_item("E", 2, 0)}, {{program_item("M", 3), program_item("N", 4)}});
  run_ok("key Enter\nsnap two.png\nkey Esc\nkey Right\nkey Enter\nsnap empty.png\nkey Esc\n" + QUIT);
  Screen two = snap("two.png"), empty = snap("empty.png");
  EXPECT_TRUE(marked(two, member_x(2, 1), member_y(2, 1)));
  EXPECT_FALSE(marked(two, member_x(2, 2), member_y(2, 2)));
  // The empty group's window, 284 wide from x = 177, shows no member box.
  EXPECT_EQ(empty.at(177 + 284, 200), 8);
  EXPECT_EQ(empty.at(member_x(0, 1) + 5, member_y(0, 1)), 7);
}

TEST_F(ItemsTest, EnterWhereNoItemIsStartsNothing) {
  // The empty group's first record slot holds a stale record, never shown:
  // it is not started (nor looked for, which would bring up the message box).
  write_menu({group_item("E", 1, 0)}, {{program_item("S", 2)}});
  run_ok("key Enter\nsnap empty.png\nkey Enter\nsnap still.png\nkey Esc\n" + QUIT);
  EXPECT_EQ(snap("still.png"), snap("empty.png"));
  write_menu({});
  run_ok("snap none.png\nkey Enter\nsnap still.png\n" + QUIT);
  EXPECT_EQ(snap("still.png"), snap("none.png"));
}

TEST_F(ItemsTest, OnlyNEscOrTheRightButtonKeepTheItem) {
  struct Case {
    const char* answer;
    bool deleted;
  } cases[] = {
      {"key Enter\n", true}, {"key y\n", true},  {"key x\n", true},    {"click left 320 240\n", true},
      {"key n\n", false},    {"key N\n", false}, {"key Esc\n", false}, {"click right 320 240\n", false},
  };
  for (const Case& c : cases) {
    write_menu(letters(3));
    // Item 3 is asked about; a kept item leaves the delete mode, which Esc ends.
    run_ok("key Right\nkey Right\n" + DELETE + "key Enter\n" + c.answer + "snap after.png\n" +
           (c.deleted ? "" : "key Esc\n") + QUIT);
    EXPECT_EQ(titles(def()), c.deleted ? "AB" : "ABC") << c.answer;
    Screen s = snap("after.png");
    EXPECT_EQ(marked(s, box_x(1), box_y(1)), c.deleted) << c.answer << ": a deletion ends with item 1 selected";
  }
}

TEST_F(ItemsTest, DeletingAGroupTakesItsMembersAndLaterGroupsKeepTheirs) {
  write_menu({group_item("G", 1, 2), program_item("P", 2), group_item("H", 3, 3)},
             {{program_item("a", 4), program_item("b", 5)},
              {},
              {program_item("x", 6), program_item("y", 7), program_item("z", 8)}});
  run_ok(DELETE + "key Enter\nkey y\n" + QUIT);
  std::vector<uint8_t> bytes = def();
  EXPECT_EQ(titles(bytes), "PH");
  EXPECT_EQ(int(record_in(bytes, 2).member_count), 3);
  EXPECT_STREQ(member_in(bytes, 2, 1).title, "x");
  EXPECT_STREQ(member_in(bytes, 2, 3).title, "z");
  EXPECT_STREQ(member_in(bytes, 1, 1).title, "") << "the group's members went with it";
  EXPECT_STREQ(member_in(bytes, 3, 1).title, "");
}

TEST_F(ItemsTest, DeletingTheLastMemberLeavesTheEmptyGroupOpen) {
  write_menu({group_item("G", 1, 1), program_item("P", 2)}, {{program_item("m", 3)}});
  run_ok("key Enter\n" + DELETE + "key Enter\nkey y\nsnap after.png\nkey Esc\n" + QUIT);
  EXPECT_EQ(int(record_in(def(), 1).member_count), 0);
  Screen s = snap("after.png");
  EXPECT_EQ(s.at(177 + 284, 200), 8) << "the window of an empty group is open";
  EXPECT_EQ(s.at(177 + 100, 170 + 5), 7);
}

TEST_F(ItemsTest, AYesWithNothingToDeleteEndsTheDeleteMode) {
  // In the empty group the question finds no member; the run prompt comes
  // back, and so must the normal mode: Esc closes the group, the first Enter
  // opens it again and the second starts nothing, where a delete mode left
  // behind would have asked about the group and taken the Enter as yes.
  write_menu({group_item("E", 1, 0), program_item("P", 2)});
  run_ok("key Enter\n" + DELETE + "key Enter\nkey y\nkey Esc\nkey Enter\nkey Enter\nkey Esc\n" + QUIT);
  EXPECT_EQ(titles(def()), "EP");
}

TEST_F(ItemsTest, ChangingAGroupAsksOnlyForItsIconAndTitle) {
  struct Case {
    int item;
    bool fields_shown;
  } cases[] = {{1, false}, {2, true}};
  for (const Case& c : cases) {
    write_menu({group_item("G", 1, 0), program_item("P", 2)});
    run_ok(std::string(c.item == 2 ? "key Right\n" : "") + CHANGE + "key Enter\nsnap form.png\nkey Esc\n" + QUIT);
    Screen s = snap("form.png");
    EXPECT_EQ(s.at(30, 344), 15) << "field 1 is there for item " << c.item;
    EXPECT_EQ(s.at(30, 376) == 15, c.fields_shown) << "field 2 for item " << c.item;
  }
}

TEST_F(ItemsTest, KeyboardDragsFollowTheGridsRows) {
  struct Case {
    const char* select;  // keys that select the item to move
    const char* drag;    // keys during the drag, before Enter
    const char* order;
  } cases[] = {
      {"key Down\n", "key Up\n", "FABCDEG"},                // Up from the second row's first column reaches 1
      {"key Down\n", "key Up\nkey Up\n", "FABCDEG"},        // and no row lies above
      {"key Right\n", "key Down\n", "ACDEFGB"},             // Down reaches 7, directly below 2
      {"key Right\nkey Right\n", "key Down\n", "ABCDEFG"},  // 8 would pass the count: dropped on itself
      {"", "key Left\n", "BCDEFGA"},                        // Left from 1 wraps to the last
      {"key Left\n", "key Right\nkey Right\n", "AGBCDEF"},  // Right from the last wraps to 1, then 2
  };
  for (const Case& c : cases) {
    write_menu(letters(7));
    run_ok(std::string(c.select) + MOVE + "key Enter\n" + c.drag + "key Enter\nsnap after.png\n" + QUIT);
    EXPECT_EQ(titles(def()), c.order) << c.select << c.drag;
    Screen s = snap("after.png");
    EXPECT_TRUE(marked(s, box_x(1), box_y(1))) << c.select << c.drag << ": a move ends with item 1 selected";
  }
}

TEST_F(ItemsTest, DroppingOnItsOwnPlaceOrOutsideEveryItemChangesNothing) {
  write_menu(letters(4));
  std::vector<uint8_t> before = def();
  // Dropped on its own box.
  run_ok(MOVE + "key Enter\nmove 200 300\nclick left " + std::to_string(box_x(1) + 50) + " " +
         std::to_string(box_y(1) + 50) + "\n" + QUIT);
  EXPECT_EQ(def(), before);
  // Clicked outside every item: the move mode stays, so the next Enter drags
  // again, and that drag moves A onto B's place.
  run_ok(MOVE + "key Enter\nclick left 600 440\nkey Enter\nkey Right\nkey Enter\n" + QUIT);
  EXPECT_EQ(titles(def()), "BACD");
}

TEST_F(ItemsTest, TheMouseDragsTheBoxKeptOnTheScreenAndDropsItOnAnItem) {
  write_menu(letters(4));
  // Icon 1 is blue; its pixel (26, 10) lies 24 + 26, 4 + 10 into the box.
  run_ok(MOVE + "key Enter\nmove 5 5\nsnap corner.png\nmove 639 479\nsnap far.png\nmove 640 300\nclick left " +
         std::to_string(box_x(3) + 50) + " " + std::to_string(box_y(3) + 50) + "\n" + QUIT);
  EXPECT_EQ(snap("corner.png").at(0 + 50, 0 + 14), 1) << "held at (0, 0)";
  EXPECT_EQ(snap("far.png").at(526 + 50, 390 + 14), 1) << "held one pixel inside the right and bottom edges";
  EXPECT_EQ(titles(def()), "BCAD");
}

TEST_F(ItemsTest, AMoveInsideAGroupKeepsTheMemberSelection) {
  write_menu({group_item("G", 1, 3), program_item("P", 2)},
             {{program_item("a", 3), program_item("b", 4), program_item("c", 5)}});
  run_ok("key Enter\nkey Right\n" + MOVE + "key Enter\nkey Right\nkey Enter\nsnap after.png\nkey Esc\n" + QUIT);
  std::vector<uint8_t> bytes = def();
  EXPECT_STREQ(member_in(bytes, 1, 1).title, "a");
  EXPECT_STREQ(member_in(bytes, 1, 2).title, "c");
  EXPECT_STREQ(member_in(bytes, 1, 3).title, "b");
  Screen s = snap("after.png");
  EXPECT_TRUE(marked(s, member_x(3, 2), member_y(3, 2)));
  EXPECT_FALSE(marked(s, member_x(3, 3), member_y(3, 3)));
}

}  // namespace
}  // namespace menu_test
