// The line editor under the script host: keys and clicks arrive while the
// editor waits and its caret blinks, as they do for a person at the window.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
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
#include "platform/pc.h"
#include "strokes.h"
#include "tests/support/text_screen.h"

namespace {

constexpr int FIELD_X = 200;
constexpr int FIELD_Y = 100;
constexpr int REFERENCE_Y = 300;
constexpr int PAPER = 15;

class ScriptedEdit : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "mibo-input-XXXXXX").string();
    folder_ = mkdtemp(pattern.data());
    ASSERT_TRUE(text_screen_start());
    ASSERT_EQ(mouse_init(), 0);
    mouse_present = 1;
    mouse_install_handler(MOUSE_BUTTON_EVENTS);
  }
  void TearDown() override {
    mouse_restore_handler();
    mouse_present = 0;
    mouse_event = {};
    text_screen_stop();
    std::filesystem::remove_all(folder_);
  }

  // Runs the Hangul form on old while the script plays; stops the host as
  // soon as the edit ends, so the steps after the ending one are not needed.
  int edit_scripted(const std::string& script, const char* old) {
    const std::string path = folder_ + "/edit.txt";
    std::ofstream(path) << script;
    setenv("MIBO_HOST", "script", 1);
    setenv("MIBO_SCRIPT", path.c_str(), 1);
    EXPECT_EQ(pc_start("input_test"), 0);
    empty_type_ahead();
    hangul_reset();
    key_event = {};
    setfillstyle(SOLID_FILL, PAPER);
    bar(0, 0, max_x, max_y);
    text_ink = 0;
    text_paper = PAPER;
    text_x = FIELD_X;
    text_y = FIELD_Y;
    std::strcpy(buffer, old);
    const int key = edit_line(buffer, 12);
    pc_stop();
    return key;
  }

  // The 32 x 16 pixels at the field are those of text drawn on a clean background.
  static bool field_shows(const char* text) {
    draw_text(FIELD_X, REFERENCE_Y, text);
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 32; ++x)
        if (getpixel(FIELD_X + x, FIELD_Y + y) != getpixel(FIELD_X + x, REFERENCE_Y + y)) return false;
    return true;
  }

  std::string folder_;
  char buffer[LINE_TEXT_BYTES] = {};
};

// However many times the caret toggled while the editor waited, it is gone
// from the screen when the edit ends.
TEST_F(ScriptedEdit, BlinkingCaretLeavesNoTrace) {
  for (uint16_t period = 1; period <= 12; ++period) {
    caret_period = period;
    EXPECT_EQ(edit_scripted("type rks\nwait 100\ntype 1\nwait 100\nkey Enter\n", ""), 13);
    EXPECT_STREQ(buffer, "간1"_johab);
    EXPECT_TRUE(field_shows("간1"_johab)) << "caret period " << period;
    TearDown();
    SetUp();
  }
}

// On a layout other than US, Hangul input reads each key by its place, the
// US character there with its Shift; English input takes what the layout typed.
TEST_F(ScriptedEdit, HangulReadsTheKeysPlaceAndEnglishTheLayoutsCharacter) {
  caret_period = 5;
  // AZERTY: a on the q key (ㅂ), q on the a key (ㅁ), & on the 1 key.
  EXPECT_EQ(edit_scripted("key a@q\nkey k\nkey q@a\nkey &@1\nkey LShift-Space\nkey a@q\nkey &@1\n"
                          "key Q@Shift-q\nkey Enter\n",
                          ""),
            13);
  EXPECT_STREQ(buffer, "밤1a&Q"_johab);
  // Shift stays a key's own: Shift on the place of q is ㅃ, whatever it typed.
  TearDown();
  SetUp();
  EXPECT_EQ(edit_scripted("key A@Shift-q\nkey k\nkey Enter\n", ""), 13);
  EXPECT_STREQ(buffer, "빠"_johab);
}

TEST_F(ScriptedEdit, ClickWhileASyllableIsAssembledCancels) {
  caret_period = 5;
  EXPECT_EQ(edit_scripted("type rk\nwait 50\nclick left 300 300\n", "A"), 27);
  EXPECT_STREQ(buffer, "A");
  EXPECT_EQ(key_event.code, 27);
  EXPECT_EQ(mouse_event.condition, MOUSE_LEFT_PRESSED);
  EXPECT_EQ(mouse_event.x, 300);
}

}  // namespace
