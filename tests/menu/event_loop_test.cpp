// The event loop of the real Menu program under the script host: the arrow
// rules at the top level and in a group, the menu key chosen by flag 1 of the
// configuration block (a patched copy of the program), Alt-C and Alt-B with
// their redraw, F8 in the command menu, the quit confirmation, the right
// button around an open group and the group reopened at start-up.
#include <algorithm>
#include <sstream>

#include "hangul/johab_text.h"
#include "tests/menu/menu_run.h"

namespace menu_test {
namespace {

// In frame style 3 a marked box has a sunken edge: dark grey along its top.
std::vector<int> marked_boxes(const Screen& s, int count, bool bar = false) {
  std::vector<int> marked;
  for (int k = 1; k <= count; ++k)
    if (s.at(box_x(k) + 5, box_y(k, bar)) == 8) marked.push_back(k);
  return marked;
}

// Member box m (1-based) of a window of 5-8 members at (51, 121).
int member_x(int m) { return 51 + 20 + (m - 1) % 4 * 126; }
int member_y(int m) { return 121 + 36 + (m - 1) / 4 * 98; }

std::vector<int> marked_members(const Screen& s, int count) {
  std::vector<int> marked;
  for (int m = 1; m <= count; ++m)
    if (s.at(member_x(m) + 5, member_y(m)) == 8) marked.push_back(m);
  return marked;
}

// The pop-up's yellow title strip for a pointer at (px, py) well inside the screen.
bool popup_shown_at(const Screen& s, int px, int py) { return s.at(px - 68 + 30, py - 154 + 8) == 14; }

struct Step {
  const char* key;
  int expected;  // the one marked item after the key
};

class EventLoopTest : public MenuRun {
 protected:
  // Runs before, the steps with a snapshot after each, then closes the group
  // when one is open and quits.
  template <typename Marked>
  void check_marks(const std::vector<Step>& steps, const std::string& before, bool in_group, Marked marked,
                   const std::string& env = "", const std::string& program = MIBOMAIN) {
    std::ostringstream script;
    script << before;
    for (size_t i = 0; i < steps.size(); ++i) script << "key " << steps[i].key << "\nsnap m" << i << ".png\n";
    script << (in_group ? "key Esc\n" : "") << "key Esc\nkey y\n";
    RunResult r = run(script.str(), env, program);
    EXPECT_EQ(r.status, 119) << r.err;
    for (size_t i = 0; i < steps.size(); ++i) {
      std::string name = "m";  // appended, not concatenated: GCC 12 warns wrongly on the sum in Release
      name += std::to_string(i) + ".png";
      Screen s = snap(name);
      ASSERT_TRUE(s.valid()) << i;
      EXPECT_EQ(marked(s), std::vector<int>{steps[i].expected}) << "step " << i << " key " << steps[i].key;
    }
  }

  // Item 1 a group of three members, then two programs; pop-up mode.
  void write_group_of_three(int frame_style) {
    write_back_picture();
    write_icon_library(30);
    write_menu_def({group_item("GROUP", 1, 3), program_item("TWO", 2), program_item("THREE", 3)},
                   {{program_item("A", 4), program_item("B", 5), program_item("C", 6)}});
    write_options(1, frame_style);
  }

  // A copy of the program with one flag of its configuration block changed
  // (flag 1 at position 8, flag 2 at 9).
  std::string patched_program(char value, int position = 8) {
    std::vector<uint8_t> bytes = read_bytes(MIBOMAIN);
    const std::string marker = "MENUCNFG11101010";
    auto at = std::search(bytes.begin(), bytes.end(), marker.begin(), marker.end());
    EXPECT_NE(at, bytes.end()) << "the configuration block is in the program file";
    EXPECT_EQ(std::search(at + 1, bytes.end(), marker.begin(), marker.end()), bytes.end()) << "only once";
    if (at != bytes.end()) at[position] = uint8_t(value);
    fs::path copy = root_ / "mibomain-patched";
    write_bytes(copy, bytes.data(), bytes.size());
    fs::permissions(copy, fs::perms::owner_all);
    return copy.string();
  }
};

TEST_F(EventLoopTest, ArrowsAtTheTopLevelWrapLeftAndRightButNotUpAndDown) {
  write_package(12);
  check_marks({{"Up", 1},     // items 1-5 have no row above
               {"Left", 12},  // from the first to the last
               {"Right", 1},  // from the last to the first
               {"Down", 6},
               {"Down", 11},
               {"Down", 11},  // 16 would pass the count
               {"Right", 12},
               {"Up", 7},
               {"Up", 2},
               {"Up", 2}},
              "", false, [](const Screen& s) { return marked_boxes(s, 12); });
}

TEST_F(EventLoopTest, ArrowsInAGroupUseRowsOfFour) {
  write_back_picture();
  write_icon_library(30);
  std::vector<MenuItem> members;
  for (int m = 1; m <= 5; ++m) members.push_back(program_item("M" + std::to_string(m), m));
  write_menu_def({group_item("GROUP", 1, 5), program_item("TWO", 2)}, {members});
  write_options(1, 3);
  check_marks({{"Left", 5},  // from member 1 to the last
               {"Right", 1},
               {"Up", 1},  // members 1-4 have no row above
               {"Down", 5},
               {"Down", 5},
               {"Up", 1},
               {"Right", 2},
               {"Down", 2}},  // 6 would pass the count
              "key Enter\n", true, [](const Screen& s) { return marked_members(s, 5); });
}

TEST_F(EventLoopTest, Flag1ChoosesF10OrAltMAsTheMenuKey) {
  write_package(4);
  struct Case {
    char flag1;
    const char* key;
    bool opens;
  } cases[] = {{'1', "F10", true}, {'1', "Alt-M", false}, {'0', "F10", false}, {'0', "Alt-M", true}};
  std::string patched = patched_program('0');
  for (const Case& c : cases) {
    // An open pop-up takes one ESC more before the quit question.
    std::string script = std::string("move 320 240\nkey ") + c.key + "\nsnap menu.png\n" +
                         (c.opens ? "key Esc\n" : "") + "key Esc\nkey y\n";
    RunResult r = run(script, "", c.flag1 == '1' ? std::string(MIBOMAIN) : patched);
    EXPECT_EQ(r.status, 119) << "flag " << c.flag1 << " " << c.key << ": " << r.err;
    EXPECT_EQ(popup_shown_at(snap("menu.png"), 320, 240), c.opens) << "flag " << c.flag1 << " " << c.key;
  }
}

TEST_F(EventLoopTest, Flag2AtZeroKeepsTheRightButtonFromOpeningThePopup) {
  write_package(4);
  RunResult r = run("click right 320 240\nsnap right.png\nkey F10\nsnap f10.png\nkey Esc\nkey Esc\nkey y\n", "",
                    patched_program('0', 9));
  EXPECT_EQ(r.status, 119) << r.err;
  EXPECT_FALSE(popup_shown_at(snap("right.png"), 320, 240));
  EXPECT_TRUE(popup_shown_at(snap("f10.png"), 320, 240));  // the menu key still opens it
}

TEST_F(EventLoopTest, AClickActivatesOnlyWhenItsReleaseFallsOnThePressedItem) {
  write_package(4);
  // The program items' check fails here, which shows the message box; its
  // top edge is white at (100, 203).
  RunResult r =
      run("press left 200 50\nrelease left 330 50\nsnap moved.png\nclick left 330 50\nsnap box.png\n"
          "key Enter\nkey Esc\nkey y\n");
  EXPECT_EQ(r.status, 119) << r.err;
  Screen moved = snap("moved.png"), box = snap("box.png");
  EXPECT_EQ(marked_boxes(moved, 4), std::vector<int>{2});  // the press moves the mark
  EXPECT_NE(moved.at(100, 203), 15);
  EXPECT_EQ(marked_boxes(box, 4), std::vector<int>{3});
  EXPECT_EQ(box.at(100, 203), 15);
}

TEST_F(EventLoopTest, AGroupOpenedByAClickMovesTheMarkFromItsFirstMember) {
  write_back_picture();
  write_icon_library(30);
  std::vector<MenuItem> members;
  for (int m = 1; m <= 8; ++m) members.push_back(program_item("M" + std::to_string(m), m));
  write_menu_def({group_item("GROUP", 1, 8), program_item("TWO", 2)}, {members});
  write_options(1, 3);
  // Member 3 marked in a first visit (the group opened by Enter or by a
  // click); the group opened again by a click starts at member 1, and Right
  // leaves only member 2 marked.
  for (const char* first_open : {"key Enter\n", "click left 60 60\n"}) {
    RunResult r = run(std::string(first_open) +
                      "key Right\nkey Right\nkey Esc\nclick left 60 60\nsnap opened.png\n"
                      "key Right\nsnap moved.png\nkey Esc\nkey Esc\nkey y\n");
    EXPECT_EQ(r.status, 119) << r.err;
    EXPECT_EQ(marked_members(snap("opened.png"), 8), std::vector<int>{1}) << first_open;
    EXPECT_EQ(marked_members(snap("moved.png"), 8), std::vector<int>{2}) << first_open;
  }
}

TEST_F(EventLoopTest, AClickOnTheBarOpensItAndAClickOnAButtonChoosesItsCommand) {
  write_package(4, 0, 3);
  // 삭 제 chosen: the first ESC then cancels the pending delete instead of
  // asking to quit (else the script would run out).
  RunResult r = run("click left 300 28\nsnap open.png\nclick left 100 28\nsnap chosen.png\nkey Esc\nkey Esc\nkey y\n");
  EXPECT_EQ(r.status, 119) << r.err;
  EXPECT_EQ(snap("open.png").at(16 + 72 + 5, 12), 15);
  EXPECT_EQ(snap("chosen.png").at(16 + 72 + 5, 12), 8);  // the chosen button stays sunken
}

TEST_F(EventLoopTest, AltCSwitchesToTheMenuBarAndAltBCyclesTheFrames) {
  write_package(8, 1, 3);
  RunResult r =
      run("snap popup.png\nkey Alt-C\nsnap bar.png\nkey Alt-B\nsnap style0.png\nkey Right\nsnap moved.png\n"
          "key Esc\nkey y\n");
  EXPECT_EQ(r.status, 119) << r.err;
  Screen popup = snap("popup.png"), bar = snap("bar.png"), style0 = snap("style0.png"), moved = snap("moved.png");
  // The bar across the top, the grid 40 rows lower.
  EXPECT_EQ(popup.at(300, 15), 9);
  EXPECT_EQ(bar.at(300, 15), 7);
  EXPECT_EQ(marked_boxes(popup, 8), std::vector<int>{1});
  EXPECT_EQ(marked_boxes(bar, 8, true), std::vector<int>{1});
  // Style 3 fills box 7; style 0 shows the picture through it.
  EXPECT_EQ(bar.at(142, 200), 7);
  EXPECT_EQ(style0.at(142, 200), 2);
  // Style 0 marks with a white XOR outline over the light-blue desktop; moving
  // the mark leaves nothing behind.
  EXPECT_EQ(style0.at(box_x(1) + 5, box_y(1, true)), 9 ^ 15);
  EXPECT_EQ(moved.at(box_x(1) + 5, box_y(1, true)), 9);
  EXPECT_EQ(moved.at(box_x(2) + 5, box_y(2, true)), 9 ^ 15);
}

TEST_F(EventLoopTest, TheQuitQuestionEndsTheLoopOnYesAndGoesOnOnNo) {
  write_package(3);
  // 'n' goes on (the snapshot is taken); the 'y' ends the loop at once: had it
  // waited for more input, the script would have run out (status 3).
  RunResult r = run("key Esc\nkey n\nsnap on.png\nkey Esc\nkey y\n");
  EXPECT_EQ(r.status, 119) << r.err;
  EXPECT_TRUE(snap("on.png").valid());
  // 종 료 from the pop-up menu asks the same question.
  r = run("key F10\nkey Down\nkey Down\nkey Down\nkey Down\nkey Down\nkey Down\nkey Enter\nkey y\n");
  EXPECT_EQ(r.status, 119) << r.err;
}

// F8 in the open command menu (the pop-up, and the bar's menu after the
// press that opens the bar) toggles the click sound and nothing else: the
// menu stays as it was, its first entry current, so that six Downs and Enter
// choose 종 료 (had F8 closed it, the arrows would move the mark on the
// desktop and the script would run out). The setting is written at the quit.
TEST_F(EventLoopTest, F8InTheCommandMenuTogglesTheClickSoundAndKeepsTheMenuOpen) {
  struct Case {
    int popup_mode;
    const char* open;
    int presses;
    int sound_after;
  } cases[] = {
      {1, "key F10\n", 1, 1},
      {1, "key F10\n", 2, 0},
      {0, "key F10\nkey F10\n", 1, 1},
  };
  for (const Case& c : cases) {
    const std::string what = "pop-up mode " + std::to_string(c.popup_mode) + ", F8 x" + std::to_string(c.presses);
    write_package(4, c.popup_mode, 3);
    std::string script = std::string(c.open) + "snap before.png\n";
    for (int i = 0; i < c.presses; i++) script += "key F8\n";
    script += "snap after.png\n";
    for (int i = 0; i < 6; i++) script += "key Down\n";
    RunResult r = run(script + "key Enter\nkey y\n");
    EXPECT_EQ(r.status, 119) << what << ": " << r.err;
    Screen before = snap("before.png"), after = snap("after.png");
    ASSERT_TRUE(before.valid() && after.valid()) << what;
    EXPECT_EQ(before.colours, after.colours) << what;
    EXPECT_EQ(read_bytes(file("mibo.def"))[6], c.sound_after) << what;
  }
}

TEST_F(EventLoopTest, ARightPressOutsideAGroupClosesItAtOnceAndItsReleaseOpensThePopup) {
  write_group_of_three(3);
  RunResult r =
      run("key Enter\nsnap open.png\npress right 5 450\nsnap held.png\nrelease right 5 450\n"
          "snap released.png\nkey Esc\nkey Esc\nkey y\n");
  EXPECT_EQ(r.status, 119) << r.err;
  // The window of 3 members spans (114, 170)-(524, 308).
  EXPECT_EQ(snap("open.png").at(300, 172), 7);
  Screen held = snap("held.png");
  EXPECT_EQ(held.at(300, 172), 1);  // the picture under the window again
  EXPECT_NE(held.at(34, 151), 14);
  // The pop-up opens at the release, kept on the screen: (10, 143).
  EXPECT_EQ(snap("released.png").at(34, 151), 14);
}

TEST_F(EventLoopTest, AFullRedrawInsideAGroupKeepsTheGroupsMarkForWhenItCloses) {
  write_group_of_three(0);
  // 묶 음 from the pop-up inside the open group does nothing but redraw the
  // whole screen; after ESC and Right only item 2 carries the XOR outline.
  RunResult r =
      run("key Enter\nclick right 300 250\nkey Down\nkey Down\nkey Down\nkey Enter\nkey Esc\n"
          "snap closed.png\nkey Right\nsnap moved.png\nkey Esc\nkey y\n");
  EXPECT_EQ(r.status, 119) << r.err;
  auto outlined = [](const Screen& s) {
    std::vector<int> marked;
    for (int k = 1; k <= 3; ++k)
      if (s.at(box_x(k) + 5, box_y(k)) == (9 ^ 15)) marked.push_back(k);
    return marked;
  };
  EXPECT_EQ(outlined(snap("closed.png")), std::vector<int>{1});
  EXPECT_EQ(outlined(snap("moved.png")), std::vector<int>{2});
}

TEST_F(EventLoopTest, TheGroupRecordedInTheHeaderReopensAndAQuitForgetsIt) {
  write_back_picture();
  write_icon_library(30);
  write_menu_def({program_item("ONE", 1), group_item("GROUP", 2, 3)},
                 {{}, {program_item("A", 4), program_item("B", 5), program_item("C", 6)}}, 2);
  write_options(1, 3);
  RunResult r = run("snap start.png\nkey Esc\nsnap closed.png\nkey Esc\nkey y\n");
  EXPECT_EQ(r.status, 119) << r.err;
  Screen start = snap("start.png");
  EXPECT_EQ(start.at(300, 172), 7);
  EXPECT_EQ(snap("closed.png").at(300, 172), 1);
  // The selection is on the group, not on item 1.
  EXPECT_EQ(snap("closed.png").at(box_x(1) + 5, box_y(1)), 15);
  EXPECT_EQ(snap("closed.png").at(box_x(2) + 5, box_y(2)), 8);
  EXPECT_EQ(read_bytes(file("mibo.def"))[4], 0);
}

// ---- initial jump: a letter selects the next item by its title's first sound or letter ----

class InitialJumpTest : public EventLoopTest {
 protected:
  void SetUp() override {
    EventLoopTest::SetUp();
    write_back_picture();
    write_icon_library(30);
    write_options(1, 3);
  }
  void write_titles(const std::vector<const char*>& titles) {
    std::vector<MenuItem> items;
    for (const char* title : titles) items.push_back(program_item(title, int(items.size()) + 1));
    write_menu_def(items);
  }
  // Titles beginning with 가 까 나 한 하, a lone ㅎ, Apple in both cases and
  // one that only a Latin letter reaches; item 1 is selected at start.
  void write_mixed_menu() {
    write_titles(
        {"Apple", "가방"_johab, "한글"_johab, "까치"_johab, "나무"_johab, "ㅎ"_johab, "apple", "하늘"_johab, "nano"});
  }
  static std::vector<int> marked9(const Screen& s) { return marked_boxes(s, 9); }
};

const std::vector<Step> MIXED_STEPS = {
    {"g", 3},                 // 한글: ㅎ from the g key
    {"g", 6},                 // the lone ㅎ
    {"g", 8},                 // 하늘
    {"g", 3},                 // past the last ㅎ item back to the first
    {"G", 6},                 // Shift gives no other jamo on g
    {"r", 2},                 // ㄱ: 가방, not 까치
    {"R", 4},                 // ㄲ: 까치
    {"R", 4},                 // the only ㄲ item stays selected
    {"s", 5},                 // ㄴ
    {"a", 7},                 // no ㅁ title: the Latin a, either case
    {"A", 1},                 // and on around to Apple
    {"x", 1},                 // ㅌ and x: no title
    {"k", 1},                 // a vowel key: no title begins with ㅏ or k
    {"Alt-G", 1},             // Alt and Ctrl combinations are not letters
    {"Ctrl-G", 1}, {"1", 1},  // nor digits
    {"n", 9},                 // ㅜ: no title, but nano by its letter
    {"a@q", 1},               // another layout's a on the q key: ㅂ by its place, a by its letter
    {"a@r", 2},               // ㄱ by its place comes first
    {"q@a", 2},               // ㅁ and q: no title
};

TEST_F(InitialJumpTest, ALetterSelectsTheNextItemByItsFirstSoundOrLetter) {
  write_mixed_menu();
  check_marks(MIXED_STEPS, "", false, marked9);
}

TEST_F(InitialJumpTest, TheMenuKeyOfFlag1AndTheQuitQuestionKeepTheirLetters) {
  write_mixed_menu();
  // Flag 1 at '0': the letters jump as with the shipped block, Alt-M is the
  // menu key and the m key is only a letter.
  check_marks(MIXED_STEPS, "", false, marked9, "", patched_program('0'));
  RunResult r = run("move 320 240\nkey Alt-M\nsnap menu.png\nkey Esc\nkey Esc\nkey y\n", "", patched_program('0'));
  EXPECT_EQ(r.status, 119) << r.err;
  EXPECT_TRUE(popup_shown_at(snap("menu.png"), 320, 240));
  // The quit question's n answers it; it selects no item.
  check_marks({{"Esc", 1}, {"n", 1}, {"n", 9}}, "", false, marked9);
}

TEST_F(InitialJumpTest, EveryConsonantKeyWithAndWithoutShiftFindsItsSyllable) {
  // One title for each of the 19 initials in the layout's order, then a Latin one.
  write_titles({"가"_johab, "까"_johab, "나"_johab, "다"_johab, "따"_johab, "라"_johab, "마"_johab,
                "바"_johab, "빠"_johab, "사"_johab, "싸"_johab, "아"_johab, "자"_johab, "짜"_johab,
                "차"_johab, "카"_johab, "타"_johab, "파"_johab, "하"_johab, "Kiwi"});
  check_marks({{"s", 3},  {"r", 1},  {"R", 2},  {"e", 4},  {"E", 5},  {"f", 6},  {"a", 7},  {"q", 8},  {"Q", 9},
               {"t", 10}, {"T", 11}, {"d", 12}, {"w", 13}, {"W", 14}, {"c", 15}, {"z", 16}, {"x", 17}, {"v", 18},
               {"g", 19}, {"k", 20}, {"S", 3},  {"G", 19}, {"A", 7},  {"K", 20}, {"F", 6},  {"V", 18}},
              "", false, [](const Screen& s) { return marked_boxes(s, 20); });
}

TEST_F(InitialJumpTest, InsideAGroupTheLettersSearchItsMembers) {
  write_menu_def({group_item("GROUP", 1, 5), program_item("한강"_johab, 2)},
                 {{program_item("한글"_johab, 3), program_item("Apple", 4), program_item("하늘"_johab, 5),
                   program_item("나무"_johab, 6), program_item("Zoo", 7)}});
  check_marks({{"g", 3}, {"g", 1}, {"a", 2}, {"s", 4}, {"x", 4}, {"Z", 5}}, "key Enter\n", true,
              [](const Screen& s) { return marked_members(s, 5); });
}

TEST_F(InitialJumpTest, LettersDoNothingWhileACommandIsPendingOrWithTheSettingOff) {
  write_mixed_menu();
  const std::string conf = (root_ / "mibo.conf").string();
  std::ofstream(conf) << "[mibo]\ninitial_jump = off\n";
  struct Case {
    const char* before;  // how the command was chosen
    std::string env;
  } cases[] = {
      {"move 320 240\nkey F10\nkey Down\nkey Enter\n", ""},                                          // delete
      {"move 320 240\nkey F10\nkey Down\nkey Down\nkey Enter\n", ""},                                // change
      {"move 320 240\nkey F10\nkey Down\nkey Down\nkey Down\nkey Down\nkey Down\nkey Enter\n", ""},  // move
      {"", "MIBO_INITIAL_JUMP=off"},
      {"", "MIBO_CONFIG='" + conf + "'"},  // the setting in the configuration file
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.before) + c.env);
    // A pending command takes one Esc more at the end, as an open group does.
    bool pending = c.env.empty();
    check_marks({{"g", 1}, {"a", 1}, {"n", 1}}, c.before, pending, marked9, c.env);
    EXPECT_EQ(read_bytes(file("mibo.def"))[2], 9) << "nothing was deleted";
  }
}

}  // namespace
}  // namespace menu_test
