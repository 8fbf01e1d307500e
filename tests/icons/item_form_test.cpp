// The registration form run under the script host inside the test: the
// picker's pages and counter, which clicks pick an icon, the confirm rule in
// both modes, what is written back into the caller's record, a page added by
// the icon editor, Enter on an empty cell, and the highlight of the focus.
#include <cstring>

#include "hangul/johab_text.h"
#include "icons/item_form.h"
#include "appcore/prompts.h"
#include "tests/icons/icon_screen.h"
#include "tests/support/iconv_johab.h"
#include "widgets/hanja_box.h"
#include "widgets/hanja_dictionary.h"
#include "tests/support/screen_snapshot.h"

namespace icon_test {
namespace {

std::string middle(HitRect r) { return std::to_string((r.x1 + r.x2) / 2) + " " + std::to_string((r.y1 + r.y2) / 2); }
std::string click_cell(int k) { return "click left " + middle(picker_cell_rect(k)) + "\n"; }
std::string click_button(int k) { return "click left " + middle(form_button_rect(k)) + "\n"; }

// The colour in the middle of picker cell k (light grey when it is empty).
unsigned cell_colour(int k) {
  return getpixel((picker_cell_rect(k).x1 + picker_cell_rect(k).x2) / 2, picker_cell_rect(k).y1 + 20);
}

// The page counter's text cells hold exactly the glyphs of text.
bool counter_shows(const char* text) {
  setfillstyle(SOLID_FILL, 7);
  bar(500, 100, 600, 120);
  text_ink = 0;
  draw_text(500, 100, text);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 56; ++x)
      if (getpixel(352 + x, 340 + y) != getpixel(500 + x, 100 + y)) return false;
  return true;
}

// The message line's pixels on the screen now, or in a snapshot.
constexpr int MESSAGE_TOP = 462;
std::vector<int> message_line() {
  std::vector<int> pixels;
  for (int y = MESSAGE_TOP; y < 480; ++y)
    for (int x = 0; x < 640; ++x) pixels.push_back(int(getpixel(x, y)));
  return pixels;
}
std::vector<int> message_line(const ScreenSnapshot& screen) {
  std::vector<int> pixels;
  for (int y = MESSAGE_TOP; y < 480; ++y)
    for (int x = 0; x < 640; ++x) pixels.push_back(screen.at(x, y));
  return pixels;
}
// The message line as entry k of the prompt table shows it.
std::vector<int> prompt_line(int k) {
  show_message("%s", PROMPTS[k]);
  return message_line();
}

class ItemFormRun : public IconScreenTest {
 protected:
  int fill(MenuItem* record, int existing, int group_mode, const std::string& script) {
    int result = 99;
    flush_keys();
    mouse_event = {};
    play(script, [&] { result = item_form(record, existing, group_mode); });
    return result;
  }
  MenuItem record_{};
};

TEST_F(ItemFormRun, ThirtyIconsMakeTwoPagesAndTheLastPageStays) {
  make_library(30);
  struct Case {
    int next_pages;  // clicks on 뒷쪽
    int page;
    const char* counter;
    unsigned cell1, cell5, cell6;  // colours in the middle of cells 1, 5 and 6
  } cases[] = {
      {0, 0, "001/002", 1, 5, 6},
      {1, 1, "002/002", 12, 2, 7},  // icons 26-30 in cells 1-5, then nothing
      {2, 1, "002/002", 12, 2, 7},  // no page after the second
  };
  for (const Case& c : cases) {
    std::string script;
    for (int i = 0; i < c.next_pages; ++i) script += click_button(4);
    EXPECT_EQ(fill(&record_, 0, 0, script + "key Esc\n"), -1);
    EXPECT_EQ(item_form_state.page, c.page) << c.next_pages;
    EXPECT_TRUE(counter_shows(c.counter)) << c.counter;
    EXPECT_EQ(cell_colour(1), c.cell1) << c.next_pages;
    EXPECT_EQ(cell_colour(5), c.cell5) << c.next_pages;
    EXPECT_EQ(cell_colour(6), c.cell6) << c.next_pages;
  }
}

TEST_F(ItemFormRun, TwentyFiveIconsLeaveAnEmptySecondPageThatPicksNothing) {
  make_library(25);
  // A pick would open the title field: the one Esc would end that edit, not the form.
  EXPECT_EQ(fill(&record_, 0, 0, click_button(4) + click_cell(1) + click_cell(25) + "key Esc\n"), -1);
  EXPECT_EQ(item_form_state.page, 1);
  EXPECT_TRUE(counter_shows("002/002"));
  EXPECT_EQ(item_form_state.work.icon, 0);
  EXPECT_EQ(cell_colour(1), 7u);
}

TEST_F(ItemFormRun, AClickPicksTheCellItWasPressedAndReleasedOn) {
  make_library(30);
  struct Case {
    const char* press;
    const char* release;
    int icon;  // picked, 0 for none
  } cases[] = {
      {"72 40", "72 40", 1},                             // the border line of cells 1 and 2 belongs to cell 1
      {"40 72", "40 72", 1},                             // and that of cells 1 and 6
      {"73 40", "73 40", 2},   {"136 40", "136 40", 2},  // cells 2 and 3
      {"150 40", "220 40", 0},                           // pressed on cell 3, released on cell 4
  };
  for (const Case& c : cases) {
    std::string script = std::string("press left ") + c.press + "\nrelease left " + c.release + "\n";
    script += c.icon != 0 ? "key Esc\nkey Esc\n" : "key Esc\n";  // a pick opens the title field first
    EXPECT_EQ(fill(&record_, 0, 0, script), -1);
    EXPECT_EQ(item_form_state.work.icon, c.icon) << c.press << " to " << c.release;
  }
  EXPECT_EQ(item_form_state.cursor[AREA_PICKER], 3) << "the pressed cell has the cursor";
  HitRect sunk = picker_cell_rect(3);
  EXPECT_EQ(getpixel(sunk.x1 + 5, sunk.y1), 8u) << "and is sunken";
}

TEST_F(ItemFormRun, GroupModeConfirmsWithTitleAndIconAlone) {
  make_library(30);
  // Cell 2, the title 가, Enter to the next place and Enter again: in group
  // mode that is 완료; otherwise the two empty fields come first and 완료 does
  // nothing without them, so Esc ends the form.
  const std::string script = click_cell(2) + "type rk\nkey Enter\nkey Enter\nkey Enter\nkey Enter\nkey Esc\n";
  MenuItem group{};
  EXPECT_EQ(fill(&group, 0, 1, script), 0);
  MenuItem expected{};
  expected.icon = 2;
  std::strcpy(expected.title, "가"_johab);
  EXPECT_EQ(std::memcmp(&group, &expected, sizeof group), 0);

  MenuItem program{}, untouched{};
  EXPECT_EQ(fill(&program, 0, 0, script), -1);
  EXPECT_EQ(std::memcmp(&program, &untouched, sizeof program), 0) << "a cancelled form writes nothing back";
  EXPECT_STREQ(item_form_state.work.title, "가"_johab);
}

TEST_F(ItemFormRun, AnExistingGroupKeepsAllButItsTitleAndIcon) {
  make_library(30);
  MenuItem group{};
  group.icon = 1;
  std::memcpy(group.title, "OLD\0xyz", 7);
  std::strcpy(group.workdir, "c:\\games");
  std::strcpy(group.program, "stale");
  group.is_group = 1;
  group.member_count = 5;
  MenuItem expected = group;
  expected.icon = 3;
  std::memset(expected.title, 0, sizeof expected.title);
  std::strcpy(expected.title, "가A"_johab);
  EXPECT_EQ(fill(&group, 1, 1, click_cell(3) + "key Ctrl-Y\ntype rk\nkey LShift-Space\ntype A\nkey Enter\nkey Enter\n"),
            0);
  EXPECT_EQ(std::memcmp(&group, &expected, sizeof group), 0);
}

TEST_F(ItemFormRun, ChangingAProgramReplacesTheWholeRecord) {
  make_library(30);
  MenuItem item{};
  item.icon = 2;
  std::memcpy(item.title, "AB\0junk", 7);
  std::memcpy(item.workdir, "c:\\\0junk", 8);
  std::memcpy(item.program, "p\0junk", 6);
  item.member_count = 7;
  MenuItem expected{};
  expected.icon = 2;
  std::strcpy(expected.title, "AB");
  std::strcpy(expected.workdir, "c:\\");
  std::strcpy(expected.program, "p");
  EXPECT_EQ(fill(&item, 1, 0, "key Tab\nkey Tab\nkey Enter\n"), 0);  // 완료 from the keyboard
  EXPECT_EQ(std::memcmp(&item, &expected, sizeof item), 0);
}

TEST_F(ItemFormRun, AWindowClosedWithTheButtonHeldOnDoneWritesNothingBack) {
  make_library(30);
  MenuItem item{};
  item.icon = 2;
  std::strcpy(item.title, "AB");
  std::strcpy(item.workdir, "c:\\");
  std::strcpy(item.program, "p");
  item.member_count = 7;  // a write-back would clear it
  MenuItem before = item;
  close_window_instead_of_left_release();
  const std::string done = middle(form_button_rect(1));
  // The form polls once more before it sees the end: a step for that poll.
  EXPECT_EQ(fill(&item, 1, 0, "press left " + done + "\nrelease left " + done + "\nwait 1\n"), -1);
  EXPECT_EQ(std::memcmp(&item, &before, sizeof item), 0);
}

TEST_F(ItemFormRun, ThePromptsAreThoseOfThePromptTable) {
  make_library(3);
  auto click_field = [](int k) { return "click left " + middle(form_field_rect(k)) + "\nkey Esc\n"; };
  struct Case {
    std::string script;  // before the Esc that ends the form
    int prompt;          // the entry the message line shows at the end
  } cases[] = {
      {"", 15},             // pick an icon first
      {click_field(1), 2},  // the title; the field's prompt stays after its edit
      {click_field(2), 3},  // the working directory
      {click_field(3), 4},  // the program
      // The icon editor's prompt while it runs (Esc closes it), then the first again.
      {click_button(5) + "snap editor.png\nkey Esc\n", 15},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(fill(&record_, 0, 0, c.script + "key Esc\n"), -1);
    std::vector<int> shown = message_line();
    EXPECT_EQ(shown, prompt_line(c.prompt)) << c.script;
  }
  EXPECT_EQ(message_line(read_screen_snapshot(drive_.path("editor.png"))), prompt_line(14));
}

// ---- paste and Hanja in the form's fields ----

// The message line of a snapshot shows the text as show_message draws it.
void expect_message(const ScreenSnapshot& screen, const char* johab) {
  show_message(johab);
  EXPECT_EQ(message_line(screen), message_line());
}

// A title with a symbol, a Hanja, a blank, an emoji, a control character and
// more than the 12 bytes hold; a path into the program field.
TEST_F(ItemFormRun, PasteTakesWhatJohabHoldsUpToTheLimitAndSaysWhatItLeftOut) {
  make_library(3);
  const std::string script =
      "key Enter\npaste ☎韓 A😀\\x07가나다라\nsnap title.png\nkey Enter\ntype c:\\\nkey Enter\n"
      "paste /usr/games/nethack\\n\nsnap program.png\nkey Enter\nkey Enter\n";
  EXPECT_EQ(fill(&record_, 0, 0, script), 0);
  EXPECT_EQ(std::string(record_.title), iconv_johab("☎韓 A가나다"));
  EXPECT_EQ(std::string(record_.program), "/usr/games/nethack");
  expect_message(read_screen_snapshot(drive_.path("title.png")), "넣을 수 없는 글자 2개는 빼고 뒤는 잘랐습니다"_johab);
  expect_message(read_screen_snapshot(drive_.path("program.png")), "넣을 수 없는 글자 1개는 뺐습니다"_johab);
}

TEST_F(ItemFormRun, PasteFinishesTheSyllableBeingTypedFirst) {
  make_library(3);
  // gks is 한, still being composed when Ctrl-V comes; Hangul in a plain field is left out.
  EXPECT_EQ(fill(&record_, 0, 0,
                 "key Enter\ntype gks\npaste 韓\nkey Enter\npaste c:\\\\한\nkey Enter\ntype x\nkey Enter\nkey Enter\n"),
            0);
  EXPECT_EQ(std::string(record_.title), "한"_johab + iconv_johab("韓"));
  EXPECT_EQ(std::string(record_.workdir), "c:\\");
}

// After the title: a working directory and a program, then 완료.
const std::string REST = "key Enter\ntype c:\\\nkey Enter\ntype x\nkey Enter\nkey Enter\n";

class HanjaForm : public ItemFormRun {
 protected:
  void SetUp() override {
    ItemFormRun::SetUp();
    setenv("MIBO_HANJA_DICTIONARY", FIXTURES "/hanja_fixture.txt", 1);
    hanja_dictionary_forget();
    make_library(3);
  }
  void TearDown() override {
    unsetenv("MIBO_HANJA_DICTIONARY");
    hanja_dictionary_forget();
    ItemFormRun::TearDown();
  }
  // 한 typed in the title, the Hanja key, then what chooses; the title stored.
  std::string convert(const std::string& choice) {
    record_ = {};
    EXPECT_EQ(fill(&record_, 0, 0, "key Enter\ntype gks\nkey F9\n" + choice + REST), 0);
    return record_.title;
  }
  std::string click_row(int k) {
    HanjaRowRect r = hanja_row_rect(form_field_text_x(1), form_field_text_y(1), k);
    return "click left " + std::to_string((r.x1 + r.x2) / 2) + " " + std::to_string((r.y1 + r.y2) / 2) + "\n";
  }
};

// The candidates in the dictionary's order, the one Johab cannot hold left
// out: 韓 漢 寒 限 閑 恨 旱 汗 翰 on the first page, 邯 on the second.
TEST_F(HanjaForm, ASyllableBecomesTheHanjaChosenByNumberArrowsMouseOrPage) {
  struct Case {
    std::string choice;
    const char* hanja;
  } cases[] = {
      {"key 1\n", "韓"},
      {"key 9\n", "翰"},
      {"key Down\nkey Down\nkey Enter\n", "寒"},
      {click_row(3), "限"},
      {"key PgDn\nkey 1\n", "邯"},
      {"key PgDn\nkey PgUp\nkey 2\n", "漢"},
      {"key Down\nkey Down\nkey Down\nkey Down\nkey Down\nkey Down\nkey Down\nkey Down\nkey Down\nkey Enter\n", "邯"},
      {"key PgDn\nkey 2\nkey Esc\n", nullptr},  // no second row on page 2: nothing chosen
      {"key Esc\n", nullptr},
      {"click right 10 10\n", nullptr},
  };
  for (const Case& c : cases)
    EXPECT_EQ(convert(c.choice), c.hanja ? iconv_johab(c.hanja) : std::string("한"_johab)) << c.choice;
}

TEST_F(HanjaForm, TheBoxShowsNineRowsBesideTheFieldAndPutsTheScreenBack) {
  record_ = {};
  fill(&record_, 0, 0, "key Enter\ntype gks\nsnap before.png\nkey F9\nsnap box.png\nkey Esc\nsnap after.png\n" + REST);
  const ScreenSnapshot before = read_screen_snapshot(drive_.path("before.png"));
  const ScreenSnapshot box = read_screen_snapshot(drive_.path("box.png"));
  const ScreenSnapshot after = read_screen_snapshot(drive_.path("after.png"));
  const HanjaRowRect first = hanja_row_rect(form_field_text_x(1), form_field_text_y(1), 0);
  const HanjaRowRect last = hanja_row_rect(form_field_text_x(1), form_field_text_y(1), HANJA_PAGE_ROWS - 1);
  EXPECT_EQ(box.at(first.x2 - 2, first.y1 + 1), 1) << "the first row is marked";
  EXPECT_EQ(box.at(last.x2 - 2, last.y1 + 1), 7) << "the ninth is not";
  for (int y = first.y1 - 6; y <= last.y2 + 20; ++y)
    for (int x = first.x1 - 6; x <= first.x2 + 6; ++x) ASSERT_EQ(after.at(x, y), before.at(x, y)) << x << "," << y;
}

TEST_F(HanjaForm, WithoutADictionaryTheKeySaysSo) {
  setenv("MIBO_HANJA_DICTIONARY", "/nonexistent/hanja.txt", 1);
  hanja_dictionary_forget();
  record_ = {};
  fill(&record_, 0, 0, "key Enter\ntype gks\nkey F9\nsnap none.png\n" + REST);
  EXPECT_EQ(std::string(record_.title), "한"_johab);
  expect_message(read_screen_snapshot(drive_.path("none.png")), "한자 사전이 없습니다 (libhangul-data)"_johab);
}

TEST_F(ItemFormRun, AnIconAddedWhileTheFormIsOpenAddsAPage) {
  make_library(49);
  HitRect store = {352, 16, 431, 47};  // the editor's 진  행
  EXPECT_EQ(
      fill(&record_, 0, 0,
           click_button(5) + "click left " + middle(store) + "\n" + click_button(4) + click_button(4) + "key Esc\n"),
      -1);
  EXPECT_EQ(icon_library.count, 50);
  EXPECT_EQ(item_form_state.page, 2);
  EXPECT_TRUE(counter_shows("003/003"));
  EXPECT_EQ(cell_colour(1), 7u) << "the third page is empty";
}

TEST_F(ItemFormRun, EnterOnAnEmptyCellKeepsTheIconAndOpensTheField) {
  make_library(3);
  // Cell 2 is picked (its title edit given up with Esc); then from the
  // picker's cursor two cells on to the empty cell 4 and Enter.
  EXPECT_EQ(fill(&record_, 0, 0,
                 click_cell(2) + "key Esc\nkey Tab\nkey Tab\nkey Right\nkey Right\nkey Enter\ntype 12\nkey Enter\n"
                                 "key Esc\nkey Esc\n"),
            -1);
  EXPECT_EQ(item_form_state.work.icon, 2);
  EXPECT_STREQ(item_form_state.work.title, "12") << "Enter opened the title field";
  EXPECT_EQ(item_form_state.cursor[AREA_PICKER], 4);
}

TEST_F(ItemFormRun, TheFocusedAreaShowsItsCursorSunkenTheOthersMarked) {
  make_library(3);
  struct Case {
    const char* keys;
    int sunken;  // the area whose cursor is sunken
  } cases[] = {{"", AREA_PICKER}, {"key Tab\n", AREA_FIELDS}, {"key F10\nkey Tab\n", AREA_BUTTONS}};
  for (const Case& c : cases) {
    EXPECT_EQ(fill(&record_, 0, 0, std::string(c.keys) + "key Esc\n"), -1);
    HitRect rects[] = {picker_cell_rect(1), form_field_rect(1), form_button_rect(1)};
    for (int area = 0; area < FORM_AREAS; ++area) {
      // Sunken: dark grey top, white bottom. Marked: white all round.
      EXPECT_EQ(getpixel(rects[area].x1 + 5, rects[area].y1), area == c.sunken ? 8u : 15u) << c.keys << area;
      EXPECT_EQ(getpixel(rects[area].x1 + 5, rects[area].y2), 15u) << c.keys << area;
    }
  }
}

}  // namespace
}  // namespace icon_test
