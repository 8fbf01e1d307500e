// The phone book file: open or create, the page of ten entries on screen,
// storing an entry in place, the sort by name and the lookup by tab, the last
// two over a work buffer from the far heap. Owns `phone_book`.
#include "dialer/phone_book.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "formats/phone_image.h"
#include "hangul/johab_text.h"
#include "platform/dos.h"
#include "platform/farheap.h"

PhoneBook phone_book;

// clang-format off
const char* const PHONE_TAB_LABELS[PHONE_TAB_COUNT] = {
    "가"_johab,  // 1  ㄱ, lead byte 0x88
    "나"_johab,  // 2  ㄴ, 0x90
    "다"_johab,  // 3  ㄷ, 0x94
    "라"_johab,  // 4  ㄹ, 0x9C
    "마"_johab,  // 5  ㅁ, 0xA0
    "바"_johab,  // 6  ㅂ, 0xA4
    "사"_johab,  // 7  ㅅ, 0xAC
    "아"_johab,  // 8  ㅇ, 0xB4
    "자"_johab,  // 9  ㅈ, 0xB8
    "차"_johab,  // 10 ㅊ, 0xC0
    "카"_johab,  // 11 ㅋ, 0xC4
    "타"_johab,  // 12 ㅌ, 0xC8
    "파"_johab,  // 13 ㅍ, 0xCC
    "하"_johab,  // 14 ㅎ, 0xD0
};
// clang-format on

namespace {

long entry_offset(int index) { return PHONE_HEADER_SIZE + PHONE_ENTRY_SIZE * index; }

void read_at(long offset, void* data, size_t size) {
  if (fseek(phone_book.stream, offset, SEEK_SET) == 0) fread(data, 1, size, phone_book.stream);
}

void write_at(long offset, const void* data, size_t size) {
  if (fseek(phone_book.stream, offset, SEEK_SET) == 0) fwrite(data, 1, size, phone_book.stream);
  fflush(phone_book.stream);
}

// The entries the file holds after its header, no more than the book addresses.
int whole_entries_in_file() {
  if (fseek(phone_book.stream, 0, SEEK_END) != 0) return 0;
  long entries = (ftell(phone_book.stream) - PHONE_HEADER_SIZE) / PHONE_ENTRY_SIZE;
  return int(std::clamp(entries, 0L, long(PHONE_MAX_ENTRIES)));
}

// count + 1 zeroed entries from the far heap holding all entries of the file
// (a file shorter than its count gives zero entries at the end), or nullptr.
PhoneEntry* read_all_entries() {
  int count = phone_book.header.count;
  uint32_t bytes = uint32_t(count + 1) * sizeof(PhoneEntry);
  auto* entries = static_cast<PhoneEntry*>(far_alloc(bytes));
  if (entries == nullptr) return nullptr;
  memset(entries, 0, bytes);
  read_at(PHONE_HEADER_SIZE, entries, size_t(count) * sizeof(PhoneEntry));
  return entries;
}

// The initial-consonant bits of a lead byte: signed, shifted right by 2.
int initial_bits(char lead) { return static_cast<int8_t>(lead) >> 2; }

}  // namespace

int phone_book_open() {
  memset(phone_book.page, 0, sizeof phone_book.page);
  phone_book.stream = nullptr;
  if (dos_access(PHONE_BOOK_FILE_NAME) != 0) {
    phone_book.stream = dos_fopen(PHONE_BOOK_FILE_NAME, "w+b");
    if (phone_book.stream == nullptr) return -1;
    phone_book.header = FRESH_PHONE_HEADER;
    write_at(0, &phone_book.header, sizeof phone_book.header);
    return fileno(phone_book.stream);
  }
  phone_book.stream = dos_fopen(PHONE_BOOK_FILE_NAME, "r+b");
  if (phone_book.stream == nullptr) return -1;
  phone_book.header = FRESH_PHONE_HEADER;
  read_at(0, &phone_book.header, sizeof phone_book.header);
  // A count no book can have (damaged) would hide the entries or send the
  // sort and the lookup outside the 16-bit entry area: the book then holds
  // the whole entries the file has, as many as it can address.
  int count = phone_book.header.count;
  if (count < 0 || count > PHONE_MAX_ENTRIES) phone_book.header.count = int16_t(whole_entries_in_file());
  // Likewise a port the BIOS has not: the modem goes back to COM2, as in a new book.
  if (phone_book.header.port > 3) phone_book.header.port = FRESH_PHONE_HEADER.port;
  return fileno(phone_book.stream);
}

void phone_book_close() {
  if (phone_book.stream == nullptr) return;
  write_at(0, &phone_book.header, sizeof phone_book.header);
  fclose(phone_book.stream);
  phone_book.stream = nullptr;
}

void phone_book_load_page(int top) {
  memset(phone_book.page, 0, sizeof phone_book.page);
  // Only entries of the book: the file may go on past the count (entries
  // appended by a run that never reached its close), and a row shown empty
  // must neither dial a number nor open the editor on an old name.
  int entries = std::clamp(phone_book.header.count - top, 0, PHONE_PAGE_ENTRIES);
  if (entries > 0) read_at(entry_offset(top), phone_book.page, size_t(entries) * sizeof(PhoneEntry));
  for (PhoneEntry& entry : phone_book.page) terminate_phone_texts(&entry);
}

int phone_book_store_entry(int index, const PhoneEntry* entry) {
  int count = phone_book.header.count;
  if (index < 0 || index > count || index >= PHONE_MAX_ENTRIES) return -1;
  PhoneEntry stored = *entry;
  terminate_phone_texts(&stored);
  write_at(entry_offset(index), &stored, sizeof stored);
  if (index == count) {
    phone_book.header.count = int16_t(count + 1);
    // The count goes to the file with the entry. Left for the close, a run
    // that never gets there (killed, the power gone) leaves the file one entry
    // past its count, and after the sort that entry is the book's last name,
    // which the next run neither shows nor keeps from being overwritten.
    write_at(offsetof(PhoneBookHeader, count), &phone_book.header.count, sizeof phone_book.header.count);
  }
  return 0;
}

int phone_book_sort() {
  PhoneEntry* entries = read_all_entries();
  if (entries == nullptr) return -1;
  int count = phone_book.header.count;
  sort_phone_entries(entries, count);
  write_at(PHONE_HEADER_SIZE, entries, size_t(count) * sizeof(PhoneEntry));
  far_free(entries);
  return 0;
}

int phone_book_find_initial(int tab) {
  if (tab < 1 || tab > PHONE_TAB_COUNT) return PHONE_NO_MATCH;
  PhoneEntry* entries = read_all_entries();
  if (entries == nullptr) return -1;
  int wanted = initial_bits(PHONE_TAB_LABELS[tab - 1][0]);
  int found = PHONE_NO_MATCH;
  for (int i = 0; i < phone_book.header.count; i++) {
    if (initial_bits(entries[i].name[0]) == wanted) {
      found = i;
      break;
    }
  }
  far_free(entries);
  return found;
}
