// What mibo-phone import and mibo-menu import-desktop read from outside: the
// book's own text, vCard, CSV and desktop entries. Any text is taken or
// refused with its problems; every entry taken fits the book, and the book's
// text reads back to the same bytes.
#include <cstring>
#include <string>
#include <vector>

#include "commands/desktop_entry.h"
#include "commands/phone_text.h"
#include "fuzz/fuzz_drive.h"

namespace {

void expect_entries_fit(const std::vector<PhoneEntry>& entries) {
  for (const PhoneEntry& entry : entries)
    fuzz::expect(strnlen(entry.name, PHONE_TEXT_BYTES) <= size_t(PHONE_TEXT_MAX) &&
                     strnlen(entry.number, PHONE_TEXT_BYTES) <= size_t(PHONE_TEXT_MAX),
                 "an entry's texts fit their fields");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  ProblemList problems;
  std::vector<PhoneEntry> entries;
  fuzz::expect(import_vcard(text, &entries, &problems) == problems.empty(), "a vCard is taken without problems");
  expect_entries_fit(entries);
  problems.clear();
  entries.clear();
  fuzz::expect(import_csv(text, &entries, &problems) == problems.empty(), "a CSV file is taken without problems");
  expect_entries_fit(entries);

  PhoneBookImage book;
  problems.clear();
  if (import_phone_text(text, &book, &problems)) {
    PhoneBookImage back;
    problems.clear();
    fuzz::expect(import_phone_text(export_phone_text(book), &back, &problems), "the book's text reads back");
    fuzz::expect(back.entries.size() == book.entries.size() && back.trailing == book.trailing &&
                     std::memcmp(&back.header, &book.header, sizeof book.header) == 0,
                 "the book's text reads back to the same header and count");
    for (size_t i = 0; i < book.entries.size(); i++)
      fuzz::expect(std::memcmp(&back.entries[i], &book.entries[i], sizeof(PhoneEntry)) == 0,
                   "the book's text reads back to the same entries");
  }

  DesktopEntry entry;
  parse_desktop_entry(text, &entry);
  return 0;
}
