// Korean texts of the system written as UTF-8 literals in the source and
// turned into Johab bytes at compile time: "전 화"_johab is a pointer to the
// zero-terminated Johab bytes. Hangul syllables, the compatibility jamo and
// ASCII are accepted; anything else does not compile.
#pragma once
#include <cstddef>
#include <cstdint>

namespace johab_detail {

// Johab medial codes of the 21 vowels in Unicode order (ㅏ ... ㅣ).
inline constexpr uint8_t medial_codes[21] = {3,  4,  5,  6,  7,  10, 11, 12, 13, 14, 15,
                                             18, 19, 20, 21, 22, 23, 26, 27, 28, 29};
// Unicode final index (1 ... 27) to Johab final code: 18 is not a final.
consteval unsigned final_code(unsigned t) { return t == 0 ? 1 : (t <= 16 ? t + 1 : t + 2); }

// Compatibility jamo U+3131 ... U+314E as (initial index + 1) or (final index + 1 + 100).
inline constexpr uint8_t compat_consonant[30] = {
    1,   2,   103, 3,   105, 106, 4,   5,   6,   109, 110, 111, 112, 113, 114,  // ㄱ ㄲ ㄳ ㄴ ㄵ ㄶ ㄷ ㄸ ㄹ ㄺ ㄻ ㄼ ㄽ ㄾ ㄿ
    115, 7,   8,   9,   118, 10,  11,  12,  13,  14,  15,  16,  17,  18,  19,   // ㅀ ㅁ ㅂ ㅃ ㅄ ㅅ ㅆ ㅇ ㅈ ㅉ ㅊ ㅋ ㅌ ㅍ ㅎ
};

consteval uint16_t syllable_code(char32_t cp) {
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
  if (cp >= 0x314F && cp <= 0x3163)
    return uint16_t(0x8000 | 1 << 10 | medial_codes[cp - 0x314F] << 5 | 1);
  throw "only ASCII, Hangul syllables and compatibility jamo have Johab codes here";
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
  size_t o = 0;
  for (size_t i = 0; i + 1 < N && s[i] != 0;) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      out.bytes[o++] = s[i++];
      continue;
    }
    if ((c & 0xF0) != 0xE0) throw "only 3-byte UTF-8 sequences are Korean";
    char32_t cp = char32_t(c & 0x0F) << 12 | char32_t(static_cast<unsigned char>(s[i + 1]) & 0x3F) << 6 |
                  char32_t(static_cast<unsigned char>(s[i + 2]) & 0x3F);
    uint16_t code = syllable_code(cp);
    out.bytes[o++] = static_cast<char>(code >> 8);
    out.bytes[o++] = static_cast<char>(code & 0xFF);
    i += 3;
  }
  return out;
}

template <Utf8Literal S>
struct JohabStorage {
  static constexpr JohabBytes<sizeof(S.bytes)> value = to_johab(S.bytes);
};

}  // namespace johab_detail

template <johab_detail::Utf8Literal S>
consteval const char* operator""_johab() {
  return johab_detail::JohabStorage<S>::value.bytes;
}
