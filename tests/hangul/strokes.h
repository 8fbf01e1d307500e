// Keystrokes for the tests as a US PC keyboard gives them to the BIOS: a row
// of space-separated tokens ("r k s BS LShift-Space Enter") becomes BIOS
// keystrokes (scan code * 256 + ASCII) with the shift flags they were typed with.
#pragma once
#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "platform/bios.h"
#include "platform/bios_keys.h"

struct Stroke {
  uint16_t key;
  uint8_t flags;
};

// clang-format off
struct NamedStroke {
  const char* name;
  uint16_t key;
  uint8_t flags;
};
inline constexpr NamedStroke named_strokes[] = {
    {"BS", 0x0E08, 0},                         // Backspace
    {"Enter", 0x1C0D, 0},
    {"Esc", 0x011B, 0},
    {"Tab", 0x0F09, 0},
    {"Space", 0x3920, 0},
    {"LShift-Space", 0x3920, BIOS_LEFT_SHIFT},  // the Hangul / English switch
    {"RShift-Space", 0x3920, BIOS_RIGHT_SHIFT},
    {"Ctrl-A", 0x1E01, BIOS_CTRL},
    {"Ctrl-B", 0x3002, BIOS_CTRL},
    {"Ctrl-Y", 0x1519, BIOS_CTRL},
    {"F10", 0x4400, 0},
    {"F12", 0x8600, 0},
    {"Left", 0x4B00, 0},
};
// clang-format on

// Scan code of a character key on the US layout (0 when not on it).
inline uint8_t scan_code_of(char c) {
  static const char* rows[] = {"1234567890-=", "qwertyuiop[]", "asdfghjkl;'", "zxcvbnm,./"};
  static const uint8_t first_scan[] = {0x02, 0x10, 0x1E, 0x2C};
  static const char* shifted = "!@#$%^&*()_+";
  if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  if (const char* s = std::strchr(shifted, c); s && c) c = "1234567890-="[s - shifted];
  for (int r = 0; r < 4; ++r)
    if (const char* at = std::strchr(rows[r], c); at && c) return static_cast<uint8_t>(first_scan[r] + (at - rows[r]));
  return 0;
}

// One token: a named key, a character (capitals and symbols with left shift), or
// "Caps-x": the key x typed with Caps Lock on (the BIOS then inverts a letter's case).
inline Stroke stroke_of(const std::string& token) {
  for (const NamedStroke& named : named_strokes)
    if (token == named.name) return {named.key, named.flags};
  uint8_t flags = 0;
  std::string t = token;
  if (t.rfind("Caps-", 0) == 0) {
    flags = BIOS_CAPS_LOCK;
    t = t.substr(5);
  }
  char c = t[0];
  bool shifted = (c >= 'A' && c <= 'Z') || std::strchr("!@#$%^&*()_+", c) != nullptr;
  if (scan_code_of(c) == 0) {
    // The other symbols (" : < > ? ~ { } | ` \\) as the key table has them.
    uint8_t scan = 0;
    if (key_table_from_char(c, &scan, &shifted))
      return {static_cast<uint16_t>(scan << 8 | static_cast<uint8_t>(c)),
              static_cast<uint8_t>(flags | (shifted ? BIOS_LEFT_SHIFT : 0))};
  }
  if (shifted) flags |= BIOS_LEFT_SHIFT;
  if ((flags & BIOS_CAPS_LOCK) && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) c = static_cast<char>(c ^ 0x20);
  return {static_cast<uint16_t>(scan_code_of(c) << 8 | static_cast<uint8_t>(c)), flags};
}

inline std::vector<Stroke> strokes_of(const std::string& row) {
  std::vector<Stroke> out;
  std::istringstream in(row);
  for (std::string token; in >> token;) out.push_back(stroke_of(token));
  return out;
}

// Puts the row into the BIOS type-ahead buffer (16 places).
inline void type_ahead(const std::string& row) {
  for (const Stroke& s : strokes_of(row)) bios_key_push(s.key, s.flags);
}

inline void empty_type_ahead() {
  while (bios_keys_waiting() > 0) bios_key_read();
}
