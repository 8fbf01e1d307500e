// Johab and UTF-8 character by character, the Johab side from the compile-time
// conversion of the text kit (hangul/johab_text.h), so that the two agree,
// and from its generated tables of the KS X 1001 symbols and Hanja.
#include "formats/text_code.h"

#include <algorithm>
#include <cstdio>

#include "hangul/johab_symbols.h"
#include "hangul/johab_text.h"

namespace {

// Writes one to four bytes, the first marking the length and the others holding six bits each:
// U+AC00 becomes EA B0 80. The range of cp is not checked here.
void append_utf8(char32_t cp, std::string* out) {
  if (cp < 0x80) {
    out->push_back(char(cp));
  } else if (cp < 0x800) {
    out->push_back(char(0xC0 | cp >> 6));
    out->push_back(char(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out->push_back(char(0xE0 | cp >> 12));
    out->push_back(char(0x80 | ((cp >> 6) & 0x3F)));
    out->push_back(char(0x80 | (cp & 0x3F)));
  } else {
    out->push_back(char(0xF0 | cp >> 18));
    out->push_back(char(0x80 | ((cp >> 12) & 0x3F)));
    out->push_back(char(0x80 | ((cp >> 6) & 0x3F)));
    out->push_back(char(0x80 | (cp & 0x3F)));
  }
}

// The code point our conversion gives the Johab code, found by its parts:
// 0 when no syllable or jamo has it.
char32_t code_point_of_johab(uint16_t code) {
  using johab_detail::johab_of_code_point;
  // Below the top bit a code is three 5-bit fields. The top bit is not looked at here; the
  // comparison at the end covers it.
  unsigned initial = (code >> 10) & 31, medial = (code >> 5) & 31, final_ = code & 31;
  // The field values are not consecutive, so each is looked up for its index; -1 marks a value
  // that stands for no vowel or tail.
  int vowel = -1;
  for (int v = 0; v < 21; v++)
    if (johab_detail::medial_codes[v] == medial) vowel = v;
  int tail = -1;
  for (unsigned t = 0; t < 28; t++)
    if (johab_detail::final_code(t) == final_) tail = int(t);
  char32_t candidate = 0;
  if (initial >= 2 && initial <= 20 && vowel >= 0 && tail >= 0)
    candidate = char32_t(0xAC00 + ((initial - 2) * 21 + unsigned(vowel)) * 28 + unsigned(tail));
  else if (initial == 1 && vowel >= 0 && final_ == 1)
    candidate = char32_t(0x314F + vowel);
  else if (medial == 2)
    for (char32_t cp = 0x3131; cp <= 0x314E; cp++)
      if (johab_of_code_point(cp) == code) candidate = cp;
  // Converting back must give the very same code, which refuses codes that merely resemble a
  // character. The largest parts, initial 20, vowel 20 and tail 27, give 0xAC00 + 11171 = U+D7A3,
  // the last syllable.
  return candidate != 0 && johab_of_code_point(candidate) == code ? candidate : 0;
}

}  // namespace

bool johab_pair_to_utf8(uint8_t lead, uint8_t trail, std::string* utf8) {
  if (lead < 0x80) return false;
  const uint16_t code = uint16_t(lead << 8 | trail);
  char32_t cp = johab_symbol_code_point(code);
  if (cp == 0) cp = code_point_of_johab(code);
  if (cp == 0) return false;
  // Nothing is appended before this point, so a caller can put its own replacement after a false.
  append_utf8(cp, utf8);
  return true;
}

std::string johab_to_utf8(std::string_view johab) {
  std::string out;
  for (size_t i = 0; i < johab.size(); i++) {
    uint8_t c = uint8_t(johab[i]);
    if (c < 0x80) {
      out.push_back(char(c));
    } else if (i + 1 < johab.size() && johab_pair_to_utf8(c, uint8_t(johab[i + 1]), &out)) {
      i++;
    } else {
      // Only the lead byte is replaced; the byte after it is read again as the start of a
      // character, so ASCII there survives.
      out += "\xEF\xBF\xBD";
    }
  }
  return out;
}

bool append_johab(char32_t cp, std::string* johab) {
  if (cp < 0x80) {
    johab->push_back(char(cp));
    return true;
  }
  // 0 means no code, and johab is then left as it was.
  uint16_t code = johab_code_of(cp);
  if (code == 0) return false;
  johab->push_back(char(code >> 8));
  johab->push_back(char(code & 0xFF));
  return true;
}

bool utf8_to_johab(std::string_view utf8, std::string* johab, std::string* problem) {
  johab->clear();
  for (size_t at = 0; at < utf8.size();) {
    size_t start = at;
    // Moves at past the character, which is why the loop has no step of its own; start keeps its
    // first byte for the message.
    long cp = next_code_point(utf8, &at);
    if (cp < 0) {
      *problem = "a broken UTF-8 sequence";
      return false;
    }
    if (!append_johab(char32_t(cp), johab)) {
      // One snprintf: GCC 12 warns wrongly of short string assignments in Release.
      char message[64];
      snprintf(message, sizeof message, "'%.*s' (U+%04lX) has no Johab code", int(at - start), utf8.data() + start, cp);
      *problem = message;
      return false;
    }
  }
  return true;
}

std::string cut_johab(std::string_view johab, size_t max_bytes) {
  size_t end = 0;
  while (end < johab.size()) {
    // The walk must start at the beginning: a trail byte can look like ASCII or like a lead, so a
    // cut point cannot be judged alone.
    size_t width = uint8_t(johab[end]) >= 0x80 ? 2 : 1;
    if (end + width > max_bytes) break;
    end += width;
  }
  // A lone lead byte at the end counts as two and can carry end one past the text.
  return std::string(johab.substr(0, std::min(end, johab.size())));
}
