// The key table: script names and scan codes with shift flags give the BIOS
// keystrokes of a US PC keyboard.
#include <gtest/gtest.h>

#include "platform/bios.h"
#include "platform/bios_keys.h"

namespace {

struct NamedKey {
  const char* name;
  bool caps_lock;
  uint16_t keystroke;
  uint8_t flags;
};

// clang-format off
const NamedKey NAMED_KEYS[] = {
  {"Enter", false, 0x1C0D, 0},
  {"Esc", false, 0x011B, 0},
  {"Tab", false, 0x0F09, 0},
  {"Shift-Tab", false, 0x0F00, BIOS_LEFT_SHIFT},
  {"Backspace", false, 0x0E08, 0},
  {"Space", false, 0x3920, 0},
  {"LShift-Space", false, 0x3920, BIOS_LEFT_SHIFT},   // the Hangul switch
  {"RShift-Space", false, 0x3920, BIOS_RIGHT_SHIFT},  // types a space
  {"F1", false, 0x3B00, 0},
  {"F8", false, 0x4200, 0},
  {"F10", false, 0x4400, 0},
  {"F11", false, 0x8500, 0},
  {"F12", false, 0x8600, 0},
  {"Shift-F1", false, 0x5400, BIOS_LEFT_SHIFT},
  {"Ctrl-F1", false, 0x5E00, BIOS_CTRL},
  {"Alt-F10", false, 0x7100, BIOS_ALT},
  {"Up", false, 0x4800, 0},
  {"Down", false, 0x5000, 0},
  {"Left", false, 0x4B00, 0},
  {"Right", false, 0x4D00, 0},
  {"Home", false, 0x4700, 0},
  {"End", false, 0x4F00, 0},
  {"PgUp", false, 0x4900, 0},
  {"PgDn", false, 0x5100, 0},
  {"Insert", false, 0x5200, 0},
  {"Delete", false, 0x5300, 0},
  {"Alt-C", false, 0x2E00, BIOS_ALT},
  {"Alt-c", false, 0x2E00, BIOS_ALT},
  {"Ctrl-Y", false, 0x1519, BIOS_CTRL},
  {"Ctrl-Alt-Delete", false, 0xA300, BIOS_CTRL | BIOS_ALT},
  {"a", false, 0x1E61, 0},
  {"A", false, 0x1E41, BIOS_LEFT_SHIFT},
  {"A", true, 0x1E41, BIOS_CAPS_LOCK},                      // Caps Lock gives the capital
  {"a", true, 0x1E61, BIOS_CAPS_LOCK | BIOS_LEFT_SHIFT},    // so the small one needs Shift
  {"Shift-a", true, 0x1E61, BIOS_CAPS_LOCK | BIOS_LEFT_SHIFT},
  {"1", true, 0x0231, BIOS_CAPS_LOCK},                      // Caps Lock leaves digits alone
  {"!", false, 0x0221, BIOS_LEFT_SHIFT},
  {",", false, 0x332C, 0},
  {"<", false, 0x333C, BIOS_LEFT_SHIFT},
  {"-", false, 0x0C2D, 0},
  {"Shift--", false, 0x0C5F, BIOS_LEFT_SHIFT},
  {"#", false, 0x0423, BIOS_LEFT_SHIFT},
  {"\\", false, 0x2B5C, 0},
  {"~", false, 0x297E, BIOS_LEFT_SHIFT},
  {"enter", false, 0x1C0D, 0},                              // names in any case
  {"@", false, 0x0340, BIOS_LEFT_SHIFT},
  // C@K: a character of another layout on a key named as a US keyboard has it
  {"a@q", false, 0x1061, 0},                                // AZERTY's a where US has q
  {"A@Q", true, 0x1041, BIOS_CAPS_LOCK},                    // the key's own Shift and Caps Lock stay
  {"\\@8", false, 0x095C, 0},                              // AltGr+8 gives no Shift flag
  {"1@Shift-1", false, 0x0231, BIOS_LEFT_SHIFT},
  {"@@q", false, 0x1040, 0},                                // the character may be the @ itself
  {"z@y", false, 0x157A, 0},                                // QWERTZ
};
// clang-format on

TEST(KeyTable, ScriptNamesGiveBiosKeystrokes) {
  for (const NamedKey& row : NAMED_KEYS) {
    uint16_t keystroke = 0;
    uint8_t flags = 0xFF;
    ASSERT_TRUE(key_table_parse(row.name, row.caps_lock, &keystroke, &flags)) << row.name;
    EXPECT_EQ(keystroke, row.keystroke) << row.name;
    EXPECT_EQ(flags, row.flags) << row.name;
  }
}

TEST(KeyTable, UnknownNamesAndKeystrokesTheBiosDoesNotGive) {
  const char* rejected[] = {"",       "Foo",   "Alt-",     "Shift-",  "Ctrl-1",  "F13",  "\x7f",
                            "Meta-a", "a@Foo", "a@Ctrl-q", "a@Alt-q", "a@Enter", "a@F1", "\x7f@q"};
  for (const char* name : rejected) {
    uint16_t keystroke = 0;
    uint8_t flags = 0;
    EXPECT_FALSE(key_table_parse(name, false, &keystroke, &flags)) << name;
  }
}

TEST(KeyTable, ScanCodesWithShiftFlags) {
  EXPECT_EQ(key_table_keystroke(0x1E, BIOS_RIGHT_SHIFT | BIOS_CAPS_LOCK), 0x1E61);  // Shift undoes Caps Lock
  EXPECT_EQ(key_table_keystroke(0x02, BIOS_CAPS_LOCK), 0x0231);
  EXPECT_EQ(key_table_keystroke(0x1C, BIOS_CTRL), 0x1C0A);
  EXPECT_EQ(key_table_keystroke(0x2E, BIOS_CTRL | BIOS_ALT | BIOS_LEFT_SHIFT), 0x2E00);  // Alt wins
  EXPECT_EQ(key_table_keystroke(0x03, BIOS_CTRL), 0x0300);
  EXPECT_EQ(key_table_keystroke(KEY_SCAN_LEFT_SHIFT, 0), 0);
  uint8_t scan = 0;
  ASSERT_TRUE(key_table_from_name("F11", &scan));
  EXPECT_EQ(scan, 0x57);
  EXPECT_FALSE(key_table_from_name("A", &scan));  // a name is the unshifted character
  bool shifted = false;
  ASSERT_TRUE(key_table_from_char('?', &scan, &shifted));
  EXPECT_EQ(scan, 0x35);
  EXPECT_TRUE(shifted);
  ASSERT_TRUE(key_table_from_char(' ', &scan, &shifted));
  EXPECT_EQ(scan, 0x39);
}

}  // namespace
