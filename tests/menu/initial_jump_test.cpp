// Which titles a keystroke jumps to: Hangul by the jamo of the key's place,
// lone jamo, Latin letters in either case, and what never matches.
#include "menu/initial_jump.h"

#include <gtest/gtest.h>

#include "hangul/johab_text.h"
#include "platform/bios.h"

namespace {

struct MatchCase {
  const char* title;  // Johab
  uint16_t keystroke;
  uint8_t flags;
  bool matches;
};

// clang-format off
const MatchCase MATCH_CASES[] = {
    {"한글"_johab, 0x2267, 0, true},                  // g: ㅎ
    {"한글"_johab, 0x2247, BIOS_LEFT_SHIFT, true},    // G: still ㅎ
    {"까치"_johab, 0x1372, 0, false},                 // r is ㄱ, not ㄲ
    {"까치"_johab, 0x1352, BIOS_LEFT_SHIFT, true},    // R: ㄲ
    {"ㅎ"_johab, 0x2267, 0, true},                    // a lone consonant
    {"ㅏ"_johab, 0x256B, 0, true},                    // a lone vowel by its key (k)
    {"아"_johab, 0x256B, 0, false},                   // but k begins no syllable
    {"ㄳ"_johab, 0x1372, 0, false},                   // a final alone that no key gives
    {"ㄱ"_johab, 0x1372, 0, true},
    {"Apple", 0x1E61, 0, true},                       // a, either case
    {"apple", 0x1E41, BIOS_LEFT_SHIFT, true},
    {"1st", 0x0231, 0, false},                        // digits are no letters
    {"한글"_johab, 0x2207, BIOS_CTRL, false},         // Ctrl-G
    {"Go", 0x2200, BIOS_ALT, false},                  // Alt-G
    {"Apple", 0x1061, 0, true},                       // an a typed on the q key ...
    {"바다"_johab, 0x1061, 0, true},                  // ... is ㅂ by its place
    {"\xD9\xA1", 0x2267, 0, false},                   // a Johab symbol, no syllable
    {"", 0x2267, 0, false},
};
// clang-format on

TEST(InitialJump, TitlesMatchTheKeysJamoOrLetter) {
  for (const MatchCase& c : MATCH_CASES)
    EXPECT_EQ(title_matches_key(c.title, c.keystroke, c.flags), c.matches)
        << "keystroke " << std::hex << c.keystroke << " title byte " << (c.title[0] & 0xFF);
}

TEST(InitialJump, TheNextMatchAfterTheSelectionWrapsAround) {
  const char* titles[] = {"한"_johab, "Apple", "하"_johab, "나"_johab};
  EXPECT_EQ(next_matching_item(titles, 4, 1, 0x2267, 0), 3);
  EXPECT_EQ(next_matching_item(titles, 4, 3, 0x2267, 0), 1);  // round past the last
  EXPECT_EQ(next_matching_item(titles, 4, 2, 0x2D78, 0), 0);  // x: none
  EXPECT_EQ(next_matching_item(titles, 1, 1, 0x2267, 0), 1);  // the only match is the selection
  EXPECT_EQ(next_matching_item(titles, 0, 1, 0x2267, 0), 0);  // no items
}

}  // namespace
