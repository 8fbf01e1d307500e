// The phone book mibophon.dat: a 5-byte header (two format bytes, the modem's
// serial port, the entry count) and 42-byte entries kept in name order. Open,
// page loading, storing, sorting and the lookup by initial-consonant tab.
// Owns `phone_book`: the header in memory, the page buffer, whether the file is open.
#pragma once
#include <cstdint>
#include <cstdio>

#include "formats/phone_records.h"

constexpr int PHONE_PAGE_ENTRIES = 10;  // entries of one page on screen
constexpr int PHONE_TAB_COUNT = 14;     // initial-consonant tabs 가 ... 하
// phone_book_find_initial: no entry lies under the tab (-1 is "no memory").
constexpr int PHONE_NO_MATCH = -2;

// The book while the dialer is open.
struct PhoneBook {
  PhoneBookHeader header;               // port and count change here; the file gets the port at close
  bool open;                            // mibophon.dat is read and may be written, from open to close
  int write_error;                      // errno of the last write that failed, 0 when it was written
  PhoneEntry page[PHONE_PAGE_ENTRIES];  // slot k: entry top + k; zero bytes past the end of the book
};
extern PhoneBook phone_book;

// The tab labels 가 나 다 라 마 바 사 아 자 차 카 타 파 하 (tab 1 is index 0).
extern const char* const PHONE_TAB_LABELS[PHONE_TAB_COUNT];

// Opens mibophon.dat, creating it as 05 01 01 00 00 when it does not exist,
// and reads the header; clears the page buffer. 0, or -1 (errno) when the
// file can neither be created nor read, or cannot be written.
int phone_book_open();
// Writes the header from memory at offset 0 and closes the file. 0, or -1
// when the write failed (write_error).
int phone_book_close();
// The entries top ... top + 9 into the page buffer; slots past the end stay zero.
void phone_book_load_page(int top);
// Writes entry at index; index = count appends it and writes the new count
// into the file's header at once (the port waits for the close).
// 0, or -1 (nothing written) for an index past the count or a full book.
//
// Each write below replaces the file whole. A write that fails (a full disk,
// an I/O error) returns -1 with write_error set, and the file and the count
// in memory keep the last whole book.
int phone_book_store_entry(int index, const PhoneEntry* entry);
// Stores the entry as phone_book_store_entry does and sorts the book, both
// in one write: 0, 1 when the far heap had no room for the sort (the entry
// stored where it was written), -1 for a refusal or a failed write.
int phone_book_store_sorted(int index, const PhoneEntry* entry);
// Sorts the entries by name, bytes compared unsigned; not stable. 0, or -1
// when the far heap has no room for the work buffer.
int phone_book_sort();
// The index of the first entry whose name starts with the initial consonant
// of tab (1-14), PHONE_NO_MATCH, or -1 when the far heap has no room.
int phone_book_find_initial(int tab);
