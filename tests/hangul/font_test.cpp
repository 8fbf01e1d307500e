// Text drawing: syllables composed from the stated component sets, codes with
// fill components, the replacement box, symbols and Hanja against Unifont,
// the cursor through draw_text and its wraps, control bytes,
// a lead byte at the end, unaligned glyphs, the background between strokes,
// char_to_string, cursor_back and the font set-up without memory.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "hangul/font.h"
#include "hangul/font_tables.h"
#include "screen/graphics.h"
#include "hangul/johab_text.h"
#include "screen/mouse_layer.h"
#include "widgets/text_kit.h"
#include "platform/farheap.h"
#include "platform/graph.h"
#include "platform/mouse.h"
#include "platform/vga.h"
#include "tests/support/screen_picture.h"
#include "tests/support/text_screen.h"
#include "tests/support/unifont_cell.h"

namespace {

using Bitmap16 = std::array<uint8_t, 32>;

// Glyph offsets written out from the table layout, apart from the code's own.
int initial_glyph(int set, int index) { return (set * 20 + index) * 32; }
// The tables lie end to end: 8 initial sets of 20 glyphs at 32 bytes fill 5120 bytes, then 4
// medial sets of 22 fill 2816. For example, medial_glyph(1, 14) is 5120 + 36 * 32 = 6272.
int medial_glyph(int set, int index) { return 5120 + (set * 22 + index) * 32; }
// Finals follow both other tables, so a change in the number of initial or medial sets shifts this
// base too. final_glyph(3, 3) is 7936 + 87 * 32 = 10720.
int final_glyph(int set, int index) { return 5120 + 2816 + (set * 28 + index) * 32; }

// Components share one 16 x 16 cell, so a syllable is the OR of their glyphs. An absent component
// is simply not listed.
Bitmap16 or_of(std::initializer_list<int> offsets) {
  Bitmap16 b{};
  for (int off : offsets)
    for (int k = 0; k < 32; ++k) b[k] = uint8_t(b[k] | hangul_font[off + k]);
  return b;
}

// The 16 x 16 pixels at (x, y) that have colour ink, as a bitmap.
Bitmap16 read_cell(int x, int y, int ink) {
  // Packs pixels as the font tables do, two bytes a row with the leftmost pixel in the high bit,
  // so results compare directly with or_of. Row 3, column 9 becomes mask 0x40 in byte 7. Pixels of
  // any other colour count as unset.
  Bitmap16 b{};
  for (int row = 0; row < 16; ++row)
    for (int col = 0; col < 16; ++col)
      if (vga_pixel(x + col, y + row) == ink) b[2 * row + col / 8] |= uint8_t(0x80 >> (col % 8));
  return b;
}

// The replacement box: the outline of a square one pixel inside the cell.
Bitmap16 replacement_box() {
  Bitmap16 b{};
  for (int row = 1; row <= 14; ++row) {
    // 0x7FFE sets columns 1 to 14 for the top and bottom edges; 0x4002 sets only columns 1 and 14
    // for the sides. Rows 0 and 15 stay zero.
    const uint16_t bits = row == 1 || row == 14 ? 0x7FFE : 0x4002;
    b[2 * row] = uint8_t(bits >> 8);
    b[2 * row + 1] = uint8_t(bits & 0xFF);
  }
  return b;
}

// Takes the first two bytes, lead byte high: "\x84\x41" gives 0x8441. The casts matter where char
// is signed, since a lead byte above 0x7F would otherwise be sign-extended and spoil the code.
uint16_t code_of(const char* johab) {
  return uint16_t(static_cast<uint8_t>(johab[0]) << 8 | static_cast<uint8_t>(johab[1]));
}

class TextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(text_screen_start_vga());
    // Set anew for each test because the ink is a global and one test changes it to 14; most
    // read_cell calls here look for 15.
    text_ink = 15;
    text_paper = 0;
  }
  void TearDown() override { font_release(); }
};

TEST_F(TextTest, SyllablesTakeTheStatedComponentSets) {
  struct Case {
    const char* text;
    Bitmap16 expected;
  };
  // Within a set, index 0 is the blank and real components count from 1, so ㄱ is initial 1 and ㅜ
  // is medial 14. The set varies with the neighbours: ㄱ comes from set 0 in 가, set 5 in 각, which
  // has a final, and set 2 in 구, whose vowel sits below.
  const Case cases[] = {
      {"가"_johab, or_of({initial_glyph(0, 1), medial_glyph(0, 1)})},
      {"각"_johab, or_of({initial_glyph(5, 1), medial_glyph(2, 1), final_glyph(0, 1)})},
      {"구"_johab, or_of({initial_glyph(2, 1), medial_glyph(0, 14)})},
      {"누"_johab, or_of({initial_glyph(2, 3), medial_glyph(1, 14)})},
      {"왕"_johab, or_of({initial_glyph(7, 12), medial_glyph(3, 10), final_glyph(0, 21)})},
      {"\x84\x41", Bitmap16{}},  // the blank code: all three fills
  };
  for (const Case& c : cases) {
    cleardevice();
    draw_hangul(40, 40, code_of(c.text));
    EXPECT_EQ(read_cell(40, 40, 15), c.expected) << std::hex << code_of(c.text);
    EXPECT_EQ(text_x, 0);  // draw_hangul leaves the cursor
  }
}

TEST_F(TextTest, FillComponentsDrawOnlyWhatIsPresentAndNoCharacterIsABox) {
  struct Case {
    uint16_t code;
    Bitmap16 expected;
    const char* what;
  };
  const Bitmap16 box = replacement_box();
  // A code is the top bit, then five bits each for initial, medial and final. 0x8841 splits into
  // 2, 2, 1: initial code 2 is ㄱ (index 1), while medial 2 and final 1 are fills, so only the
  // consonant appears. Fill is not the same as invalid: 0x8061 has initial code 0, which is no
  // component, and the whole cell becomes the box.
  const Case cases[] = {
      {0x8841, or_of({initial_glyph(0, 1)}), "lone consonant"},
      {0x8461, or_of({medial_glyph(1, 1)}), "lone vowel"},
      {0x8444, or_of({final_glyph(3, 3)}), "lone final"},
      {0x8842, or_of({initial_glyph(6, 1), final_glyph(3, 1)}), "consonant and final, no vowel"},
      {0x8465, or_of({medial_glyph(3, 1), final_glyph(0, 4)}), "vowel and final, no initial"},
      {0x8061, box, "initial code 0"},
      {0x8901, box, "medial code 8, a gap in the map"},
      {0x8872, box, "final code 18, not a final"},
      {0xD441, box, "initial code 21"},
      {0xD831, box, "the user-defined area"},
      {0xD930, box, "a trail byte outside the symbol area's"},
      {0xDAA1, box, "KS X 1001's jamo row, which Johab holds as Hangul"},
      {0xFA31, box, "past the Hanja area"},
      {0xFFFF, box, "all codes 31"},
  };
  for (const Case& c : cases) {
    cleardevice();
    draw_hangul(24, 24, c.code);
    EXPECT_EQ(read_cell(24, 24, 15), c.expected) << c.what;
    // Guards the table itself: with a blank expected bitmap, a code that draws nothing would pass
    // the comparison above.
    EXPECT_NE(c.expected, Bitmap16{}) << c.what << " shows something";
  }
}

// A title of a symbol Unifont draws 8 wide, a Hanja, a symbol it draws 16
// wide, and Hangul: each symbol and Hanja is Unifont's glyph pixel for pixel
// (the narrow one in the middle of its 16-pixel cell), each cell 16 pixels.
TEST_F(TextTest, SymbolsAndHanjaAreUnifontsGlyphs) {
  const std::string title = std::string("\xD9\xCF\xF7\xDB\xDC\xE7") + "가"_johab;  // ☎ 韓 ① (iconv's bytes), 가
  // The result is the number of bytes taken, two for each of the four characters, while the cursor
  // moves by pixels, from 8 to 72.
  EXPECT_EQ(draw_text(8, 50, title.c_str()), 8);
  EXPECT_EQ(text_x, 8 + 4 * 16);
  EXPECT_EQ(read_cell(8, 50, 15), unifont_cell(0x260E));
  EXPECT_EQ(read_cell(24, 50, 15), unifont_cell(0x97D3));
  EXPECT_EQ(read_cell(40, 50, 15), unifont_cell(0x2460));
  EXPECT_EQ(read_cell(56, 50, 15), or_of({initial_glyph(0, 1), medial_glyph(0, 1)}));
}

TEST_F(TextTest, DrawTextMovesTheCursorAndWrapsAtTheEdges) {
  struct Case {
    int16_t x, y;
    const char* text;
    int length;
    int16_t end_x, end_y;
    const char* what;
  };
  const Case cases[] = {
      {100, 100, "", 0, 100, 100, "empty"},
      {8, 100, "A가"_johab, 3, 32, 100, "A and 가"},
      {624, 50, "AB", 2, 0, 66, "the last ASCII cell is at 632"},
      {608, 50, "가나"_johab, 4, 0, 66, "the last Hangul cell is at 624"},
      {632, 464, "AB", 2, 8, 0, "the last line wraps to the top"},
      {10, 10, "A\tB\rC", 5, 50, 10, "control bytes advance 8"},
      {10, 10, "A\x88", 2, 34, 10, "a lead byte at the end"},
  };
  for (const Case& c : cases) {
    cleardevice();
    EXPECT_EQ(draw_text(c.x, c.y, c.text), c.length) << c.what;
    EXPECT_EQ(text_x, c.end_x) << c.what;
    EXPECT_EQ(text_y, c.end_y) << c.what;
  }
}

TEST_F(TextTest, WrappedCharactersLandOnTheNextLine) {
  draw_text(624, 50, "ABC");
  // The cells are saved from the wrapped string first, then compared with the same characters
  // drawn directly at the expected places.
  Bitmap16 c = read_cell(0, 66, 15);
  Bitmap16 b = read_cell(632, 50, 15);
  cleardevice();
  draw_text(0, 66, "C");
  EXPECT_EQ(read_cell(0, 66, 15), c);
  draw_text(632, 50, "B");
  EXPECT_EQ(read_cell(632, 50, 15), b);

  cleardevice();
  draw_text(608, 50, "가나다"_johab);
  Bitmap16 na = read_cell(624, 50, 15), da = read_cell(0, 66, 15);
  cleardevice();
  draw_hangul(624, 50, code_of("나"_johab));
  draw_hangul(0, 66, code_of("다"_johab));
  EXPECT_EQ(read_cell(624, 50, 15), na);
  EXPECT_EQ(read_cell(0, 66, 15), da);
  // Two blank cells would also be equal, so this makes sure that 다 was really drawn.
  EXPECT_NE(da, Bitmap16{});
}

TEST_F(TextTest, EmptyStringDrawsNothingAndControlBytesDrawAsSpaces) {
  std::vector<uint8_t> blank = picture();
  draw_text(100, 100, "");
  EXPECT_EQ(picture(), blank);

  // The literal is split because a hex escape takes every hex digit after it: "\x01C" would be the
  // single byte 0x1C, not 0x01 followed by C.
  draw_text(10, 10,
            "A\tB\x01"
            "C");
  std::vector<uint8_t> with_controls = picture();
  cleardevice();
  draw_text(10, 10, "A B C");
  EXPECT_EQ(picture(), with_controls);
}

TEST_F(TextTest, LeadByteAtTheEndDrawsWithALowByteOfZero) {
  // A advances 8, so the lone lead byte is drawn at x 18. It must match code 0x8800 drawn there
  // directly.
  draw_text(10, 10, "A\x88");
  Bitmap16 drawn = read_cell(18, 10, 15);
  cleardevice();
  draw_hangul(18, 10, 0x8800);
  EXPECT_EQ(read_cell(18, 10, 15), drawn);
  EXPECT_EQ(drawn, replacement_box());  // medial and final code 0: no character
}

TEST_F(TextTest, UnalignedGlyphsAreTheAlignedOnesShifted) {
  const char* text = "A가y힣"_johab;
  draw_text(16, 40, text);
  std::vector<uint8_t> aligned = picture();
  // x 16 is on a byte boundary of the screen, so shifts 1 to 7 cover every other bit position a
  // glyph can start at.
  for (int shift = 1; shift < 8; ++shift) {
    cleardevice();
    draw_text(int16_t(16 + shift), 40, text);
    std::vector<uint8_t> shifted = picture();
    bool same = true;
    for (int y = 0; y < 480 && same; ++y)
      for (int x = 0; x < 640; ++x) {
        // With shift 3, pixel 19 must equal aligned pixel 16. The columns left of the shift have
        // no source pixel and must be background. One mismatch ends the scan for that shift, so
        // each shift reports at most one failure.
        uint8_t expected = x - shift >= 0 ? aligned[y * 640 + x - shift] : 0;
        if (shifted[y * 640 + x] != expected) {
          same = false;
          ADD_FAILURE() << "shift " << shift << " differs at " << x << "," << y;
          break;
        }
      }
  }
}

TEST_F(TextTest, TextOverAColouredBackgroundKeepsItBetweenTheStrokes) {
  // 40 is byte-aligned and 43 is not, so both ways a glyph can lie across screen bytes are tried
  // over the coloured bar.
  for (int16_t x : {40, 43}) {
    cleardevice();
    setfillstyle(SOLID_FILL, 4);
    bar(30, 30, 200, 60);
    text_ink = 14;
    draw_text(x, 36, "Hi 한글"_johab);
    int ink = 0, background = 0;
    for (int y = 30; y <= 60; ++y)
      for (int px = 30; px <= 200; ++px) {
        uint8_t c = vga_pixel(px, y);
        EXPECT_TRUE(c == 4 || c == 14) << px << "," << y;
        ink += c == 14;
        background += c == 4;
      }
    EXPECT_GT(ink, 100);
    EXPECT_GT(background, 4000);
    EXPECT_EQ(vga_pixel(29, 36), 0);  // nothing outside the cells
  }
  // The Graphics Controller is back as the drawing library expects it.
  putpixel(300, 300, 9);
  EXPECT_EQ(vga_pixel(300, 300), 9);
  // The fill style set before the text is still in force, so this bar must come out in colour 4,
  // not in the text's 14.
  bar(310, 310, 320, 320);
  EXPECT_EQ(vga_pixel(315, 315), 4);
}

TEST(CharToString, OneCharacterInAThreeByteBuffer) {
  struct Case {
    uint16_t code;
    const char* expected;
  };
  // Control codes and the space all give a space. 0x141 gives "A" because its high byte 0x01 is no
  // lead byte, so only the low byte counts. Since 0x8861 fills both character bytes, a one-byte
  // result after it must clear the second.
  const Case cases[] = {
      {0x41, "A"}, {0x0D, " "}, {0x1F, " "}, {0x20, " "}, {0x8861, "\x88\x61"}, {0x141, "A"}, {0x7E, "~"},
  };
  const char* buffer = char_to_string(0x8861);
  for (const Case& c : cases) {
    const char* s = char_to_string(c.code);
    EXPECT_EQ(s, buffer) << "one buffer, overwritten";
    EXPECT_STREQ(s, c.expected) << std::hex << c.code;
    EXPECT_EQ(s[2], 0);
  }
}

TEST(CursorBack, StepsBackAndWrapsAsTheSystemAlwaysDid) {
  setenv("MIBO_ADAPTER", "vga", 1);
  ASSERT_EQ(graphics_start(0), 0);
  struct Case {
    int wide;
    int16_t x, y, end_x, end_y;
  };
  // A narrow step is 8 pixels and a wide one 16. When x is smaller than the step, the cursor goes
  // up a line to 639 less the step, whatever x was: narrow steps from 7 and from 0 both end at
  // 631, and y 50 becomes 34.
  const Case cases[] = {
      {0, 16, 50, 8, 50},  {0, 8, 50, 0, 50},  {0, 7, 50, 631, 34},  {0, 0, 10, 631, 463},
      {1, 32, 50, 16, 50}, {1, 16, 50, 0, 50}, {1, 15, 50, 623, 34}, {1, 0, 0, 623, 471},
  };
  for (const Case& c : cases) {
    text_x = c.x;
    text_y = c.y;
    cursor_back(c.wide);
    EXPECT_EQ(text_x, c.end_x) << c.wide << " " << c.x << "," << c.y;
    EXPECT_EQ(text_y, c.end_y) << c.wide << " " << c.x << "," << c.y;
  }
}

TEST_F(TextTest, PutCharDrawsAtTheCursorWithTheMouseCursorHiddenMeanwhile) {
  mouse_driver_set_installed(true);
  ASSERT_EQ(mouse_init(), 0);
  mouse_present = 1;
  mouse_show();
  // Read after mouse_show, so that only the changes made by the two put_char calls are counted.
  uint32_t changes = mouse_driver_change_count;
  text_x = 40;
  text_y = 40;
  put_char(0x8861);
  put_char('A');
  EXPECT_TRUE(mouse_driver_cursor_shown());
  EXPECT_GE(mouse_driver_change_count, changes + 4);  // hidden and shown again, twice
  // 16 for the Hangul character and 8 for the letter: 40 + 24 = 64.
  EXPECT_EQ(text_x, 64);
  EXPECT_EQ(read_cell(40, 40, 15), or_of({initial_glyph(0, 1), medial_glyph(0, 1)}));
  mouse_hide();
  // The flag is a global, so it is cleared again for the tests that run after this one.
  mouse_present = 0;
}

TEST(FontInit, WithoutFarMemoryItReportsAndFails) {
  setenv("MIBO_ADAPTER", "vga", 1);
  ASSERT_EQ(graphics_start(0), 0);
  uint32_t before = far_heap_used();
  // font_init needs 32 and then 132 bytes on top of what is already in use. The last budget has
  // room for the 32 but is one byte short for the 132, so it checks that the first block is given
  // back on failure.
  for (long budget : {0L, 31L, long(before) + 32 + 131}) {
    far_heap_set_budget(budget);
    testing::internal::CaptureStdout();
    EXPECT_EQ(font_init(), -1) << budget;
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "hangul system error.\n(memory)\nSystem halted. \n");
    EXPECT_EQ(far_heap_used(), before) << "nothing kept after a failure";
  }
  // Exactly enough, 32 + 132 = 164 bytes: together with the budget one byte smaller, this pins
  // down the limit.
  far_heap_set_budget(long(before) + 32 + 132);
  EXPECT_EQ(font_init(), 0);
  EXPECT_EQ(far_heap_used(), before + 164);
  font_release();
  EXPECT_EQ(far_heap_used(), before);
  far_heap_set_budget(-1);
}

}  // namespace
