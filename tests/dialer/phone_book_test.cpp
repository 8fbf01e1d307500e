// The phone book file as the dialer uses it: creation, the header carried
// through open and close, pages near the end of the book, the sort by unsigned
// bytes, the tab lookup, the 19-byte fields, a full book and a short far heap.
#include "dialer/phone_book.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include <cstring>
#include <string>
#include <vector>

#include "hangul/johab_text.h"
#include "platform/farheap.h"
#include "tests/support/temp_drive.h"

namespace {

using Bytes = std::vector<uint8_t>;

PhoneEntry make_entry(const char* name, const char* number = "123") {
  PhoneEntry entry{};
  strncpy(entry.name, name, sizeof entry.name - 1);
  strncpy(entry.number, number, sizeof entry.number - 1);
  return entry;
}

// A book file: header (5, 1, port, count) and the entries.
Bytes book_file(const std::vector<PhoneEntry>& entries, int count, uint8_t port = 1) {
  Bytes bytes = {5, 1, port, uint8_t(count & 0xFF), uint8_t(count >> 8)};
  for (const PhoneEntry& entry : entries) {
    const auto* raw = reinterpret_cast<const uint8_t*>(&entry);
    bytes.insert(bytes.end(), raw, raw + sizeof entry);
  }
  return bytes;
}

std::vector<PhoneEntry> entries_of(const std::vector<const char*>& names) {
  std::vector<PhoneEntry> entries;
  for (const char* name : names) entries.push_back(make_entry(name));
  return entries;
}

// The names of the entries in the file, in file order.
std::vector<std::string> names_on_disk(const TempDrive& drive) {
  Bytes bytes = drive.read(PHONE_BOOK_FILE_NAME);
  std::vector<std::string> names;
  for (size_t at = PHONE_HEADER_SIZE; at + PHONE_ENTRY_SIZE <= bytes.size(); at += PHONE_ENTRY_SIZE) {
    PhoneEntry entry;
    memcpy(&entry, &bytes[at], sizeof entry);
    names.emplace_back(entry.name, strnlen(entry.name, sizeof entry.name));
  }
  return names;
}

class PhoneBookTest : public ::testing::Test {
 protected:
  void TearDown() override {
    far_heap_set_budget(-1);
    phone_book_close();
  }
  void open_with(const std::vector<const char*>& names) {
    drive_.write(PHONE_BOOK_FILE_NAME, book_file(entries_of(names), int(names.size())));
    ASSERT_GE(phone_book_open(), 0);
  }
  TempDrive drive_;
};

TEST_F(PhoneBookTest, FreshBookIsTheFiveHeaderBytes) {
  ASSERT_FALSE(drive_.exists(PHONE_BOOK_FILE_NAME));
  ASSERT_GE(phone_book_open(), 0);
  EXPECT_EQ(drive_.read(PHONE_BOOK_FILE_NAME), (Bytes{5, 1, 1, 0, 0}));
  EXPECT_EQ(phone_book.header.port, 1);
  EXPECT_EQ(int(phone_book.header.count), 0);
  phone_book_close();
  EXPECT_EQ(drive_.read(PHONE_BOOK_FILE_NAME), (Bytes{5, 1, 1, 0, 0}));
}

TEST_F(PhoneBookTest, OpenAndCloseWithoutChangeKeepsEveryByte) {
  Bytes original = book_file(entries_of({"A", "B"}), 2, 3);
  original[0] = 9;  // format bytes are carried, never interpreted
  original[1] = 7;
  drive_.write(PHONE_BOOK_FILE_NAME, original);
  ASSERT_GE(phone_book_open(), 0);
  EXPECT_EQ(phone_book.header.port, 3);
  phone_book_close();
  EXPECT_EQ(drive_.read(PHONE_BOOK_FILE_NAME), original);
}

TEST_F(PhoneBookTest, CannotOpenWhenTheFileCanNeitherBeCreatedNorOpened) {
  std::filesystem::create_directory(drive_.path(PHONE_BOOK_FILE_NAME));
  EXPECT_EQ(phone_book_open(), -1);
}

TEST_F(PhoneBookTest, PageNearTheEndOfTheBookLeavesTheRestZero) {
  std::vector<PhoneEntry> entries;
  for (int i = 0; i < 23; i++) entries.push_back(make_entry((std::string("n") + std::to_string(i)).c_str()));
  drive_.write(PHONE_BOOK_FILE_NAME, book_file(entries, 23));
  ASSERT_GE(phone_book_open(), 0);
  phone_book_load_page(20);
  for (int k = 0; k < 3; k++)
    EXPECT_STREQ(phone_book.page[k].name, (std::string("n") + std::to_string(20 + k)).c_str());
  PhoneEntry zero{};
  for (int k = 3; k < PHONE_PAGE_ENTRIES; k++) EXPECT_EQ(memcmp(&phone_book.page[k], &zero, sizeof zero), 0) << k;
}

// Entries appended after the last close whose count never reached the header
// (the program was killed) lie past the end of the book: they read as zero.
TEST_F(PhoneBookTest, EntriesPastTheCountReadAsZero) {
  drive_.write(PHONE_BOOK_FILE_NAME, book_file(entries_of({"A", "B", "C"}), 2));
  ASSERT_GE(phone_book_open(), 0);
  phone_book_load_page(0);
  EXPECT_STREQ(phone_book.page[1].name, "B");
  PhoneEntry zero{};
  EXPECT_EQ(memcmp(&phone_book.page[2], &zero, sizeof zero), 0);
  // A page that starts at the end of the book holds nothing at all.
  phone_book_load_page(2);
  EXPECT_EQ(memcmp(&phone_book.page[0], &zero, sizeof zero), 0);
}

// A file shorter than its count: the missing entries read as empty ones.
TEST_F(PhoneBookTest, MissingEntriesOfAShortFileReadAsEmpty) {
  drive_.write(PHONE_BOOK_FILE_NAME, book_file(entries_of({"B", "A"}), 4));
  ASSERT_GE(phone_book_open(), 0);
  EXPECT_EQ(phone_book_sort(), 0);
  phone_book_load_page(0);
  EXPECT_STREQ(phone_book.page[0].name, "");
  EXPECT_STREQ(phone_book.page[1].name, "");
  EXPECT_STREQ(phone_book.page[2].name, "A");
  EXPECT_STREQ(phone_book.page[3].name, "B");
}

TEST_F(PhoneBookTest, SortOrdersNamesByUnsignedBytes) {
  struct Case {
    std::vector<const char*> given;
    std::vector<const char*> sorted;
  };
  const Case cases[] = {
      {{"나"_johab, "강"_johab, "Kim", "가나"_johab}, {"Kim", "가나"_johab, "강"_johab, "나"_johab}},
      {{"까치"_johab, "김"_johab, "가방"_johab}, {"가방"_johab, "김"_johab, "까치"_johab}},
      {{"b", "", "a"}, {"", "a", "b"}},
  };
  for (const Case& c : cases) {
    open_with(c.given);
    ASSERT_EQ(phone_book_sort(), 0);
    std::vector<std::string> expected(c.sorted.begin(), c.sorted.end());
    EXPECT_EQ(names_on_disk(drive_), expected);
    phone_book_close();
  }
}

TEST_F(PhoneBookTest, TabFindsTheFirstNameWithItsInitialConsonant) {
  open_with({"가방"_johab, "김"_johab, "까치"_johab, "Lee", "나비"_johab, "노을"_johab, "하늘"_johab});
  EXPECT_EQ(phone_book_find_initial(1), 0);   // 가: 가방 (김 has ㄱ too)
  EXPECT_EQ(phone_book_find_initial(2), 4);   // 나: 나비
  EXPECT_EQ(phone_book_find_initial(14), 6);  // 하: 하늘
  EXPECT_EQ(phone_book_find_initial(3), PHONE_NO_MATCH);
  // 까치 (a double consonant) and Lee (ASCII) lie under no tab.
  for (int tab = 1; tab <= PHONE_TAB_COUNT; tab++) {
    int found = phone_book_find_initial(tab);
    EXPECT_NE(found, 2) << tab;
    EXPECT_NE(found, 3) << tab;
  }
  phone_book_close();
  open_with({"가"_johab, "나"_johab});
  EXPECT_EQ(phone_book_find_initial(14), PHONE_NO_MATCH);
}

TEST_F(PhoneBookTest, TabLabelsStartWithTheirLeadBytes) {
  const uint8_t leads[PHONE_TAB_COUNT] = {0x88, 0x90, 0x94, 0x9C, 0xA0, 0xA4, 0xAC,
                                          0xB4, 0xB8, 0xC0, 0xC4, 0xC8, 0xCC, 0xD0};
  for (int t = 0; t < PHONE_TAB_COUNT; t++) EXPECT_EQ(uint8_t(PHONE_TAB_LABELS[t][0]), leads[t]) << t;
}

// The count reaches the file with the appended entry; the port only at close.
TEST_F(PhoneBookTest, StoringAppendsOrOverwritesAndTheCountReachesTheFileWithTheEntry) {
  open_with({"A"});
  phone_book.header.port = 3;
  PhoneEntry b = make_entry("B", "555-1234");
  ASSERT_EQ(phone_book_store_entry(1, &b), 0);
  EXPECT_EQ(int(phone_book.header.count), 2);
  Bytes before_close = drive_.read(PHONE_BOOK_FILE_NAME);
  EXPECT_EQ(before_close.size(), size_t(5 + 2 * 42));
  EXPECT_EQ(before_close[3], 2);
  EXPECT_EQ(before_close[4], 0);
  EXPECT_EQ(before_close[2], 1);
  PhoneEntry c = make_entry("C");
  ASSERT_EQ(phone_book_store_entry(0, &c), 0);
  EXPECT_EQ(int(phone_book.header.count), 2);
  EXPECT_EQ(phone_book_store_entry(3, &c), -1);  // no gaps
  phone_book_close();
  Bytes after = drive_.read(PHONE_BOOK_FILE_NAME);
  EXPECT_EQ(after.size(), size_t(5 + 2 * 42));
  EXPECT_EQ(after[2], 3);
  EXPECT_EQ(after[3], 2);
  EXPECT_EQ(names_on_disk(drive_), (std::vector<std::string>{"C", "B"}));
}

// A write that fails leaves the file and the count as they were; the entry
// stored and sorted in one write when it can be written.
TEST_F(PhoneBookTest, AFailedWriteKeepsTheLastWholeBook) {
  open_with({"nara", "bada"});
  Bytes before = drive_.read(PHONE_BOOK_FILE_NAME);
  std::filesystem::permissions(drive_.path(PHONE_BOOK_FILE_NAME), std::filesystem::perms::owner_read);
  PhoneEntry entry{};
  strcpy(entry.name, "gana");
  EXPECT_EQ(phone_book_store_sorted(2, &entry), -1);
  EXPECT_EQ(phone_book.write_error, EACCES);
  EXPECT_EQ(int(phone_book.header.count), 2);
  EXPECT_EQ(phone_book_sort(), -1);
  phone_book.header.port = 3;  // the port is written at the close
  EXPECT_EQ(phone_book_close(), -1);
  EXPECT_EQ(drive_.read(PHONE_BOOK_FILE_NAME), before);
  std::filesystem::permissions(drive_.path(PHONE_BOOK_FILE_NAME),
                               std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  ASSERT_GE(phone_book_open(), 0);
  EXPECT_EQ(phone_book_store_sorted(2, &entry), 0);
  EXPECT_EQ(names_on_disk(drive_), (std::vector<std::string>{"bada", "gana", "nara"}));
}

TEST_F(PhoneBookTest, StoredTextsNeverHoldMoreThanNineteenBytes) {
  open_with({});
  PhoneEntry entry;
  memset(&entry, 'x', sizeof entry);  // fields without a NUL
  ASSERT_EQ(phone_book_store_entry(0, &entry), 0);
  phone_book_close();
  Bytes bytes = drive_.read(PHONE_BOOK_FILE_NAME);
  EXPECT_EQ(bytes[5 + 2 + 19], 0);
  EXPECT_EQ(bytes[5 + 22 + 19], 0);
  // And a file written elsewhere with full fields shows at most 19 bytes.
  drive_.write(PHONE_BOOK_FILE_NAME, book_file({entry}, 1));
  ASSERT_GE(phone_book_open(), 0);
  phone_book_load_page(0);
  EXPECT_EQ(strlen(phone_book.page[0].name), 19u);
  EXPECT_EQ(strlen(phone_book.page[0].number), 19u);
}

// The format addresses 1560 entries: one more is refused and nothing is lost.
TEST_F(PhoneBookTest, FullBookRefusesAnotherEntry) {
  std::vector<PhoneEntry> entries(PHONE_MAX_ENTRIES, make_entry("A"));
  Bytes full = book_file(entries, PHONE_MAX_ENTRIES);
  drive_.write(PHONE_BOOK_FILE_NAME, full);
  ASSERT_GE(phone_book_open(), 0);
  PhoneEntry extra = make_entry("B");
  EXPECT_EQ(phone_book_store_entry(PHONE_MAX_ENTRIES, &extra), -1);
  EXPECT_EQ(int(phone_book.header.count), PHONE_MAX_ENTRIES);
  EXPECT_EQ(phone_book_store_entry(PHONE_MAX_ENTRIES - 1, &extra), 0);
  EXPECT_EQ(phone_book_sort(), 0);
  phone_book_close();
  Bytes after = drive_.read(PHONE_BOOK_FILE_NAME);
  EXPECT_EQ(after.size(), full.size());
  EXPECT_EQ(names_on_disk(drive_).back(), "B");
}

// A count no book can have is replaced by the whole entries of the file (at
// most what the format addresses), a damaged port by COM2; nothing is lost.
TEST_F(PhoneBookTest, DamagedHeaderTakesTheEntriesTheFileHolds) {
  struct Case {
    int count;    // in the header
    int entries;  // whole entries in the file
    int expected;
  };
  for (Case c : {Case{-5, 2, 2}, Case{30000, 2, 2}, Case{-1, 0, 0}, Case{1561, 1570, PHONE_MAX_ENTRIES}}) {
    std::vector<PhoneEntry> entries(c.entries, make_entry("B"));
    if (c.entries > 1) entries[1] = make_entry("A");
    Bytes file = book_file(entries, c.count & 0xFFFF, 9);
    file.push_back(0x41);  // the start of one more entry, cut short
    drive_.write(PHONE_BOOK_FILE_NAME, file);
    ASSERT_GE(phone_book_open(), 0);
    EXPECT_EQ(phone_book.header.port, 1);
    EXPECT_EQ(int(phone_book.header.count), c.expected) << c.count;
    EXPECT_EQ(phone_book_sort(), 0);
    EXPECT_NE(phone_book_find_initial(1), -1);
    phone_book_close();
    Bytes after = drive_.read(PHONE_BOOK_FILE_NAME);
    EXPECT_EQ(after[3] | after[4] << 8, c.expected);
    if (c.entries == 2) {
      EXPECT_EQ(names_on_disk(drive_), (std::vector<std::string>{"A", "B"}));
    }
  }
}

TEST_F(PhoneBookTest, ShortFarHeapFailsSortAndLookupAndChangesNothing) {
  open_with({"나"_johab, "가"_johab});
  Bytes before = drive_.read(PHONE_BOOK_FILE_NAME);
  far_heap_set_budget(far_heap_used() + 3 * 42 - 1);  // one byte short of count + 1 entries
  EXPECT_EQ(phone_book_sort(), -1);
  EXPECT_EQ(phone_book_find_initial(1), -1);
  EXPECT_EQ(drive_.read(PHONE_BOOK_FILE_NAME), before);
  far_heap_set_budget(far_heap_used() + 3 * 42);
  EXPECT_EQ(phone_book_find_initial(1), 1);
  EXPECT_EQ(phone_book_sort(), 0);
  EXPECT_EQ(far_heap_used(), 0u);
}

}  // namespace
