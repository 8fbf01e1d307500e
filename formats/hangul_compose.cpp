// Conjoining jamo composed into Hangul syllables by the arithmetic of
// Unicode's composition. No global state.
#include "formats/hangul_compose.h"

#include <cstdint>

namespace {

constexpr char32_t SYLLABLE_FIRST = 0xAC00;
constexpr char32_t LEAD_FIRST = 0x1100, LEAD_COUNT = 19;    // ㄱ ... ㅎ
constexpr char32_t VOWEL_FIRST = 0x1161, VOWEL_COUNT = 21;  // ㅏ ... ㅣ
constexpr char32_t TAIL_FIRST = 0x11A7, TAIL_COUNT = 28;    // none, ㄱ ... ㅎ
constexpr char32_t NO_CHARACTER = 0xFFFFFFFF;

bool is_lead(char32_t c) { return c >= LEAD_FIRST && c < LEAD_FIRST + LEAD_COUNT; }
bool is_vowel(char32_t c) { return c >= VOWEL_FIRST && c < VOWEL_FIRST + VOWEL_COUNT; }
bool is_tail(char32_t c) { return c > TAIL_FIRST && c < TAIL_FIRST + TAIL_COUNT; }
bool is_syllable_without_tail(char32_t c) {
  return c >= SYLLABLE_FIRST && c < SYLLABLE_FIRST + 11172 && (c - SYLLABLE_FIRST) % TAIL_COUNT == 0;
}

// The code point at *at (moved past it), or NO_CHARACTER for a byte that
// starts none (moved past that byte alone).
char32_t next_character(std::string_view text, size_t* at) {
  uint8_t lead = uint8_t(text[*at]);
  int length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
  if (length == 0 || *at + size_t(length) > text.size()) {
    ++*at;
    return NO_CHARACTER;
  }
  char32_t c = length == 1 ? lead : lead & (0x7F >> length);
  for (int i = 1; i < length; i++) {
    uint8_t next = uint8_t(text[*at + size_t(i)]);
    if ((next & 0xC0) != 0x80) {
      ++*at;
      return NO_CHARACTER;
    }
    c = (c << 6) | (next & 0x3F);
  }
  *at += size_t(length);
  return c;
}

void append_utf8(char32_t c, std::string* out) {
  if (c < 0x80) {
    out->push_back(char(c));
  } else if (c < 0x800) {
    out->push_back(char(0xC0 | (c >> 6)));
    out->push_back(char(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out->push_back(char(0xE0 | (c >> 12)));
    out->push_back(char(0x80 | ((c >> 6) & 0x3F)));
    out->push_back(char(0x80 | (c & 0x3F)));
  } else {
    out->push_back(char(0xF0 | (c >> 18)));
    out->push_back(char(0x80 | ((c >> 12) & 0x3F)));
    out->push_back(char(0x80 | ((c >> 6) & 0x3F)));
    out->push_back(char(0x80 | (c & 0x3F)));
  }
}

}  // namespace

std::string hangul_composed(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  size_t at = 0;
  // The character at at and where it ends, read one ahead.
  auto peek = [&](size_t from, size_t* end) {
    *end = from;
    return from < utf8.size() ? next_character(utf8, end) : NO_CHARACTER;
  };
  while (at < utf8.size()) {
    size_t end = at, next_end = 0;
    char32_t c = peek(at, &end);
    char32_t next = peek(end, &next_end);
    if (is_lead(c) && is_vowel(next)) {
      char32_t syllable = SYLLABLE_FIRST + ((c - LEAD_FIRST) * VOWEL_COUNT + (next - VOWEL_FIRST)) * TAIL_COUNT;
      size_t after_end = 0;
      char32_t after = peek(next_end, &after_end);
      if (is_tail(after)) {
        syllable += after - TAIL_FIRST;
        next_end = after_end;
      }
      append_utf8(syllable, &out);
      at = next_end;
    } else if (is_syllable_without_tail(c) && is_tail(next)) {
      append_utf8(c + (next - TAIL_FIRST), &out);  // a precomposed syllable and a trailing consonant
      at = next_end;
    } else {
      out.append(utf8.substr(at, end - at));  // as it came, a byte of no character too
      at = end;
    }
  }
  return out;
}
