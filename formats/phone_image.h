// The phone book mibophon.dat as a whole image in memory, and what the dialer
// and the command-line tools share about it: the header of a new book, the
// name order and the texts made safe to show. No global state.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "formats/phone_records.h"

// The header of a new book: format bytes 5 and 1, COM2, no entries.
constexpr PhoneBookHeader FRESH_PHONE_HEADER = {5, 1, 1, 0};

// The whole file: the header, the entries of its count, and whatever bytes the
// file holds past them (a run that never reached its close leaves some).
struct PhoneBookImage {
  PhoneBookHeader header = FRESH_PHONE_HEADER;
  std::vector<PhoneEntry> entries;
  std::vector<uint8_t> trailing;
};

// The dialer's order: names compared as C strings of unsigned bytes, bounded
// by the field.
bool phone_name_before(const PhoneEntry& a, const PhoneEntry& b);
// Sorts as the dialer sorts (not stable).
void sort_phone_entries(PhoneEntry* entries, int count);
// A text field read from the file may lack its NUL.
void terminate_phone_texts(PhoneEntry* entry);

// A missing file reads as a new book. A count no book can have is taken as
// the whole entries the file holds, as the dialer does. false with *error.
bool read_phone_image(const std::string& file, PhoneBookImage* image, std::string* error);
// The file's bytes: header (with the count of entries), entries, trailing bytes.
std::vector<uint8_t> phone_image_bytes(const PhoneBookImage& image);
