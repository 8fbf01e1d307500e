// The line editor in both forms, driven through BIOS keystrokes on a real
// screen: the text it stores, the key it returns, where it leaves the cursor
// and what the field's cells show afterwards.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "hangul/font.h"
#include "screen/graphics.h"
#include "hangul/hangul_input.h"
#include "hangul/johab_text.h"
#include "screen/keyboard.h"
#include "hangul/line_editor.h"
#include "screen/mouse_layer.h"
#include "widgets/text_kit.h"
#include "platform/graph.h"
#include "platform/mouse.h"
#include "strokes.h"
#include "tests/support/text_screen.h"

namespace {

constexpr int FIELD_X = 100;
constexpr int FIELD_Y = 200;
constexpr int PAPER = 7;
constexpr int INK = 0;

class LineEdit : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(text_screen_start()); }
  static void TearDownTestSuite() { text_screen_stop(); }
  void SetUp() override {
    empty_type_ahead();
    mouse_event = {};
    key_event = {};
    hangul_reset();
    setfillstyle(SOLID_FILL, PAPER);
    bar(0, 0, max_x, max_y);
    text_ink = INK;
    text_paper = PAPER;
  }

  // Edits old in the Hangul form at the field after typing keys ahead.
  int edit(const std::string& old, int limit, const std::string& keys) {
    std::strcpy(buffer, old.c_str());
    type_ahead(keys);
    text_x = FIELD_X;
    text_y = FIELD_Y;
    return edit_line(buffer, limit);
  }
  int edit_plain(const std::string& old, int limit, int filter, const std::string& keys) {
    std::strcpy(buffer, old.c_str());
    type_ahead(keys);
    text_x = FIELD_X;
    text_y = FIELD_Y;
    return edit_line_plain(buffer, limit, filter);
  }

  // True when every pixel of the row of cells from x1 to x2 is paper.
  static bool blank(int x1, int x2) {
    for (int y = FIELD_Y; y < FIELD_Y + 16; ++y)
      for (int x = x1; x <= x2; ++x)
        if (getpixel(x, y) != PAPER) return false;
    return true;
  }

  char buffer[LINE_TEXT_BYTES] = {};
};

struct EditRow {
  const char* old;
  int limit;
  const char* keys;
  int result;
  const char* text;
  int cursor_x;  // where the cursor stands afterwards, from the field's start
};

// clang-format off
const EditRow edit_rows[] = {
    // Six syllables fill a title; the key that finishes the sixth is dropped, and so is what follows.
    {"",           12, "r k s k e k f k a k q k r k Enter",  13, "가나다라마바"_johab, 96},
    {"",           12, "LShift-Space a b c d e f g h i j k l m Enter", 13, "abcdefghijkl", 96},
    {"abcdefghijk", 12, "r k 1 LShift-Space a Enter",         13, "abcdefghijk", 88},  // 1 byte: nothing fits, no switch
    {"가A"_johab, 12, "BS Enter",                           13, "가"_johab, 16},
    {"가A"_johab, 12, "BS BS Enter",                        13, "", 0},
    {"",           12, "r k s Enter",                         13, "간"_johab, 16},
    {"가"_johab,  12, "r k s Esc",                           27, "가"_johab, 32},
    {"가"_johab,  12, "r k s Ctrl-B",                        27, "가"_johab, 32},
    {"가"_johab,  12, "r k s BS BS Enter",                   13, "가ㄱ"_johab, 32},  // Backspace takes back jamo only
    {"가A"_johab, 12, "Ctrl-Y r k Enter",                    13, "가"_johab, 16},
    {"가A"_johab, 12, "LShift-Space Ctrl-Y r k Enter",       13, "가"_johab, 16},  // Hangul again after Ctrl-Y
    {"가"_johab,  12, "r Tab",                               9,  "가ㄱ"_johab, 32},
    {"가"_johab,  12, "a F10",                               0x144, "가ㅁ"_johab, 32},
    {"",           12, "r k Left",                            0x14B, "가"_johab, 16},
    {"",           12, "g k s r m f Ctrl-A",                  1,  "한글"_johab, 32},
    {"",           12, "r k 1 Space RShift-Space a Enter",    13, "가1  ㅁ"_johab, 56},
    // A Hanja and a symbol (韓 ☎) are two bytes and one 16-pixel cell, as a syllable is.
    {"\xF7\xDB\xD9\xCF" "A", 12, "BS BS Enter",                13, "\xF7\xDB", 16},
    {"\xF7\xDB\xD9\xCF" "A", 12, "BS BS BS r k Enter",         13, "가"_johab, 16},
    {"\xF7\xDB\xD9\xCF" "A", 12, "Ctrl-Y Enter",               13, "", 0},
    {"\xF7\xDB\xD9\xCF\xF7\xDB\xD9\xCF\xF7\xDB", 12, "r k Enter", 13, "\xF7\xDB\xD9\xCF\xF7\xDB\xD9\xCF\xF7\xDB\x88\x61", 96},
};
// clang-format on

TEST_F(LineEdit, HangulFormRows) {
  for (const EditRow& row : edit_rows) {
    SetUp();
    EXPECT_EQ(edit(row.old, row.limit, row.keys), row.result) << row.keys;
    EXPECT_STREQ(buffer, row.text) << row.keys;
    EXPECT_EQ(text_x, FIELD_X + row.cursor_x) << row.keys;
    EXPECT_EQ(key_event.code, row.result == 27 && std::strstr(row.keys, "Ctrl-B") ? 2 : row.result) << row.keys;
    EXPECT_EQ(hangul_state.queue_read, hangul_state.queue_write) << row.keys;
  }
}

TEST_F(LineEdit, BackspaceTakesTheLastCharacterByItsWidth) {
  edit("가A"_johab, 12, "BS Enter");
  EXPECT_TRUE(blank(FIELD_X + 16, FIELD_X + 23));  // A's 8 pixels are gone
  EXPECT_FALSE(blank(FIELD_X, FIELD_X + 15));      // 가 stays
  edit("가A"_johab, 12, "BS BS Enter");
  EXPECT_TRUE(blank(FIELD_X, FIELD_X + 23));
}

TEST_F(LineEdit, CtrlYBlanksEveryCellAndReturnsToTheStart) {
  EXPECT_EQ(edit("가A"_johab, 12, "Ctrl-Y Enter"), 13);
  EXPECT_STREQ(buffer, "");
  EXPECT_EQ(text_x, FIELD_X);
  EXPECT_TRUE(blank(FIELD_X - 8, FIELD_X + 31));
}

TEST_F(LineEdit, EnterDrawsTheSyllableItFinished) {
  edit("", 12, "r k s Enter");
  EXPECT_FALSE(blank(FIELD_X, FIELD_X + 15));
  EXPECT_EQ(hangul_state.state, HANGUL_IDLE);
}

TEST_F(LineEdit, MousePressCancelsAndLeavesTheOldText) {
  ASSERT_EQ(mouse_init(), 0);
  mouse_present = 1;
  mouse_install_handler(MOUSE_BUTTON_EVENTS);
  mouse_driver_button(0, true, 50, 60);
  EXPECT_EQ(edit("가"_johab, 12, "r k"), 27);
  EXPECT_STREQ(buffer, "가"_johab);
  EXPECT_EQ(key_event.code, 27);
  EXPECT_EQ(mouse_event.condition, MOUSE_LEFT_PRESSED);  // the click is left for the caller
  EXPECT_EQ(edit_plain("abc", 19, FILTER_ANY, ""), 27);
  EXPECT_STREQ(buffer, "abc");
  mouse_driver_button(0, false, 50, 60);
  mouse_restore_handler();
  mouse_present = 0;
}

TEST_F(LineEdit, CaretInvertsItsCellAndASecondDrawRemovesIt) {
  set_write_mode(COPY_PUT);
  setcolor(3);
  draw_caret(FIELD_X, FIELD_Y, 1);  // wide: columns 1 to 15 of the Hangul cell
  EXPECT_TRUE(blank(FIELD_X, FIELD_X));
  for (int x = FIELD_X + 1; x <= FIELD_X + 15; ++x)
    for (int y = FIELD_Y; y < FIELD_Y + 16; ++y) ASSERT_EQ(getpixel(x, y), 0u) << x << "," << y;
  draw_caret(FIELD_X, FIELD_Y, 1);
  EXPECT_TRUE(blank(FIELD_X - 8, FIELD_X + 23));

  draw_caret(FIELD_X, FIELD_Y, 0);  // narrow: a two-pixel bar, corners included
  for (int x = FIELD_X; x <= FIELD_X + 1; ++x)
    for (int y = FIELD_Y; y < FIELD_Y + 16; ++y) ASSERT_EQ(getpixel(x, y), 0u) << x << "," << y;
  EXPECT_TRUE(blank(FIELD_X + 2, FIELD_X + 10));
  draw_caret(FIELD_X, FIELD_Y, 0);
  EXPECT_TRUE(blank(FIELD_X - 8, FIELD_X + 23));

  EXPECT_EQ(write_mode_shadow, COPY_PUT);  // what the caller had is put back
  EXPECT_EQ(getcolor(), 3);
}

struct PlainRow {
  const char* old;
  int limit;
  int filter;
  const char* keys;
  int result;
  const char* text;
};

// clang-format off
const PlainRow plain_rows[] = {
    {"",         19, FILTER_NUMBER, "1 a - , Space 2 x 9 Enter", 13, "1-,29"},
    {"",         19, FILTER_MASKED, "a b c Enter",                13, "abc"},
    {"",         19, FILTER_ANY,    "r k A Space ! Enter",        13, "rkA !"},  // no Hangul here
    {"",         19, 5,             "a b Enter",                  13, "ab"},     // other filters act as 0
    {"abc",      19, FILTER_ANY,    "d Esc",                      27, "abc"},
    {"abc",      19, FILTER_ANY,    "d Tab",                      9,  "abcd"},
    {"abc",      19, FILTER_ANY,    "LShift-Space BS BS Ctrl-A",  1,  "ab"},  // no switch: a space
    {"abc",      19, FILTER_ANY,    "Ctrl-Y x F10",               0x144, "x"},
    {"abc",      4,  FILTER_ANY,    "d e f Enter",                13, "abcd"},
    {"abcdefgh", 4,  FILTER_ANY,    "x BS y Enter",               13, "abcdefg"},  // an old text over the limit is kept
};
// clang-format on

TEST_F(LineEdit, PlainFormRows) {
  for (const PlainRow& row : plain_rows) {
    SetUp();
    EXPECT_EQ(edit_plain(row.old, row.limit, row.filter, row.keys), row.result) << row.keys;
    EXPECT_STREQ(buffer, row.text) << row.keys;
    if (row.result != 27) {
      EXPECT_EQ(text_x, FIELD_X + 8 * static_cast<int>(std::strlen(row.text))) << row.keys;
    }
  }
}

TEST_F(LineEdit, MaskedFieldShowsAsterisks) {
  edit_plain("", 19, FILTER_MASKED, "a b c Enter");
  draw_text(FIELD_X, FIELD_Y + 32, "***");
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 24; ++x)
      ASSERT_EQ(getpixel(FIELD_X + x, FIELD_Y + y), getpixel(FIELD_X + x, FIELD_Y + 32 + y)) << x << "," << y;
}

// Whatever is typed, the stored text stays within its limit, its Hangul
// characters stay whole, and no byte beyond limit + 1 of the caller's buffer
// is written.
TEST_F(LineEdit, RandomTypingNeverExceedsTheLimit) {
  static const char* pool[] = {"r",
                               "k",
                               "s",
                               "f",
                               "h",
                               "l",
                               "m",
                               "t",
                               "E",
                               "O",
                               "Q",
                               "A",
                               "1",
                               "-",
                               ",",
                               "Space",
                               "BS",
                               "BS",
                               "LShift-Space",
                               "RShift-Space",
                               "Ctrl-Y",
                               "Caps-q",
                               "Esc",
                               "Tab"};
  std::mt19937 random(20240601);
  // A title, a title with an odd limit (one byte is left over), a number.
  const int limits[3] = {12, 11, 19};
  std::string texts[3];
  for (int round = 0; round < 600; ++round) {
    SetUp();
    const int field = round % 3;
    const bool plain = field == 2;
    const int limit = limits[field];
    std::string& old = texts[field];
    std::string keys;
    for (int i = 0; i < 15; ++i) keys += std::string(pool[random() % std::size(pool)]) + " ";
    std::memset(buffer, 0x5A, sizeof buffer);
    std::memcpy(buffer, old.c_str(), old.size() + 1);
    type_ahead(keys + "Enter");
    text_x = FIELD_X;
    text_y = FIELD_Y;
    plain ? edit_line_plain(buffer, limit, round % 2 ? FILTER_NUMBER : FILTER_ANY) : edit_line(buffer, limit);
    const size_t length = std::strlen(buffer);
    ASSERT_LE(length, static_cast<size_t>(limit)) << keys;
    for (int i = limit + 1; i < LINE_TEXT_BYTES; ++i) {
      ASSERT_EQ(buffer[i], 0x5A) << keys;
    }
    for (size_t i = 0; i < length; ++i) {
      if (static_cast<uint8_t>(buffer[i]) >= 0x80) {
        ASSERT_LT(++i, length) << "half a syllable: " << keys;
      }
    }
    old = buffer;
    empty_type_ahead();
  }
}

}  // namespace
