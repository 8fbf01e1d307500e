// mibophon.dat as the dialer reads it: the header, every page of entries with
// their names and numbers drawn, the sort, the lookup under each tab and an
// entry stored, in a file the input makes.
#include <cstring>

#include "dialer/phone_book.h"
#include "fuzz/fuzz_drive.h"
#include "hangul/font.h"
#include "screen/graphics.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::start_drive();
  if (graphics_start(0) != 0 || font_init() != 0) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::write_file(PHONE_BOOK_FILE_NAME, data, size);
  if (phone_book_open() < 0) return 0;
  int count = phone_book.header.count;
  fuzz::expect(count >= 0 && count <= PHONE_MAX_ENTRIES, "the entry count is in range");
  // Pages of a long book: the first few and the last.
  for (int top = 0; top < count && top < 5 * PHONE_PAGE_ENTRIES; top += PHONE_PAGE_ENTRIES) {
    phone_book_load_page(top);
    for (const PhoneEntry& entry : phone_book.page) {
      draw_text(8, 8, entry.name);
      draw_text(8, 24, entry.number);
    }
  }
  phone_book_load_page(count > PHONE_PAGE_ENTRIES ? count - PHONE_PAGE_ENTRIES : 0);
  phone_book_sort();
  for (int tab = 1; tab <= PHONE_TAB_COUNT; ++tab) phone_book_find_initial(tab);
  PhoneEntry entry{};
  std::strcpy(entry.name, "fuzz");
  std::strcpy(entry.number, "123");
  phone_book_store_entry(count, &entry);
  phone_book_close();
  return 0;
}
