// Korean texts of the system written as UTF-8 literals in the source and
// turned into Johab bytes at compile time: "전 화"_johab is a pointer to the
// zero-terminated Johab bytes. Hangul syllables, the compatibility jamo and
// ASCII are accepted; anything else does not compile. The same conversion is
// there for run time (utf8_to_johab), for texts that arrive as UTF-8.
#pragma once
#include <cstddef>
#include <cstdint>

namespace johab_detail {

// Johab medial codes of the 21 vowels in Unicode order (ㅏ ... ㅣ).
inline constexpr uint8_t medial_codes[21] = {3,  4,  5,  6,  7,  10, 11, 12, 13, 14, 15,
                                             18, 19, 20, 21, 22, 23, 26, 27, 28, 29};
// Unicode final index (1 ... 27) to Johab final code: 18 is not a final.
constexpr unsigned final_code(unsigned t) { return t == 0 ? 1 : (t <= 16 ? t + 1 : t + 2); }

// Compatibility jamo U+3131 ... U+314E as (initial index + 1) or (final index + 1 + 100).
inline constexpr uint8_t compat_consonant[30] = {
    1,   2, 103, 3, 105, 106, 4,  5,  6,  109, 110, 111, 112, 113, 114,  // ㄱ ㄲ ㄳ ㄴ ㄵ ㄶ ㄷ ㄸ ㄹ ㄺ ㄻ ㄼ ㄽ ㄾ ㄿ
    115, 7, 8,   9, 118, 10,  11, 12, 13, 14,  15,  16,  17,  18,  19,  // ㅀ ㅁ ㅂ ㅃ ㅄ ㅅ ㅆ ㅇ ㅈ ㅉ ㅊ ㅋ ㅌ ㅍ ㅎ
};

// The Johab code of a Hangul syllable or compatibility jamo; 0 for any other
// code point. A consonant that can begin a syllable is an initial with the
// fill vowel and final; the others are finals alone; a vowel stands alone.
constexpr uint16_t johab_of_code_point(char32_t cp) {
  if (cp >= 0xAC00 && cp <= 0xD7A3) {
    unsigned idx = cp - 0xAC00;
    unsigned l = idx / 588, v = (idx % 588) / 28, t = idx % 28;
    return uint16_t(0x8000 | (l + 2) << 10 | medial_codes[v] << 5 | final_code(t));
  }
  if (cp >= 0x3131 && cp <= 0x314E) {
    unsigned k = compat_consonant[cp - 0x3131];
    if (k < 100) return uint16_t(0x8000 | (k + 1) << 10 | 2 << 5 | 1);
    return uint16_t(0x8000 | 1 << 10 | 2 << 5 | final_code(k - 100));
  }
  if (cp >= 0x314F && cp <= 0x3163) return uint16_t(0x8000 | 1 << 10 | medial_codes[cp - 0x314F] << 5 | 1);
  return 0;
}

// Turns the zero-terminated UTF-8 text s into Johab bytes in out, which has
// room for as many bytes as s (a Korean character takes 3 bytes in UTF-8 and
// 2 in Johab), terminated by a zero. Returns the Johab length, or -1 when s
// holds a character other than ASCII, a Hangul syllable or a compatibility
// jamo, or a broken UTF-8 sequence. Usable at compile time and at run time.
constexpr long utf8_to_johab(const char* s, char* out) {
  long o = 0;
  for (long i = 0; s[i] != 0;) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      out[o++] = s[i++];
      continue;
    }
    unsigned char c1 = static_cast<unsigned char>(s[i + 1]);
    unsigned char c2 = c1 == 0 ? 0 : static_cast<unsigned char>(s[i + 2]);
    if ((c & 0xF0) != 0xE0 || (c1 & 0xC0) != 0x80 || (c2 & 0xC0) != 0x80) return -1;
    char32_t cp = char32_t(c & 0x0F) << 12 | char32_t(c1 & 0x3F) << 6 | char32_t(c2 & 0x3F);
    uint16_t code = johab_of_code_point(cp);
    if (code == 0) return -1;
    out[o++] = static_cast<char>(code >> 8);
    out[o++] = static_cast<char>(code & 0xFF);
    i += 3;
  }
  out[o] = 0;
  return o;
}

template <size_t N>
struct Utf8Literal {
  char bytes[N] = {};
  consteval Utf8Literal(const char (&s)[N]) {
    for (size_t i = 0; i < N; ++i) bytes[i] = s[i];
  }
};

template <size_t N>
struct JohabBytes {
  char bytes[N] = {};
};

template <size_t N>
consteval JohabBytes<N> to_johab(const char (&s)[N]) {
  JohabBytes<N> out{};
  if (utf8_to_johab(s, out.bytes) < 0)
    throw "only ASCII, Hangul syllables and compatibility jamo have Johab codes here";
  return out;
}

template <Utf8Literal S>
struct JohabStorage {
  static constexpr JohabBytes<sizeof(S.bytes)> value = to_johab(S.bytes);
};

}  // namespace johab_detail

using johab_detail::utf8_to_johab;

template <johab_detail::Utf8Literal S>
consteval const char* operator""_johab() {
  return johab_detail::JohabStorage<S>::value.bytes;
}
