// The phone book file: open or create, the page of ten entries on screen,
// storing an entry, the sort by name and the lookup by tab, the last two over
// a work buffer from the far heap. Each edit replaces the file whole
// (dos_replace_file), so the disk holds the book before or after it. Owns
// `phone_book` and the file's bytes in memory.
#include "dialer/phone_book.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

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

// The header of a new book: format bytes 5 and 1, COM2, no entries.
constexpr PhoneBookHeader FRESH_HEADER = {5, 1, 1, 0};

long entry_offset(int index) { return PHONE_HEADER_SIZE + PHONE_ENTRY_SIZE * index; }

// The bytes of mibophon.dat as the last whole write left them, and the same
// with the edit in progress.
struct PhoneBookImage {
  std::string name;  // the full DOS name, as found at the open
  std::vector<uint8_t> saved;
  std::vector<uint8_t> pending;
};
PhoneBookImage image;

// A file bigger than this is no phone book (at most 65525 bytes) but
// something else in its place.
constexpr long MAX_BOOK_FILE_BYTES = 16L << 20;

void read_at(long offset, void* data, size_t size) {
  const std::vector<uint8_t>& bytes = image.pending;
  if (offset < 0 || size_t(offset) >= bytes.size()) return;
  memcpy(data, bytes.data() + offset, std::min(size, bytes.size() - size_t(offset)));
}

void write_at(long offset, const void* data, size_t size) {
  std::vector<uint8_t>& bytes = image.pending;
  if (bytes.size() < size_t(offset) + size) bytes.resize(size_t(offset) + size, 0);
  memcpy(bytes.data() + offset, data, size);
}

// The pending bytes replace the file whole. A failed write keeps the last
// whole book on disk and in memory; -1 with phone_book.write_error set.
int commit_edit() {
  if (image.pending == image.saved) return 0;  // nothing changed: no write
  if (dos_replace_file(image.name.c_str(), image.pending.data(), image.pending.size()) == 0) {
    image.saved = image.pending;
    phone_book.write_error = 0;
    return 0;
  }
  phone_book.write_error = errno != 0 ? errno : EIO;
  image.pending = image.saved;
  int16_t count = phone_book.header.count;
  read_at(offsetof(PhoneBookHeader, count), &count, sizeof count);
  if (count >= 0 && count <= PHONE_MAX_ENTRIES) phone_book.header.count = count;
  return -1;
}

// A text field read from the file may lack its NUL; nothing shown or sent from
// the page holds more than 19 bytes.
void terminate_texts(PhoneEntry* entry) {
  entry->name[PHONE_TEXT_MAX] = '\0';
  entry->number[PHONE_TEXT_MAX] = '\0';
}

// The entries the file holds after its header, no more than the book addresses.
int whole_entries_in_file() {
  long entries = (long(image.pending.size()) - PHONE_HEADER_SIZE) / PHONE_ENTRY_SIZE;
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

// Names compare as C strings of unsigned bytes, bounded by the field.
bool name_before(const PhoneEntry& a, const PhoneEntry& b) {
  return strncmp(a.name, b.name, PHONE_TEXT_BYTES) < 0;
}

// The entries sorted by name into the pending bytes. false without memory.
bool put_sorted() {
  PhoneEntry* entries = read_all_entries();
  if (entries == nullptr) return false;
  int count = phone_book.header.count;
  std::sort(entries, entries + count, name_before);
  write_at(PHONE_HEADER_SIZE, entries, size_t(count) * sizeof(PhoneEntry));
  far_free(entries);
  return true;
}

// The entry at index into the pending bytes, with the new count when it
// appends. false for an index past the count or a full book.
bool put_entry(int index, const PhoneEntry* entry) {
  int count = phone_book.header.count;
  if (index < 0 || index > count || index >= PHONE_MAX_ENTRIES) return false;
  PhoneEntry stored = *entry;
  terminate_texts(&stored);
  write_at(entry_offset(index), &stored, sizeof stored);
  if (index == count) {
    phone_book.header.count = int16_t(count + 1);
    // The count goes to the file with the entry. Left for the close, a run
    // that never gets there (killed, the power gone) leaves the file one entry
    // past its count, and after the sort that entry is the book's last name,
    // which the next run neither shows nor keeps from being overwritten.
    write_at(offsetof(PhoneBookHeader, count), &phone_book.header.count, sizeof phone_book.header.count);
  }
  return true;
}

// The initial-consonant bits of a lead byte: signed, shifted right by 2.
int initial_bits(char lead) { return static_cast<int8_t>(lead) >> 2; }

}  // namespace

int phone_book_open() {
  memset(phone_book.page, 0, sizeof phone_book.page);
  phone_book.open = false;
  phone_book.write_error = 0;
  image.name = PHONE_BOOK_FILE_NAME;
  dos_full_name(PHONE_BOOK_FILE_NAME, &image.name);
  if (dos_access(image.name.c_str()) != 0) {
    phone_book.header = FRESH_HEADER;
    image.pending.clear();
    write_at(0, &phone_book.header, sizeof phone_book.header);
    if (dos_replace_file(image.name.c_str(), image.pending.data(), image.pending.size()) != 0) return -1;
    image.saved = image.pending;
    phone_book.open = true;
    return 0;
  }
  if (dos_read_file(image.name.c_str(), &image.saved, MAX_BOOK_FILE_BYTES) != 0) return -1;
  image.pending = image.saved;
  // A book that cannot be written is not opened: its edits would be lost.
  FILE* writable = dos_fopen(image.name.c_str(), "r+b");
  if (writable == nullptr) return -1;
  fclose(writable);
  phone_book.open = true;
  phone_book.header = FRESH_HEADER;
  read_at(0, &phone_book.header, sizeof phone_book.header);
  // A count no book can have (damaged) would hide the entries or send the
  // sort and the lookup outside the 16-bit entry area: the book then holds
  // the whole entries the file has, as many as it can address.
  int count = phone_book.header.count;
  if (count < 0 || count > PHONE_MAX_ENTRIES) phone_book.header.count = int16_t(whole_entries_in_file());
  // Likewise a port the BIOS has not: the modem goes back to COM2, as in a new book.
  if (phone_book.header.port > 3) phone_book.header.port = FRESH_HEADER.port;
  return 0;
}

int phone_book_close() {
  if (!phone_book.open) return 0;
  phone_book.open = false;
  write_at(0, &phone_book.header, sizeof phone_book.header);
  return commit_edit();
}

void phone_book_load_page(int top) {
  memset(phone_book.page, 0, sizeof phone_book.page);
  // Only entries of the book: the file may go on past the count (entries
  // appended by a run that never reached its close), and a row shown empty
  // must neither dial a number nor open the editor on an old name.
  int entries = std::clamp(phone_book.header.count - top, 0, PHONE_PAGE_ENTRIES);
  if (entries > 0) read_at(entry_offset(top), phone_book.page, size_t(entries) * sizeof(PhoneEntry));
  for (PhoneEntry& entry : phone_book.page) terminate_texts(&entry);
}

int phone_book_store_entry(int index, const PhoneEntry* entry) {
  phone_book.write_error = 0;
  if (!phone_book.open || !put_entry(index, entry)) return -1;
  return commit_edit();
}

int phone_book_sort() {
  phone_book.write_error = 0;
  if (!phone_book.open || !put_sorted()) return -1;
  return commit_edit();
}

int phone_book_store_sorted(int index, const PhoneEntry* entry) {
  phone_book.write_error = 0;
  if (!phone_book.open || !put_entry(index, entry)) return -1;
  bool sorted = put_sorted();
  if (commit_edit() != 0) return -1;
  return sorted ? 0 : 1;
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
