// The three-set keyboards through BIOS keystrokes read by their place: rows
// of keys from each layout's chart -> finished text and the syllable being
// composed; then seeded key sequences through the line editor, compared as
// Johab bytes with libhangul's own keyboard driven in the test.
#include <gtest/gtest.h>
#include <hangul.h>
#include <iconv.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "hangul/font.h"
#include "screen/graphics.h"
#include "hangul/hangul_input.h"
#include "hangul/johab.h"
#include "hangul/johab_text.h"
#include "hangul/line_editor.h"
#include "screen/mouse_layer.h"
#include "widgets/text_kit.h"
#include "hangul/three_set_input.h"
#include "platform/graph.h"
#include "tests/support/libhangul_oracle.h"
#include "tests/support/text_screen.h"
#include "typed_rows.h"

namespace {

using namespace libhangul_oracle;

struct Row {
  const char* keys;
  std::string text;
  std::string assembled;
};

class ThreeSet : public ::testing::Test {
 protected:
  void TearDown() override {
    unsetenv("MIBO_HANGUL_LAYOUT");
    hangul_reset();
  }
  void check(const char* layout, const std::vector<Row>& rows) {
    setenv("MIBO_HANGUL_LAYOUT", layout, 1);
    for (const Row& row : rows) {
      empty_type_ahead();
      text_kit_reset();
      hangul_set_mode(0);
      Typed typed = type_row(row.keys);
      EXPECT_EQ(typed.text, row.text) << layout << ": " << row.keys;
      EXPECT_EQ(typed.assembled, row.assembled) << layout << ": " << row.keys;
    }
  }
};

// The keys both charts share: initials on the right hand, vowels in the
// middle, finals on the left; 390 and final differ in their shifted keys.
TEST_F(ThreeSet, Layout390) {
  check("3-390", {
                     {"k f a", "", "강"_johab},
                     {"m f s k b x", "한"_johab, "국"_johab},
                     {"k f a j", "강"_johab, "ㅇ"_johab},
                     {"k v f", "", "과"_johab},     // ㅗ + ㅏ
                     {"k f x q", "", "갃"_johab},   // final ㄱ + ㅅ
                     {"k f F", "", "갂"_johab},     // Shift-F: final ㄲ
                     {"k f a BS", "", "가"_johab},  // one jamo back
                     {"m f s J", "한4"_johab, ""},  // Shift-J: the digit 4
                     {"k f , \\ t", "가,\\"_johab, "ㅓ"_johab},
                     {"k f Space j", "가 "_johab, "ㅇ"_johab},
                     {"f s", "", code(1, 3, 5)},         // no initial: ㅏ with the final ㄴ
                     {"k s", "", code(2, 2, 5)},         // no vowel: ㄱ with the final ㄴ
                     {"Caps-k Caps-f", "", "가"_johab},  // Caps Lock changes no key
                     {"k f LShift-Space k", "가k"_johab, ""},
                 });
}

TEST_F(ThreeSet, LayoutFinal) {
  check("3-final", {
                       {"m f s k b x", "한"_johab, "국"_johab},
                       {"k f A", "", "갇"_johab},                       // Shift-A: final ㄷ
                       {"m f s ~", "한"_johab + iconv_johab("※"), ""},  // a symbol key
                       {"k f \"", "가"_johab + iconv_johab("·"), ""},
                       {"k f H", "가0"_johab, ""},
                       {"k f BS BS", "", ""},
                   });
}

TEST_F(ThreeSet, LayoutNoShift) {
  check("3-noshift", {
                         {"m f s k b x", "한"_johab, "국"_johab},
                         {"k f -", "", "갖"_johab},  // the final ㅈ without Shift
                         {"k f =", "", "갗"_johab},
                         {"k f [", "", "같"_johab},
                         {"k f ]", "", "갚"_johab},
                         {"k f 1", "", "갛"_johab},
                         {"k f 9", "가"_johab, "ㅋ"_johab},
                     });
}

// Backspace that takes the last jamo away leaves the blank syllable in the cell.
TEST_F(ThreeSet, BackspaceToNothingShowsTheBlankCell) {
  setenv("MIBO_HANGUL_LAYOUT", "3-390", 1);
  empty_type_ahead();
  text_kit_reset();
  hangul_set_mode(0);
  Typed typed = type_row("k f BS BS BS");
  ASSERT_FALSE(typed.shown.empty());
  EXPECT_EQ(typed.shown.back(), "\x84\x41");
  EXPECT_EQ(typed.text, "\x08");  // the third one passes through to the editor
}

// ---- the line editor against libhangul's keyboard ----

class ThreeSetEditor : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(text_screen_start()); }
  static void TearDownTestSuite() {
    text_screen_stop();
    unsetenv("MIBO_HANGUL_LAYOUT");
  }
};

// Thousands of seeded sequences of every printable key, Space and Backspace,
// each ended with Enter: the stored text is libhangul's, byte for byte.
TEST_F(ThreeSetEditor, SeededSequencesGiveLibhangulsText) {
  const char* keys = "`1234567890-=qwertyuiop[]\\asdfghjkl;'zxcvbnm,./~!@#$%^&*()_+QWERTYUIOP{}|ASDFGHJKL:\"ZXCVBNM<>?";
  const struct {
    const char* layout;
    const char* keyboard;
  } layouts[] = {{"3-390", "39"}, {"3-final", "3f"}, {"3-noshift", "3s"}};
  std::mt19937 random(29);
  for (const auto& layout : layouts) {
    setenv("MIBO_HANGUL_LAYOUT", layout.layout, 1);
    HangulInputContext* oracle = hangul_ic_new(layout.keyboard);
    for (int n = 0; n < 1000; ++n) {
      std::string row, expected;
      hangul_ic_reset(oracle);
      const int length = 1 + int(random() % 14);
      for (int k = 0; k < length; ++k) {
        const unsigned pick = random() % 100;
        const std::string key = pick < 8    ? "BS"
                                : pick < 12 ? "Space"
                                            : std::string(1, keys[random() % std::strlen(keys)]);
        row += " " + key;
        type_key(oracle, key, &expected);
      }
      append_ucs_as_johab(hangul_ic_flush(oracle), &expected);
      empty_type_ahead();
      type_ahead(row + " Enter");
      char text[80] = {};
      text_x = 0;
      text_y = 100;
      ASSERT_EQ(edit_line(text, 78), 13) << row;
      ASSERT_EQ(std::string(text), expected) << layout.layout << ":" << row;
    }
    hangul_ic_delete(oracle);
  }
}

}  // namespace
