// The key table of a US PC keyboard: for each scan code the BIOS keystrokes
// alone, with Shift, with Ctrl and with Alt (0 where the BIOS gives none), and
// the key's script name. Lookups by scan code and shift flags, by name and by
// character. Owns only the constant table.
#include "platform/bios_keys.h"

#include <cctype>
#include <cstring>

#include "platform/bios.h"

namespace {

struct KeyRow {
  uint8_t scan;      // make code of the key
  uint16_t normal;   // keystroke alone
  uint16_t shift;    // with either Shift
  uint16_t ctrl;     // with Ctrl
  uint16_t alt;      // with Alt
  const char* name;  // script name; one character for the typing keys
};

// clang-format off
const KeyRow KEY_ROWS[] = {
  {0x01, 0x011B, 0x011B, 0x011B, 0x0100, "Esc"},
  {0x02, 0x0231, 0x0221, 0x0000, 0x7800, "1"},          // 1 !
  {0x03, 0x0332, 0x0340, 0x0300, 0x7900, "2"},          // 2 @ (Ctrl gives NUL)
  {0x04, 0x0433, 0x0423, 0x0000, 0x7A00, "3"},          // 3 #
  {0x05, 0x0534, 0x0524, 0x0000, 0x7B00, "4"},          // 4 $
  {0x06, 0x0635, 0x0625, 0x0000, 0x7C00, "5"},          // 5 %
  {0x07, 0x0736, 0x075E, 0x071E, 0x7D00, "6"},          // 6 ^ (Ctrl gives RS)
  {0x08, 0x0837, 0x0826, 0x0000, 0x7E00, "7"},          // 7 &
  {0x09, 0x0938, 0x092A, 0x0000, 0x7F00, "8"},          // 8 *
  {0x0A, 0x0A39, 0x0A28, 0x0000, 0x8000, "9"},          // 9 (
  {0x0B, 0x0B30, 0x0B29, 0x0000, 0x8100, "0"},          // 0 )
  {0x0C, 0x0C2D, 0x0C5F, 0x0C1F, 0x8200, "-"},          // - _
  {0x0D, 0x0D3D, 0x0D2B, 0x0000, 0x8300, "="},          // = +
  {0x0E, 0x0E08, 0x0E08, 0x0E7F, 0x0E00, "Backspace"},
  {0x0F, 0x0F09, 0x0F00, 0x9400, 0xA500, "Tab"},        // Shift-Tab is 0x0F00
  {0x10, 0x1071, 0x1051, 0x1011, 0x1000, "q"},
  {0x11, 0x1177, 0x1157, 0x1117, 0x1100, "w"},
  {0x12, 0x1265, 0x1245, 0x1205, 0x1200, "e"},
  {0x13, 0x1372, 0x1352, 0x1312, 0x1300, "r"},
  {0x14, 0x1474, 0x1454, 0x1414, 0x1400, "t"},
  {0x15, 0x1579, 0x1559, 0x1519, 0x1500, "y"},
  {0x16, 0x1675, 0x1655, 0x1615, 0x1600, "u"},
  {0x17, 0x1769, 0x1749, 0x1709, 0x1700, "i"},
  {0x18, 0x186F, 0x184F, 0x180F, 0x1800, "o"},
  {0x19, 0x1970, 0x1950, 0x1910, 0x1900, "p"},
  {0x1A, 0x1A5B, 0x1A7B, 0x1A1B, 0x1A00, "["},          // [ {
  {0x1B, 0x1B5D, 0x1B7D, 0x1B1D, 0x1B00, "]"},          // ] }
  {0x1C, 0x1C0D, 0x1C0D, 0x1C0A, 0x1C00, "Enter"},      // also the keypad Enter
  {0x1E, 0x1E61, 0x1E41, 0x1E01, 0x1E00, "a"},
  {0x1F, 0x1F73, 0x1F53, 0x1F13, 0x1F00, "s"},
  {0x20, 0x2064, 0x2044, 0x2004, 0x2000, "d"},
  {0x21, 0x2166, 0x2146, 0x2106, 0x2100, "f"},
  {0x22, 0x2267, 0x2247, 0x2207, 0x2200, "g"},
  {0x23, 0x2368, 0x2348, 0x2308, 0x2300, "h"},
  {0x24, 0x246A, 0x244A, 0x240A, 0x2400, "j"},
  {0x25, 0x256B, 0x254B, 0x250B, 0x2500, "k"},
  {0x26, 0x266C, 0x264C, 0x260C, 0x2600, "l"},
  {0x27, 0x273B, 0x273A, 0x0000, 0x2700, ";"},          // ; :
  {0x28, 0x2827, 0x2822, 0x0000, 0x2800, "'"},          // ' "
  {0x29, 0x2960, 0x297E, 0x0000, 0x2900, "`"},          // ` ~
  {0x2B, 0x2B5C, 0x2B7C, 0x2B1C, 0x2B00, "\\"},         // \ |
  {0x2C, 0x2C7A, 0x2C5A, 0x2C1A, 0x2C00, "z"},
  {0x2D, 0x2D78, 0x2D58, 0x2D18, 0x2D00, "x"},
  {0x2E, 0x2E63, 0x2E43, 0x2E03, 0x2E00, "c"},
  {0x2F, 0x2F76, 0x2F56, 0x2F16, 0x2F00, "v"},
  {0x30, 0x3062, 0x3042, 0x3002, 0x3000, "b"},
  {0x31, 0x316E, 0x314E, 0x310E, 0x3100, "n"},
  {0x32, 0x326D, 0x324D, 0x320D, 0x3200, "m"},
  {0x33, 0x332C, 0x333C, 0x0000, 0x3300, ","},          // , <
  {0x34, 0x342E, 0x343E, 0x0000, 0x3400, "."},          // . >
  {0x35, 0x352F, 0x353F, 0x0000, 0x3500, "/"},          // / ?
  {0x37, 0x372A, 0x372A, 0x9600, 0x3700, "Keypad*"},
  {0x39, 0x3920, 0x3920, 0x3920, 0x3920, "Space"},
  {0x3B, 0x3B00, 0x5400, 0x5E00, 0x6800, "F1"},
  {0x3C, 0x3C00, 0x5500, 0x5F00, 0x6900, "F2"},
  {0x3D, 0x3D00, 0x5600, 0x6000, 0x6A00, "F3"},
  {0x3E, 0x3E00, 0x5700, 0x6100, 0x6B00, "F4"},
  {0x3F, 0x3F00, 0x5800, 0x6200, 0x6C00, "F5"},
  {0x40, 0x4000, 0x5900, 0x6300, 0x6D00, "F6"},
  {0x41, 0x4100, 0x5A00, 0x6400, 0x6E00, "F7"},
  {0x42, 0x4200, 0x5B00, 0x6500, 0x6F00, "F8"},
  {0x43, 0x4300, 0x5C00, 0x6600, 0x7000, "F9"},
  {0x44, 0x4400, 0x5D00, 0x6700, 0x7100, "F10"},
  {0x47, 0x4700, 0x4700, 0x7700, 0x9700, "Home"},       // the grey cursor keys
  {0x48, 0x4800, 0x4800, 0x8D00, 0x9800, "Up"},
  {0x49, 0x4900, 0x4900, 0x8400, 0x9900, "PgUp"},
  {0x4A, 0x4A2D, 0x4A2D, 0x8E00, 0x4A00, "Keypad-"},
  {0x4B, 0x4B00, 0x4B00, 0x7300, 0x9B00, "Left"},
  {0x4D, 0x4D00, 0x4D00, 0x7400, 0x9D00, "Right"},
  {0x4E, 0x4E2B, 0x4E2B, 0x9000, 0x4E00, "Keypad+"},
  {0x4F, 0x4F00, 0x4F00, 0x7500, 0x9F00, "End"},
  {0x50, 0x5000, 0x5000, 0x9100, 0xA000, "Down"},
  {0x51, 0x5100, 0x5100, 0x7600, 0xA100, "PgDn"},
  {0x52, 0x5200, 0x5200, 0x9200, 0xA200, "Insert"},
  {0x53, 0x5300, 0x5300, 0x9300, 0xA300, "Delete"},
  {0x57, 0x8500, 0x8700, 0x8900, 0x8B00, "F11"},        // F11 and F12 give scan codes 0x85/0x86
  {0x58, 0x8600, 0x8800, 0x8A00, 0x8C00, "F12"},
};
// clang-format on

const KeyRow* row_by_scan(uint8_t scan) {
  for (const KeyRow& row : KEY_ROWS) {
    if (row.scan == scan) return &row;
  }
  return nullptr;
}

// A typing key is one whose name is the character it gives alone.
bool is_typing_key(const KeyRow& row) { return row.name[0] != 0 && row.name[1] == 0; }

bool is_letter_key(const KeyRow& row) {
  return is_typing_key(row) && std::islower(static_cast<unsigned char>(row.name[0]));
}

// Compares the first length characters without regard to case (length 0:
// the whole strings).
bool equal_nocase(const char* a, const char* b, size_t length) {
  for (size_t i = 0; length == 0 || i < length; ++i) {
    int ca = std::tolower(static_cast<unsigned char>(a[i]));
    int cb = std::tolower(static_cast<unsigned char>(b[i]));
    if (ca != cb) return false;
    if (ca == 0) return true;
  }
  return true;
}

// A prefix of a script key name and the shift flag it stands for.
struct KeyPrefix {
  const char* text;
  uint8_t flags;
};

// clang-format off
const KeyPrefix KEY_PREFIXES[] = {
  {"Shift-", BIOS_LEFT_SHIFT},   // plain Shift is the left one
  {"LShift-", BIOS_LEFT_SHIFT},
  {"RShift-", BIOS_RIGHT_SHIFT},
  {"Ctrl-", BIOS_CTRL},
  {"Alt-", BIOS_ALT},
};
// clang-format on

// Strips one known prefix from *text, never the whole rest ("Alt-" alone is
// no key; "Shift--" is Shift with the minus key). 0 when there is none.
uint8_t take_prefix(const char** text) {
  for (const KeyPrefix& prefix : KEY_PREFIXES) {
    size_t length = std::strlen(prefix.text);
    if (std::strlen(*text) > length && equal_nocase(*text, prefix.text, length)) {
      *text += length;
      return prefix.flags;
    }
  }
  return 0;
}

}  // namespace

uint16_t key_table_keystroke(uint8_t scan, uint8_t shift_flags) {
  const KeyRow* row = row_by_scan(scan);
  if (row == nullptr) return 0;
  if (shift_flags & BIOS_ALT) return row->alt;
  if (shift_flags & BIOS_CTRL) return row->ctrl;
  bool shifted = (shift_flags & (BIOS_LEFT_SHIFT | BIOS_RIGHT_SHIFT)) != 0;
  if ((shift_flags & BIOS_CAPS_LOCK) && is_letter_key(*row)) shifted = !shifted;
  return shifted ? row->shift : row->normal;
}

bool key_table_from_name(const char* name, uint8_t* scan) {
  for (const KeyRow& row : KEY_ROWS) {
    bool match = is_typing_key(row) ? std::strcmp(row.name, name) == 0 : equal_nocase(row.name, name, 0);
    if (match) {
      *scan = row.scan;
      return true;
    }
  }
  return false;
}

bool key_table_from_char(char c, uint8_t* scan, bool* shifted) {
  if (c < 0x20 || c > 0x7E) return false;
  for (const KeyRow& row : KEY_ROWS) {
    if (!is_typing_key(row) && row.scan != 0x39) continue;  // the space bar types too
    if ((row.normal & 0xFF) == static_cast<unsigned char>(c)) {
      *scan = row.scan;
      *shifted = false;
      return true;
    }
    if ((row.shift & 0xFF) == static_cast<unsigned char>(c)) {
      *scan = row.scan;
      *shifted = true;
      return true;
    }
  }
  return false;
}

bool key_table_parse(const char* text, bool caps_lock, uint16_t* keystroke, uint8_t* flags) {
  if (text[0] >= 0x20 && text[0] <= 0x7E && text[1] == '@' && text[2] != 0) {
    // C@K: the character C, as a layout other than US types it, on the key K
    // (with K's Shift). Only a key that types, without Ctrl or Alt.
    if (!key_table_parse(text + 2, caps_lock, keystroke, flags)) return false;
    uint8_t us = static_cast<uint8_t>(*keystroke & 0xFF);
    if (us < 0x20 || us > 0x7E || (*flags & (BIOS_CTRL | BIOS_ALT))) return false;
    *keystroke = static_cast<uint16_t>((*keystroke & 0xFF00) | static_cast<uint8_t>(text[0]));
    return true;
  }
  uint8_t held = 0;
  for (uint8_t prefix = take_prefix(&text); prefix != 0; prefix = take_prefix(&text)) held |= prefix;
  uint8_t scan = 0;
  bool single = text[0] != 0 && text[1] == 0;
  bool shifted = false;
  if (single) {
    if (!key_table_from_char(text[0], &scan, &shifted)) return false;
    const KeyRow* row = row_by_scan(scan);
    if (is_letter_key(*row)) shifted = shifted != caps_lock;  // Caps Lock already gives the capital
    if (is_letter_key(*row) && (held & (BIOS_CTRL | BIOS_ALT))) shifted = false;
  } else if (!key_table_from_name(text, &scan)) {
    return false;
  }
  if (shifted) held |= BIOS_LEFT_SHIFT;
  uint8_t all = held | (caps_lock ? BIOS_CAPS_LOCK : 0);
  uint16_t key = key_table_keystroke(scan, all);
  if (key == 0) return false;
  *keystroke = key;
  *flags = all;
  return true;
}
