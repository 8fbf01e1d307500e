// The dialer window run by the script host: the key table of the three areas,
// paging, the mouse, the two-step dial through a test modem on COM2, tab
// lookups, register and modify with their cancel and failed-sort rules, the
// port button, the limits of the book and a book that cannot be opened.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <bitset>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "dialer/phone_book.h"
#include "hangul/johab_text.h"
#include "tests/dialer/dialer_run.h"
#include "tests/dialer/test_modem.h"

namespace {

using namespace dialer_test;

// Where things lie on the 640 x 480 screen.
int row_top(int r) { return 121 + 20 * (r - 1); }
int row_y(int r) { return row_top(r) + 10; }
constexpr int ROW_X = 300;
int tab_x(int t) { return 487 + 2 * (t - 1) + 10; }
int tab_y(int t) { return 101 + 20 * (t - 1) + 10; }
int button_x(int b) { return 139 + 55 * (b - 1) + 24; }
constexpr int BUTTON_Y = 361;
constexpr int ARROW_X = 461;
constexpr int UP_ARROW_Y = 344;
constexpr int DOWN_ARROW_Y = 368;

// The dial waits for the modem's answer (on the line, in real time), then
// 10 seconds, then hangs up with the escape's guard times; keys typed
// meanwhile would be thrown away by the next Enter, so the script lets that
// time pass first: steps that change nothing while the answer comes, the
// 10 seconds at once, then steps while the hang-up waits on the line.
std::string dial_wait() {
  std::string steps;
  for (int i = 0; i < 5; i++) steps += "move 5 5\n";
  steps += "wait 10500\n";
  for (int i = 0; i < 40; i++) steps += "move 5 5\n";
  return steps;
}
const std::string kDialWait = dial_wait();
// The hang-up of 끊기 waits on the line too.
std::string hang_up_wait() {
  std::string steps;
  for (int i = 0; i < 40; i++) steps += "move 5 5\n";
  return steps;
}
const std::string kHangUpWait = hang_up_wait();

// Black pixels in the dial mark's square of row r.
int mark_pixels(const Screen& screen, int r) {
  int y2 = row_top(r) + 19;
  return screen.count(0, 447, y2 - 18, 462, y2 - 3);
}

// Black pixels of mark 1 (the handset resting): its 0 bits.
int resting_mark_pixels() {
  const char* bits = "ffffffffffffe0078001000013c81008f00fe187e3c7c663866103c001800000";
  int zeros = 0;
  for (int i = 0; i < 64; i += 2)
    zeros += 8 - int(std::bitset<8>(std::stoul(std::string(bits + i, 2), nullptr, 16)).count());
  return zeros;
}

// The colour of row r's top edge: 8 sunken, 15 raised or outlined.
int row_top_edge(const Screen& screen, int r) { return screen.at(145, row_top(r)); }
int row_bottom_edge(const Screen& screen, int r) { return screen.at(145, row_top(r) + 19); }

// Black pixels of the texts in the list rows.
int list_text_pixels(const Screen& screen, int first_row = 1) {
  return screen.count(0, 137, row_top(first_row) + 1, 445, row_top(10) + 18);
}

bool page_boxes_equal(const Screen& a, const Screen& b) { return same_box(a, b, 338, 327, 370, 343); }

// count entries named in order (ASCII "n00" ...), numbers "1000" ...
std::vector<Entry> numbered_entries(int count) {
  std::vector<Entry> entries;
  for (int i = 0; i < count; i++) {
    char name[16];  // room for any int, as the truncation warning of a Debug build asks
    snprintf(name, sizeof name, "n%02d", i);
    entries.push_back({name, std::to_string(1000 + i)});
  }
  return entries;
}

class DialerWindow : public DialerRun {};

TEST_F(DialerWindow, KeysMoveTheSelectionsAndPageTheBook) {
  struct Case {
    const char* keys;
    int top, row, tab, button, focus;
  };
  // 25 entries; every case ends with Esc.
  const Case cases[] = {
      {"End", 15, 1, 1, 1, 0},             // the last ten
      {"PgDn PgDn", 20, 1, 1, 1, 0},       // 10, then 20
      {"PgDn PgDn PgDn", 20, 1, 1, 1, 0},  // 20 + 10 is not below 25
      {"End PgUp PgUp", 0, 1, 1, 1, 0},    // 15, 5, then 0
      {"End Home", 0, 1, 1, 1, 0},
      {"Down Down Down", 0, 4, 1, 1, 0},
      {"Down Down Down Down Down Down Down Down Down Down Down Down", 0, 10, 1, 1, 0},  // stops at 10
      {"Down Up Up", 0, 1, 1, 1, 0},                                                    // stops at 1
      {"Left Right", 0, 1, 1, 1, 0},                                                    // ignored in the list
      {"Tab", 0, 1, 1, 1, 1},
      {"Tab Tab", 0, 1, 1, 1, 2},
      {"F10 F10 F10", 0, 1, 1, 1, 0},                                        // list, tabs, buttons, list
      {"Tab Down Down Right", 0, 1, 10, 1, 1},                               // 3 + 7
      {"Tab Down Down Right Left", 0, 1, 3, 1, 1},                           // 10 - 7
      {"Tab Down Down Down Down Down Down Down Down Right", 0, 1, 9, 1, 1},  // 9 is not below 8
      {"Tab Left", 0, 1, 1, 1, 1},                                           // 1 is not above 7
      {"Tab Down Down Down Down Down Down Down Down Down Down Down Down Down Down Down", 0, 1, 14, 1, 1},
      {"Tab Tab Right Right Right Right Right Right Right", 0, 1, 1, 6, 2},  // stops at 재, after 끊기
      {"Tab Tab Right Left Left", 0, 1, 1, 1, 2},                            // stops at 걸기
      {"Tab Tab Up Down", 0, 1, 1, 1, 2},                                    // ignored on the buttons
      {"Tab Tab PgDn", 10, 1, 1, 1, 2},                                      // paging in any focus
  };
  write_book(numbered_entries(25));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    ViewState v = run(keys(std::string(c.keys) + " Esc"));
    ASSERT_EQ(v.result, 0) << v.err;
    EXPECT_EQ(v.top, c.top);
    EXPECT_EQ(v.row, c.row);
    EXPECT_EQ(v.tab, c.tab);
    EXPECT_EQ(v.button, c.button);
    EXPECT_EQ(v.focus, c.focus);
  }
}

// Home at top 0 draws nothing, so the sunken row stays; a redraw raises it.
TEST_F(DialerWindow, PagingRedrawsOnlyWhenItMoves) {
  write_book(numbered_entries(25));
  ViewState v = run("snap open.png\n" + keys("Home") + "snap home.png\n" + keys("PgDn") + "snap pgdn.png\n" +
                    keys("Down Home") + "snap back.png\n" + keys("Esc"));
  ASSERT_EQ(v.result, 0) << v.err;
  Screen open = snap("open.png"), home = snap("home.png"), pgdn = snap("pgdn.png"), back = snap("back.png");
  EXPECT_EQ(row_top_edge(open, 1), 8);  // row 1 sunken, the list has the focus
  EXPECT_EQ(row_top_edge(home, 1), 8);
  EXPECT_EQ(row_top_edge(pgdn, 1), 15);  // redrawn: every row raised
  EXPECT_EQ(row_top_edge(back, 2), 15);
  EXPECT_FALSE(page_boxes_equal(open, pgdn));
  EXPECT_TRUE(page_boxes_equal(open, back));
}

TEST_F(DialerWindow, OpensWithRowOneSunkenAndTheOtherAreasOutlined) {
  write_book(numbered_entries(3));
  run("snap open.png\n" + keys("Tab") + "snap tabs.png\n" + keys("Esc"));
  Screen open = snap("open.png"), tabs = snap("tabs.png");
  EXPECT_EQ(row_top_edge(open, 1), 8);
  EXPECT_EQ(row_bottom_edge(open, 1), 15);
  EXPECT_EQ(open.at(497, 101), 15);  // tab 1 outlined: white on every edge
  EXPECT_EQ(open.at(497, 120), 15);
  EXPECT_EQ(open.at(150, 345), 15);  // button 1 outlined
  EXPECT_EQ(open.at(150, 377), 15);
  // Focus to the tabs: the row outlined, tab 1 sunken.
  EXPECT_EQ(row_top_edge(tabs, 1), 15);
  EXPECT_EQ(row_bottom_edge(tabs, 1), 15);
  EXPECT_EQ(tabs.at(497, 101), 8);
  EXPECT_EQ(tabs.at(497, 120), 15);
}

TEST_F(DialerWindow, EmptyBookRegistersIntoRowOneAndDialsIt) {
  TestModem modem(1, true);
  ASSERT_TRUE(modem.ready());
  ViewState v =
      run("snap empty.png\n" + keys("Enter Down Enter") +  // dial mode: rows without a number do nothing
          keys("Tab Tab Right Right Enter Enter") +        // 수정, then a row without an entry: nothing
          keys("Tab Tab Left Enter") + "type rkskek\n" + keys("Enter") + "type 0,555-1234\n" + keys("Enter") +
          "snap stored.png\n" + keys("Tab Up Enter Enter") + kDialWait +  // to the list, row 1, dial in two steps
          keys("Esc"));
  ASSERT_EQ(v.result, 0) << v.err;
  EXPECT_EQ(list_text_pixels(snap("empty.png")), 0);
  EXPECT_GT(list_text_pixels(snap("stored.png")), 0);
  ASSERT_EQ(book().size(), 1u);
  EXPECT_EQ(book()[0].name, "가나다"_johab);
  EXPECT_EQ(book()[0].number, "0,555-1234");
  EXPECT_EQ(v.count, 1);
  EXPECT_EQ(v.marks, 0);
  std::string dialled = "ATDT0,5551234\r+++ATH\r";
  EXPECT_EQ(modem.received_at_least(dialled.size()), dialled);
}

TEST_F(DialerWindow, RegisterOnAFullPageOpensTheNextPage) {
  write_book(numbered_entries(10));
  ViewState v = run("snap open.png\n" + keys("Tab Tab Right Enter") + "snap editing.png\n" + "type gk\n" +
                    keys("Enter") + "type 999\n" + keys("Enter") + "snap done.png\n" + keys("Esc"));
  ASSERT_EQ(v.result, 0) << v.err;
  Screen open = snap("open.png"), editing = snap("editing.png"), done = snap("done.png");
  EXPECT_FALSE(page_boxes_equal(open, editing));  // page 2
  EXPECT_EQ(list_text_pixels(editing, 2), 0);     // empty, the editor waiting in row 1
  EXPECT_TRUE(page_boxes_equal(editing, done));   // the last page, page 2, afterwards
  EXPECT_GT(list_text_pixels(done), 0);
  EXPECT_EQ(list_text_pixels(done, 2), 0);
  EXPECT_EQ(v.top, 10);
  EXPECT_EQ(v.count, 11);
  EXPECT_EQ(v.focus, 2);  // after 등록 the buttons keep the focus
  EXPECT_EQ(names().back(), "하"_johab);
}

TEST_F(DialerWindow, TwoActivationsOfOneRowDialAndAnotherRowMovesTheMark) {
  TestModem modem(1, true);
  ASSERT_TRUE(modem.ready());
  write_book(numbered_entries(8));
  ViewState v =
      run(keys("Down Down Down Enter") + "snap first.png\n" + keys("Enter") + kDialWait + "snap dialled.png\n" +
          keys("Enter Down Down Enter") + "snap moved.png\n" + keys("Tab Tab Right Right Right Right Enter") +  // 끊기
          kHangUpWait + keys("Esc"));
  ASSERT_EQ(v.result, 0) << v.err;
  Screen first = snap("first.png"), dialled = snap("dialled.png"), moved = snap("moved.png");
  EXPECT_EQ(mark_pixels(first, 4), resting_mark_pixels());
  EXPECT_EQ(mark_pixels(dialled, 4), 0);  // erased after the dial
  EXPECT_EQ(mark_pixels(moved, 4), 0);
  EXPECT_EQ(mark_pixels(moved, 6), resting_mark_pixels());
  EXPECT_EQ(v.marked, 6);
  EXPECT_EQ(v.marks, 1);
  // Row 4's number, the hang-up after the wait, then 끊기.
  std::string expected = "ATDT1003\r+++ATH\r+++ATH\r";
  EXPECT_EQ(modem.received_at_least(expected.size()), expected);
}

TEST_F(DialerWindow, PressAndReleaseOnDifferentRowsSelectsWithoutActivating) {
  write_book(numbered_entries(8));
  ViewState v = run("press left " + std::to_string(ROW_X) + " " + std::to_string(row_y(2)) + "\nrelease left " +
                    std::to_string(ROW_X) + " " + std::to_string(row_y(5)) + "\nsnap press.png\n" + keys("Esc"));
  ASSERT_EQ(v.result, 0) << v.err;
  EXPECT_EQ(v.row, 2);
  EXPECT_EQ(v.marks, 0);
  Screen press = snap("press.png");
  EXPECT_EQ(row_top_edge(press, 2), 8);
  EXPECT_EQ(row_top_edge(press, 1), 15);
  EXPECT_EQ(mark_pixels(press, 2), 0);
  // A whole click activates: the first step of a dial.
  v = run(click(ROW_X, row_y(3)) + keys("Esc"));
  EXPECT_EQ(v.row, 3);
  EXPECT_EQ(v.marked, 3);
  EXPECT_EQ(v.marks, 1);
}

// The window closed while the left button is held: no release, so no click.
TEST_F(DialerWindow, AnEndAskedForWhileTheButtonIsHeldActivatesNothing) {
  write_book(numbered_entries(25));
  // Row 3 carries mark 1; holding the button on it would be the dialling step.
  ViewState v =
      run(keys("Down Down Enter") + "press left " + std::to_string(ROW_X) + " " + std::to_string(row_y(3)) + "\n", "",
          DIALER_END_PROBE);
  ASSERT_EQ(v.result, 0) << v.err;
  EXPECT_EQ(v.marked, 3);
  EXPECT_EQ(v.marks, 1);
  v = run("press left " + std::to_string(ARROW_X) + " " + std::to_string(DOWN_ARROW_Y) + "\n", "", DIALER_END_PROBE);
  ASSERT_EQ(v.result, 0) << v.err;
  EXPECT_EQ(v.top, 0);
}

TEST_F(DialerWindow, MouseOnArrowsTabsAndButtonsAndTheRightButtonCloses) {
  write_book(numbered_entries(25));
  struct Case {
    std::string script;
    int top, tab, button, focus;
  };
  const std::string arrow_press_elsewhere =
      "press left " + std::to_string(ARROW_X) + " " + std::to_string(DOWN_ARROW_Y) + "\nrelease left 10 10\n";
  const Case cases[] = {
      {click(ARROW_X, DOWN_ARROW_Y) + click(ARROW_X, DOWN_ARROW_Y), 20, 1, 1, 0},
      {click(ARROW_X, DOWN_ARROW_Y) + click(ARROW_X, UP_ARROW_Y), 0, 1, 1, 0},
      {arrow_press_elsewhere, 0, 1, 1, 0},
      // A tab lookup in dial mode hands the focus back to the list (no name
      // under 가: the empty page after the last entry).
      {click(tab_x(1), tab_y(1)), 25, 1, 1, 0},
      // 포트 keeps the focus on the buttons only in register and modify modes.
      {click(button_x(4), BUTTON_Y), 0, 1, 4, 0},
      {click(button_x(3), BUTTON_Y), 0, 1, 3, 0},
      {click(button_x(3), BUTTON_Y) + click(tab_x(1), tab_y(1)), 25, 1, 3, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    ViewState v = run(c.script + "press right 300 300\nrelease right 300 300\n");
    ASSERT_EQ(v.result, 0) << v.err;
    EXPECT_EQ(v.top, c.top);
    EXPECT_EQ(v.tab, c.tab);
    EXPECT_EQ(v.button, c.button);
    EXPECT_EQ(v.focus, c.focus);
  }
}

TEST_F(DialerWindow, TabLookupShowsTheFirstEntryUnderItInRowOne) {
  std::vector<Entry> entries;
  for (int i = 0; i < 13; i++) entries.push_back({"가"_johab + std::to_string(10 + i), "1"});
  for (int i = 0; i < 12; i++) entries.push_back({"나"_johab + std::to_string(10 + i), "2"});
  write_book(entries);
  ViewState v = run(keys("PgDn") + "snap page2.png\n" + keys("Home Down Down") + "snap page1.png\n" +
                    keys("Tab Down Enter") + "snap found.png\n" + keys("Esc"));
  ASSERT_EQ(v.result, 0) << v.err;
  EXPECT_EQ(v.top, 13);  // entries 13 to 22
  EXPECT_EQ(v.row, 1);
  EXPECT_EQ(v.focus, 0);
  Screen found = snap("found.png");
  EXPECT_TRUE(page_boxes_equal(found, snap("page2.png")));
  EXPECT_FALSE(page_boxes_equal(found, snap("page1.png")));
  EXPECT_EQ(row_top_edge(found, 1), 8);  // back in the list, row 1 selected
  EXPECT_EQ(row_top_edge(found, 3), 15);
  // No name under 하: the list shows the empty page after the last entry.
  v = run(keys("Down Down Tab Down Down Down Down Down Down Down Down Down Down Down Down Down Enter") +
          "snap none.png\n" + keys("Esc"));
  EXPECT_EQ(v.tab, 14);
  EXPECT_EQ(v.top, 25);
  EXPECT_EQ(v.row, 1);
  EXPECT_EQ(list_text_pixels(snap("none.png")), 0);
  EXPECT_EQ(v.count, 25);
}

TEST_F(DialerWindow, PortButtonCyclesThroughTheFourPorts) {
  struct Case {
    int presses;
    int port;
  };
  for (const Case c : {Case{1, 2}, Case{3, 0}, Case{4, 1}}) {
    write_book(numbered_entries(2));
    std::string script;
    for (int i = 0; i < c.presses; i++) script += click(button_x(4), BUTTON_Y);
    ViewState v = run(script + keys("Esc"));
    EXPECT_EQ(v.port, c.port) << c.presses;
    EXPECT_EQ(drive_.read(PHONE_BOOK_FILE_NAME)[2], c.port) << c.presses;
  }
}

TEST_F(DialerWindow, ModifyStoresTheEditAndCancelKeepsTheOldEntry) {
  const std::vector<Entry> start = {{"가"_johab, "11"}, {"나"_johab, "22"}, {"다"_johab, "33"}};
  const std::string modify = keys("Tab Tab Right Right Enter Down Enter");  // 수정, row 2
  struct Case {
    const char* what;
    std::string edit;
    std::vector<std::string> names;
    std::string second_number;
  };
  const Case cases[] = {
      {"accepted",
       keys("Ctrl-Y") + "type gk\n" + keys("Enter Ctrl-Y") + "type 77\n" + keys("Enter"),
       {"가"_johab, "다"_johab, "하"_johab},
       "33"},
      {"Esc on the name", keys("Ctrl-Y") + "type gk\n" + keys("Esc"), {"가"_johab, "나"_johab, "다"_johab}, "22"},
      {"Tab on the number",
       keys("Ctrl-Y") + "type gk\n" + keys("Enter") + "type 9\n" + keys("Tab"),
       {"가"_johab, "나"_johab, "다"_johab},
       "22"},
      {"F10 on the name", keys("F10"), {"가"_johab, "나"_johab, "다"_johab}, "22"},
      {"a click", keys("Ctrl-Y") + "type gk\n" + click(10, 10), {"가"_johab, "나"_johab, "다"_johab}, "22"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    write_book(start);
    ViewState v = run(modify + c.edit + "snap after.png\n" + keys("Esc"));
    ASSERT_EQ(v.result, 0) << v.err;
    EXPECT_EQ(names(), c.names);
    EXPECT_EQ(book()[1].number, c.second_number);
    EXPECT_EQ(v.count, 3);
    if (c.names[1] == "나"_johab) {
      EXPECT_EQ(row_top_edge(snap("after.png"), 2), 8);  // the row redrawn sunken
    }
  }
}

// Without memory for the sort the edited entry stays stored where it was written.
TEST_F(DialerWindow, FailedSortKeepsTheStoredEntryOutOfOrder) {
  write_book({{"가"_johab, "11"}, {"나"_johab, "22"}, {"다"_johab, "33"}});
  // Room for the fonts' two scratch buffers (164 bytes) but not for four entries (168).
  ViewState v = run(keys("Tab Tab Right Right Enter Enter Ctrl-Y") + "type gk\n" + keys("Enter Ctrl-Y") + "type 77\n" +
                        keys("Enter") + "snap after.png\n" + keys("Esc"),
                    "MIBO_FAR_HEAP=300");
  ASSERT_EQ(v.result, 0) << v.err;
  EXPECT_EQ(names(), (std::vector<std::string>{"하"_johab, "나"_johab, "다"_johab}));
  EXPECT_EQ(book()[0].number, "77");
  EXPECT_EQ(row_top_edge(snap("after.png"), 1), 8);
}

// A file that goes on past its count (a run killed before its close): the row
// after the last entry is empty to dialling and to registering.
TEST_F(DialerWindow, EntriesPastTheCountAreNotThere) {
  write_book({{"A", "11"}, {"B", "22"}, {"C", "33"}});
  std::vector<uint8_t> bytes = drive_.read(PHONE_BOOK_FILE_NAME);
  bytes[3] = 2;
  drive_.write(PHONE_BOOK_FILE_NAME, bytes);
  ViewState v = run(keys("Down Down Enter") + "snap row3.png\n" + keys("Tab Tab Right Enter") + "type gk\n" +
                    keys("Enter") + "type 44\n" + keys("Enter Esc"));
  ASSERT_EQ(v.result, 0) << v.err;
  EXPECT_EQ(mark_pixels(snap("row3.png"), 3), 0);  // no number: no first step of a dial
  EXPECT_EQ(v.count, 3);
  EXPECT_EQ(names(), (std::vector<std::string>{"A", "B", "하"_johab}));  // the editor started empty
  EXPECT_EQ(book()[2].number, "44");
}

// A run that ends without closing the dialer (here the script runs out, as a
// killed program would): the registered entry and every old one stay in the book.
TEST_F(DialerWindow, RegisteredEntryOutlivesARunThatNeverCloses) {
  write_book({{"나"_johab, "11"}, {"다"_johab, "22"}});
  ViewState v = run(keys("Tab Tab Right Enter") + "type rk\n" + keys("Enter") + "type 33\n" + keys("Enter"));
  EXPECT_EQ(v.status, 3) << v.err;
  std::vector<uint8_t> bytes = drive_.read(PHONE_BOOK_FILE_NAME);
  ASSERT_GE(bytes.size(), 5u);
  EXPECT_EQ(bytes[3] | bytes[4] << 8, 3);
  EXPECT_EQ(names(), (std::vector<std::string>{"가"_johab, "나"_johab, "다"_johab}));
  // The next run shows all three.
  EXPECT_EQ(run(keys("Esc")).count, 3);
}

TEST_F(DialerWindow, TypedNamesAndNumbersStopAtNineteenBytes) {
  ViewState v = run(keys("Tab Tab Right Enter") + "type rkrkrkrkrkrkrkrkrkrkrkrk\n" + keys("Enter") +
                    "type 0123456789012345678901234\n" + keys("Enter Esc"));
  ASSERT_EQ(v.result, 0) << v.err;
  ASSERT_EQ(book().size(), 1u);
  EXPECT_EQ(book()[0].name, "가가가가가가가가가"_johab);  // a tenth syllable finds one byte free
  EXPECT_EQ(book()[0].number, "0123456789012345678");
}

// The book addresses 1560 entries: 등록 then says so and changes nothing.
TEST_F(DialerWindow, FullBookRefusesToRegister) {
  std::vector<Entry> entries(PHONE_MAX_ENTRIES, Entry{"A", "1"});
  write_book(entries);
  std::vector<uint8_t> before = drive_.read(PHONE_BOOK_FILE_NAME);
  ViewState v = run("snap open.png\n" + keys("Tab Tab Right Enter") + "type rk\n" + keys("Enter") + "snap full.png\n" +
                    keys("Esc"));
  ASSERT_EQ(v.result, 0) << v.err;
  EXPECT_EQ(v.count, PHONE_MAX_ENTRIES);
  EXPECT_EQ(drive_.read(PHONE_BOOK_FILE_NAME), before);
  EXPECT_FALSE(same_box(snap("full.png"), snap("open.png"), 0, 462, 639, 479));       // another message
  EXPECT_EQ(list_text_pixels(snap("full.png")), list_text_pixels(snap("open.png")));  // no editor opened
}

TEST_F(DialerWindow, SoundKeyTogglesTheClickSound) {
  EXPECT_EQ(run(keys("F8 Esc")).sound, 1);
  EXPECT_EQ(run(keys("F8 Esc"), "DIALER_SOUND=1").sound, 0);
  EXPECT_EQ(run(keys("F8 F8 Esc")).sound, 0);
}

// White pixels of the message line (the bottom 18 rows).
int message_pixels(const Screen& screen) {
  int white = 0;
  for (int y = 462; y < 480; ++y)
    for (int x = 0; x < 640; ++x) white += screen.at(x, y) == 15;
  return white;
}

// Dialing says what is dialed and what the modem answered; on a port with
// no device the message line says that instead.
TEST_F(DialerWindow, DialingWithNoDeviceOnThePortIsSaid) {
  int after_pixels[2] = {};
  for (bool modem_there : {false, true}) {
    write_book({{"A", "1"}}, 0);
    std::unique_ptr<TestModem> modem;
    if (modem_there) modem = std::make_unique<TestModem>(0, true);
    ViewState v =
        run(keys("Enter") + "snap before.png\n" + keys("Enter") + kDialWait + "snap after.png\n" + keys("Esc"),
            modem_there ? "" : "MIBO_COM1=");
    ASSERT_EQ(v.result, 0) << v.err;
    after_pixels[modem_there] = message_pixels(snap("after.png"));
    EXPECT_NE(message_pixels(snap("before.png")), after_pixels[modem_there]) << modem_there;
  }
  EXPECT_NE(after_pixels[0], after_pixels[1]);
}

// Steps that change nothing, while the dialer dials, hangs up and counts down.
std::string idle_steps(int count) {
  std::string steps;
  for (int i = 0; i < count; i++) steps += "move 5 5\n";
  return steps;
}

// A busy line dialed again from the window: BUSY, BUSY, then CONNECT, each
// dial hung up and logged; and a countdown on the message line that Esc stops.
TEST_F(DialerWindow, BusyLineIsDialedAgainAndEscStopsTheCountdown) {
  write_book({{"A", "02-123-4567"}});
  std::string state = "XDG_STATE_HOME='" + drive_.path("state").string() + "'";
  {
    TestModem modem(1, true, {"BUSY", "BUSY", "CONNECT 1200"});
    ASSERT_TRUE(modem.ready());
    ViewState v = run(keys("Enter Enter") + idle_steps(150) + keys("Esc"), state + " MIBO_REDIAL_DELAY=1");
    ASSERT_EQ(v.result, 0) << v.err;
    std::vector<std::string> expected = {"dial ATDT021234567 BUSY", "dial ATDT021234567 BUSY",
                                         "dial ATDT021234567 CONNECT 1200", "escape", "hang up"};
    EXPECT_EQ(modem.events(), expected);
    EXPECT_EQ(modem.received().find("ATDT021234567\rATH\rATDT021234567\rATH\rATDT021234567\r"), 0u);
  }
  std::ifstream log(drive_.path("state/mibo/calls.log"));
  std::vector<std::string> results;
  for (std::string line; std::getline(log, line);) results.push_back(line.substr(line.rfind('\t') + 1));
  EXPECT_EQ(results, (std::vector<std::string>{"BUSY", "BUSY", "CONNECT 1200"}));

  TestModem busy(1, true, {"BUSY"});
  ASSERT_TRUE(busy.ready());
  ViewState v = run(
      keys("Enter Enter") + idle_steps(20) + "snap counting.png\n" + keys("Esc") + "snap stopped.png\n" + keys("Esc"),
      state);
  ASSERT_EQ(v.result, 0) << v.err;
  EXPECT_EQ(busy.events(), (std::vector<std::string>{"dial ATDT021234567 BUSY"}));
  EXPECT_FALSE(same_box(snap("counting.png"), snap("stopped.png"), 0, 462, 639, 479));  // another message
  EXPECT_NE(message_pixels(snap("counting.png")), 0);
}

// A number handed over by mibo --dial (the request file beside the book):
// the running dialer dials it; a number of the book is shown with its entry,
// another is dialed and offered for the book, its number ready in the editor.
TEST_F(DialerWindow, HandedOverNumberIsDialedAndANewOneOfferedForTheBook) {
  TestModem modem(1, true);
  ASSERT_TRUE(modem.ready());
  write_book({{"A", "1"}, {"김"_johab, "02-123-4567"}});
  drive_.write("mibodial.req",
               std::vector<uint8_t>{'+', '8', '2', '-', '2', '-', '1', '2', '3', '-', '4', '5', '6', '7', '\n'});
  ViewState v = run(kDialWait + "snap known.png\n" + keys("Esc"));
  ASSERT_EQ(v.result, 0) << v.err;
  EXPECT_EQ(v.top, 1);  // its entry in row 1
  EXPECT_EQ(v.row, 1);
  EXPECT_FALSE(std::filesystem::exists(drive_.path("mibodial.req")));
  ASSERT_FALSE(modem.events().empty());
  EXPECT_EQ(modem.events()[0], "dial ATDT021234567 CONNECT 1200");
  EXPECT_EQ(book().size(), 2u);

  std::string number = "010-5555-0000\n";
  drive_.write("mibodial.req", std::vector<uint8_t>(number.begin(), number.end()));
  v = run(kDialWait + keys("y") + "type gk\n" + keys("Enter Enter Esc"));
  ASSERT_EQ(v.result, 0) << v.err;
  ASSERT_GE(modem.events().size(), 4u);
  EXPECT_EQ(modem.events()[3], "dial ATDT01055550000 CONNECT 1200");
  ASSERT_EQ(book().size(), 3u);
  EXPECT_EQ(book()[2].name, "하"_johab);
  EXPECT_EQ(book()[2].number, "010-5555-0000");
}

// A folder, a FIFO or a read-only file in the book's place: a box says so
// (a key closes it) and standard error names the file, at once, without
// waiting on the FIFO.
TEST_F(DialerWindow, BookThatCannotBeOpenedIsSaidAndEndsTheDialer) {
  struct Case {
    const char* what;
    void (*make)(const std::filesystem::path&);
    const char* reason;
  } cases[] = {
      {"folder", [](const std::filesystem::path& p) { std::filesystem::create_directory(p); }, "Is a directory"},
      {"fifo", [](const std::filesystem::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }, "not a regular file"},
      {"read-only",
       [](const std::filesystem::path& p) {
         std::ofstream(p) << "\x05\x01\x01";
         std::filesystem::permissions(p, std::filesystem::perms::owner_read);
       },
       "Permission denied"},
  };
  for (const Case& c : cases) {
    std::filesystem::remove_all(drive_.path(PHONE_BOOK_FILE_NAME));
    c.make(drive_.path(PHONE_BOOK_FILE_NAME));
    ViewState v = run(keys("Enter"));
    EXPECT_EQ(v.status, 0) << c.what << ": " << v.err;
    EXPECT_EQ(v.result, -1) << c.what;
    EXPECT_NE(v.err.find("cannot open mibophon.dat in "), std::string::npos) << c.what << ": " << v.err;
    EXPECT_NE(v.err.find(c.reason), std::string::npos) << c.what << ": " << v.err;
  }
}

}  // namespace
