// The Hangul automaton driven through BIOS keystrokes: rows of keys typed ->
// the finished text, the syllable still being assembled, and what the cell
// at the cursor showed on the way.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hangul/hangul_input.h"
#include "hangul/johab_text.h"
#include "screen/mouse_layer.h"
#include "widgets/text_kit.h"
#include "strokes.h"
#include "typed_rows.h"

namespace {

class HangulInput : public ::testing::Test {
 protected:
  void SetUp() override {
    empty_type_ahead();
    text_kit_reset();
    hangul_set_mode(0);
  }
};

struct Row {
  const char* keys;
  const char* text;
  const char* assembled;
};

// clang-format off
const Row rows[] = {
    {"r k s",                 "",            "간"_johab},
    {"r k s k",               "가"_johab,    "나"_johab},
    {"r k f r k",             "갈"_johab,    "가"_johab},
    {"r k f r t",             "갉"_johab,    "ㅅ"_johab},   // ㅅ does not join ㄺ
    {"d h k d",               "",            "왕"_johab},
    {"d h k s BS BS s",       "",            "온"_johab},   // not 완
    {"r k r t BS t",          "",            "갃"_johab},   // not 값
    {"r k q t",               "",            "값"_johab},
    {"r k q t k",             "갑"_johab,    "사"_johab},   // the cluster gives up its ㅅ
    {"d k s w k",             "안"_johab,    "자"_johab},
    {"r k R k",               "가"_johab,    "까"_johab},   // ㄲ final moves on whole
    {"d h k f r k",           "왈"_johab,    "가"_johab},
    {"h k l",                 "ㅘㅣ"_johab, ""},            // two syllables at once
    {"k",                     "ㅏ"_johab,    ""},
    {"h j",                   "ㅗㅓ"_johab, ""},            // ㅗ and ㅓ do not combine
    {"m l",                   "ㅢ"_johab,    ""},
    {"r h j",                 "고ㅓ"_johab, ""},
    {"d m l",                 "",            "의"_johab},
    {"r k E",                 "가"_johab,    "ㄸ"_johab},   // ㄸ is never a final
    {"r k 1",                 "가1"_johab,   ""},
    {"r k s BS BS BS BS",     "\b",          ""},           // the last Backspace reaches the editor
    {"g k s LShift-Space r",  "한r"_johab,   ""},           // English from then on
    {"r k RShift-Space",      "가 "_johab,   ""},
    {"RShift-Space",          " ",           ""},
    {"A",                     "",            "ㅁ"_johab},   // Shift+a is plain ㅁ
    {"R k",                   "",            "까"_johab},   // Shift gives ㄲ
    {"O",                     "ㅒ"_johab,    ""},
    {"Caps-q",                "",            "ㅂ"_johab},
    {"Caps-Q",                "",            "ㅃ"_johab},
    {"Caps-a",                "",            "ㅁ"_johab},
    // Whole words: every final cluster, every vowel pair, every doubled consonant.
    // (rows of at most 15 keys: the type-ahead buffer holds 16 with the F12)
    {"e k f r t k f a s j f q",   "닭삶"_johab,   "넓"_johab},
    {"r h f t g k f x d m f v",   "곬핥"_johab,   "읊"_johab},
    {"t l f g a h r t d k s w",   "싫몫"_johab,   "앉"_johab},
    {"d k s g d j q t",           "않"_johab,     "없"_johab},
    {"r h k r h o r h l d n j",   "과괘괴"_johab, "워"_johab},
    {"d n p d n l d m l",         "웨위"_johab,   "의"_johab},
    {"R k E k Q k T k W k",       "까따빠싸"_johab, "짜"_johab},
};
// clang-format on

TEST_F(HangulInput, RowsOfKeysGiveTheirSyllables) {
  for (const Row& row : rows) {
    SetUp();
    Typed typed = type_row(row.keys);
    EXPECT_EQ(typed.text, row.text) << row.keys;
    EXPECT_EQ(typed.assembled, row.assembled) << row.keys;
  }
}

TEST_F(HangulInput, CellShowsEachStepOfTheSyllable) {
  Typed typed = type_row("r k s k");
  EXPECT_EQ(typed.shown, (std::vector<std::string>{"ㄱ"_johab, "가"_johab, "간"_johab, "나"_johab}));

  SetUp();
  typed = type_row("d h k s BS BS s");
  EXPECT_EQ(typed.shown, (std::vector<std::string>{"ㅇ"_johab, "오"_johab, "와"_johab, "완"_johab, "와"_johab,
                                                   "오"_johab, "온"_johab}));
}

TEST_F(HangulInput, BackspaceDownToNothingLeavesTheBlankSyllable) {
  type_ahead("r k BS BS");
  std::vector<uint16_t> values;
  for (int i = 0; i < 8; ++i) values.push_back(hangul_key(20));
  // ㄱ, 가, then ㄱ again and the blank syllable.
  EXPECT_EQ(values, (std::vector<uint16_t>{0xF088, 0xF041, 0xF088, 0xF061, 0xF088, 0xF041, 0xF084, 0xF041}));
  EXPECT_EQ(hangul_state.state, HANGUL_IDLE);
  EXPECT_EQ(hangul_state.depth, 0);
}

TEST_F(HangulInput, ModeSwitchFinishesTheSyllableAndTypesEnglish) {
  type_row("g k s LShift-Space");
  EXPECT_EQ(hangul_state.state, HANGUL_ENGLISH);
  EXPECT_EQ(type_row("r LShift-Space r").text, "r");
  EXPECT_EQ(type_row("k").text, "ㅏ"_johab);  // back in Hangul after the second switch
}

TEST_F(HangulInput, OneByteOfRoomTakesNoJamoAndNoSwitch) {
  Typed typed = type_row("LShift-Space r k 1", 1);
  EXPECT_EQ(typed.text, "");
  EXPECT_EQ(typed.assembled, "");
  EXPECT_EQ(hangul_state.state, HANGUL_IDLE);

  // Keys that type nothing still reach the editor.
  SetUp();
  EXPECT_EQ(type_row("r BS Tab", 1).text, "\b\t");
}

TEST_F(HangulInput, NoRoomTakesNoEnglishLetter) {
  hangul_set_mode(1);
  EXPECT_EQ(type_row("a b Enter", 0).text, "\r");
}

TEST_F(HangulInput, MousePressStandsInForEsc) {
  mouse_event.condition = MOUSE_LEFT_PRESSED;
  bios_key_push(0x1372, 0);  // r waits, but the held button comes first
  EXPECT_EQ(read_key_caret(&key_event, 1), 27);
  EXPECT_EQ(key_event.code, 27);
  EXPECT_EQ(read_key_caret(&key_event, 1), 27);  // every call while the button is held
  mouse_event.condition = MOUSE_LEFT_RELEASED;
  EXPECT_EQ(read_key_caret(&key_event, 1), 0x1372);
  EXPECT_EQ(key_event.code, 'r');
  EXPECT_EQ(key_event.fresh, 1);
}

TEST_F(HangulInput, ExtendedKeysReadAsScanCode) {
  type_ahead("F10");
  EXPECT_EQ(read_key_caret(&key_event, 0), 0x4400);
  EXPECT_EQ(key_event.code, 0x144);
}

}  // namespace
