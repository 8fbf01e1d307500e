// The phone book mibophon.dat as it lies on disk: a 5-byte header (two
// format bytes, the modem's serial port, the entry count) and 42-byte entries
// kept in name order. Layouts and sizes only.
#pragma once
#include <cstdint>

constexpr const char* PHONE_BOOK_FILE_NAME = "mibophon.dat";

constexpr int PHONE_TEXT_BYTES = 20;  // name and number fields, NUL included
constexpr int PHONE_TEXT_MAX = 19;    // bytes of a name or number before its NUL
// Entry offsets and transfer sizes are 16-bit: 1560 x 42 = 65520 bytes of entries.
constexpr int PHONE_MAX_ENTRIES = 1560;

// The records are packed, as in the file; read the 16-bit count by value.
#pragma pack(push, 1)
struct PhoneBookHeader {
  uint8_t format_a;  // 5 when created; carried unchanged
  uint8_t format_b;  // 1 when created; carried unchanged
  uint8_t port;      // the modem's serial port, 0-3 for COM1-COM4; 1 when created
  int16_t count;     // entries in the file
};
static_assert(sizeof(PhoneBookHeader) == 5, "PhoneBookHeader is the 5-byte file header");

struct PhoneEntry {
  uint8_t reserved[2];            // never interpreted
  char name[PHONE_TEXT_BYTES];    // Johab, NUL-terminated, at most 19 bytes
  char number[PHONE_TEXT_BYTES];  // ASCII as typed, sent to the modem unchanged
};
static_assert(sizeof(PhoneEntry) == 42, "PhoneEntry is a 42-byte file record");
#pragma pack(pop)

constexpr long PHONE_HEADER_SIZE = 5;
constexpr long PHONE_ENTRY_SIZE = 42;
