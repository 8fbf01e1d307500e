// Johab texts written as UTF-8 in the source: the conversion of every modern
// syllable and every compatibility jamo against glibc's iconv "JOHAB", both
// ways, and the texts it refuses.
#include <gtest/gtest.h>

#include <string>

#include "hangul/johab_text.h"
#include "tests/support/iconv_johab.h"

namespace {

// The same conversion works at compile time, where "..."_johab uses it.
constexpr bool converts_at_compile_time() {
  char out[8] = {};
  return utf8_to_johab("A가", out) == 3 && static_cast<unsigned char>(out[1]) == 0x88 &&
         static_cast<unsigned char>(out[2]) == 0x61 && out[3] == 0;
}
static_assert(converts_at_compile_time());

std::string utf8_of(char32_t cp) {
  std::string s;
  s += char(0xE0 | (cp >> 12));
  s += char(0x80 | ((cp >> 6) & 0x3F));
  s += char(0x80 | (cp & 0x3F));
  return s;
}

std::string ours(const std::string& utf8) {
  std::string out(utf8.size() + 1, '\0');
  long n = utf8_to_johab(utf8.c_str(), out.data());
  if (n < 0) return "<refused>";
  out.resize(size_t(n));
  return out;
}

TEST(JohabText, EverySyllableAndJamoConvertsAsIconvDoesBothWays) {
  int checked = 0;
  auto check = [&](char32_t cp) {
    std::string utf8 = utf8_of(cp);
    std::string johab = ours(utf8);
    ASSERT_EQ(johab, iconv_convert("UTF-8", "JOHAB", utf8)) << std::hex << unsigned(cp);
    ASSERT_EQ(iconv_convert("JOHAB", "UTF-8", johab), utf8) << std::hex << unsigned(cp);
    ++checked;
  };
  for (char32_t cp = 0xAC00; cp <= 0xD7A3; ++cp) check(cp);
  for (char32_t cp = 0x3131; cp <= 0x3163; ++cp) check(cp);
  EXPECT_EQ(checked, 11172 + 51);
}

TEST(JohabText, MixedTextAndLiterals) {
  std::string text = "실행하기 원하는 프로그램을 선택하십시오. ESC-바로전화면";
  EXPECT_EQ(ours(text), iconv_convert("UTF-8", "JOHAB", text));
  EXPECT_EQ(std::string("완료"_johab), iconv_convert("UTF-8", "JOHAB", "완료"));
  EXPECT_EQ(std::string(" 등 록"_johab).size(), 6u);
  EXPECT_EQ(ours(""), "");
}

TEST(JohabText, RefusesWhatJohabCannotHoldAndBrokenSequences) {
  const char* refused[] = {
      "caf\xC3\xA9",       // é: a two-byte sequence
      "\xE4\xB8\x80",      // 一: a CJK ideograph
      "\xF0\x9F\x98\x80",  // a four-byte sequence
      "\xEA\xB0",          // 가 cut short at the end
      "\xEA\xB0\x41",      // 가 cut short inside (by an A)
      "\x80",              // a lone continuation byte
  };
  for (const char* s : refused) EXPECT_EQ(ours(s), "<refused>") << s;
}

}  // namespace
