// The menu definition and options files: fresh creation, record and block
// writes, removing and moving top-level records with their group blocks, the
// header on disk whenever the count changes, and no memory for the work buffer.
#include <cstdio>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <cstring>
#include <string>

#include "hangul/johab_text.h"
#include "appcore/menu_file.h"
#include "platform/farheap.h"
#include "tests/support/temp_drive.h"

namespace fs = std::filesystem;

namespace {

// "p" and 3 give "p3" (formatted, since gcc 12 at -O3 warns falsely on a
// literal added to a std::string).
std::string numbered(const char* prefix, int n, const char* infix = "", int m = -1) {
  char text[32];
  if (m < 0)
    std::snprintf(text, sizeof text, "%s%d", prefix, n);
  else
    std::snprintf(text, sizeof text, "%s%d%s%d", prefix, n, infix, m);
  return text;
}

MenuItem program_item(const std::string& title) {
  MenuItem item{};
  item.icon = 1;
  // At most 12 bytes; the zeroed field keeps its terminator.
  memcpy(item.title, title.data(), std::min<size_t>(title.size(), MENU_TITLE_MAX));
  strcpy(item.workdir, "c:\\");
  strcpy(item.program, "z:\\usr\\bin\\top");
  return item;
}

MenuItem group_item(const std::string& title, int members) {
  MenuItem item = program_item(title);
  item.workdir[0] = item.program[0] = 0;
  item.is_group = 1;
  item.member_count = int16_t(members);
  return item;
}

// The title of the record stored at offset in the file's bytes.
std::string title_at(const std::vector<uint8_t>& file, long offset) {
  MenuItem item;
  memcpy(&item, file.data() + offset, sizeof item);
  item.title[sizeof item.title - 1] = 0;
  return item.title;
}

long record_at(int k) { return MENU_TABLE_OFFSET + (k - 1) * MENU_RECORD_SIZE; }
long member_at(int g, int m) { return MENU_BLOCKS_OFFSET + (g - 1) * MENU_BLOCK_SIZE + m * MENU_RECORD_SIZE; }

// The tables and header the operations work on, compared byte by byte.
bool same_tables(const MenuFile& a, const MenuFile& b) {
  return memcmp(a.items, b.items, sizeof a.items) == 0 && a.item_count == b.item_count &&
         memcmp(a.group_items, b.group_items, sizeof a.group_items) == 0 &&
         memcmp(&a.header, &b.header, sizeof a.header) == 0;
}

int16_t count_on_disk(const TempDrive& drive) {
  std::vector<uint8_t> file = drive.read(MENU_FILE_NAME);
  return int16_t(file[2] | file[3] << 8);
}

class MenuFileTest : public ::testing::Test {
 protected:
  void TearDown() override {
    close_menu_file();
    MenuOptions ignored{};
    save_options(&ignored);
    far_heap_set_budget(-1);
  }

  // Records 1..n titled "p1".."pn"; the records at group_slots are groups of
  // three members titled "g<slot>m<member>".
  void make_menu(int n, std::initializer_list<int> group_slots) {
    ASSERT_EQ(load_menu_file(), 0);
    for (int k = 1; k <= n; k++) menu_file.items[k - 1] = program_item(numbered("p", k));
    for (int g : group_slots) {
      menu_file.items[g - 1] = group_item(numbered("p", g), 3);
      memset(menu_file.group_items, 0, sizeof menu_file.group_items);
      for (int m = 0; m < 3; m++) menu_file.group_items[m] = program_item(numbered("g", g, "m", m));
      write_record_block(g);
    }
    menu_file.item_count = int16_t(n);
    write_record_block(0);
  }

  TempDrive drive;
};

TEST_F(MenuFileTest, FreshStartCreatesBothFiles) {
  ASSERT_EQ(load_menu_file(), 0);
  MenuOptions options{};
  ASSERT_EQ(load_options(&options), 0);
  EXPECT_EQ(menu_file.item_count, 0);
  EXPECT_EQ(options.popup_mode, 1);
  EXPECT_EQ(options.bar_open, 0);
  EXPECT_EQ(options.frame_style, 3);

  std::vector<uint8_t> def = drive.read(MENU_FILE_NAME);
  ASSERT_EQ(def.size(), 18187u);
  std::vector<uint8_t> expected_def(18187, 0);
  expected_def[0] = 1;
  expected_def[1] = 5;
  EXPECT_EQ(def, expected_def);

  std::vector<uint8_t> optn = drive.read(OPTIONS_FILE_NAME);
  std::vector<uint8_t> expected_optn(128, 0);
  expected_optn[0] = 1;
  expected_optn[2] = 3;
  EXPECT_EQ(optn, expected_optn);
}

TEST_F(MenuFileTest, ReservedOptionBytesSurviveARun) {
  std::vector<uint8_t> stored(128);
  for (int i = 0; i < 128; i++) stored[i] = uint8_t(i * 7 + 1);
  stored[0] = 0;
  stored[1] = 1;
  stored[2] = 2;
  drive.write(OPTIONS_FILE_NAME, stored);

  MenuOptions options{};
  ASSERT_EQ(load_options(&options), 0);
  EXPECT_EQ(options.popup_mode, 0);
  EXPECT_EQ(options.bar_open, 1);
  EXPECT_EQ(options.frame_style, 2);
  options.popup_mode = 1;
  options.bar_open = 0;
  options.frame_style = 0;
  ASSERT_EQ(save_options(&options), 0);

  std::vector<uint8_t> after = drive.read(OPTIONS_FILE_NAME);
  ASSERT_EQ(after.size(), 128u);
  EXPECT_EQ(after[0], 1);
  EXPECT_EQ(after[1], 0);
  EXPECT_EQ(after[2], 0);
  EXPECT_TRUE(std::equal(after.begin() + 3, after.end(), stored.begin() + 3));
}

// A short or damaged options file gives the defaults for what it lacks.
TEST_F(MenuFileTest, ShortOrDamagedOptionsFile) {
  struct Case {
    std::vector<uint8_t> bytes;
    uint8_t popup_mode, frame_style;
  } cases[] = {
      {{}, 1, 3},         // empty file
      {{0}, 0, 3},        // only the mode
      {{0, 0, 9}, 0, 3},  // a frame style the grid does not have
      {{1, 0, 1}, 1, 1},  // three bytes of 128
  };
  for (const Case& c : cases) {
    drive.write(OPTIONS_FILE_NAME, c.bytes);
    MenuOptions options{};
    ASSERT_EQ(load_options(&options), 0);
    EXPECT_EQ(options.popup_mode, c.popup_mode);
    EXPECT_EQ(options.frame_style, c.frame_style);
    ASSERT_EQ(save_options(&options), 0);
    EXPECT_EQ(drive.read(OPTIONS_FILE_NAME).size(), 128u);
  }
}

TEST_F(MenuFileTest, OptionsFileThatCannotBeOpenedLosesNothing) {
  // A folder in the file's place can be neither opened nor created.
  std::filesystem::create_directory(drive.path(OPTIONS_FILE_NAME));
  MenuOptions options{};
  EXPECT_EQ(load_options(&options), -1);
  EXPECT_EQ(options.popup_mode, 1);
  EXPECT_EQ(options.frame_style, 3);
  EXPECT_EQ(save_options(&options), -1);
  EXPECT_TRUE(std::filesystem::is_directory(drive.path(OPTIONS_FILE_NAME)));
}

TEST_F(MenuFileTest, RecordsAndCountSurviveCloseAndLoad) {
  make_menu(4, {3});
  menu_file.header.reopen_group = 3;
  menu_file.header.sound_on = 1;
  ASSERT_EQ(close_menu_file(), 0);

  ASSERT_EQ(load_menu_file(), 0);
  EXPECT_EQ(menu_file.item_count, 4);
  EXPECT_EQ(int(menu_file.header.reopen_group), 3);
  EXPECT_EQ(menu_file.header.sound_on, 1);
  EXPECT_STREQ(menu_file.items[3].title, "p4");
  read_group_block(3);
  EXPECT_STREQ(menu_file.group_items[2].title, "g3m2");
  EXPECT_EQ(drive.read(MENU_FILE_NAME).size(), 18187u);
}

// The end of a run writes the header and the options as one edit: both
// files change, or, when one cannot be written, neither does and the one
// that failed is named; nothing is left beside them either way.
TEST_F(MenuFileTest, TheEndWritesHeaderAndOptionsTogetherOrNeither) {
  struct Case {
    const char* read_only;  // the file made read-only under the run, or nullptr
    FileSetResult result;
  } cases[] = {
      {nullptr, FileSetResult::done},
      {OPTIONS_FILE_NAME, FileSetResult::nothing_done},
      {MENU_FILE_NAME, FileSetResult::nothing_done},
  };
  for (const Case& c : cases) {
    std::string what = c.read_only != nullptr ? c.read_only : "both writable";
    for (const char* name : {MENU_FILE_NAME, OPTIONS_FILE_NAME}) fs::remove(drive.path(name));
    make_menu(3, {});
    MenuOptions options{};
    ASSERT_EQ(load_options(&options), 0);
    std::vector<uint8_t> def = drive.read(MENU_FILE_NAME), optn = drive.read(OPTIONS_FILE_NAME);
    if (c.read_only != nullptr) fs::permissions(drive.path(c.read_only), fs::perms::owner_read);
    menu_file.header.sound_on = 1;
    options.frame_style = 1;
    std::string failed;
    EXPECT_EQ(close_menu_files(&options, &failed), c.result) << what;
    bool written = c.result == FileSetResult::done;
    EXPECT_EQ(drive.read(MENU_FILE_NAME)[6], written ? 1 : 0) << what;
    EXPECT_EQ(drive.read(OPTIONS_FILE_NAME)[2], written ? 1 : 3) << what;
    if (!written) {
      EXPECT_EQ(drive.read(MENU_FILE_NAME), def) << what;
      EXPECT_EQ(drive.read(OPTIONS_FILE_NAME), optn) << what;
      EXPECT_EQ(failed, what == MENU_FILE_NAME ? menu_file_full_name() : options_file_full_name()) << what;
      EXPECT_EQ(menu_file.write_error, EACCES) << what;
      fs::permissions(drive.path(c.read_only), fs::perms::owner_read | fs::perms::owner_write);
    }
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(drive.path("")))
      if (entry.path().filename() != MENU_FILE_NAME && entry.path().filename() != OPTIONS_FILE_NAME)
        left.push_back(entry.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{}) << what;
  }
}

// The item count reaches the file as soon as it changes, so a run that never
// reaches the orderly end keeps the items it registered or removed.
TEST_F(MenuFileTest, HeaderIsOnDiskAsSoonAsTheCountChanges) {
  ASSERT_EQ(load_menu_file(), 0);
  menu_file.items[0] = program_item("shell");
  write_menu_record(0, 0);  // registration: the record, then the caller's count
  menu_file.item_count = 1;
  EXPECT_EQ(count_on_disk(drive), 1);

  menu_file.items[1] = group_item("tools", 0);
  write_menu_record(0, 1);
  menu_file.item_count = 2;
  EXPECT_EQ(count_on_disk(drive), 2);

  ASSERT_EQ(remove_top_item(1), 0);
  EXPECT_EQ(count_on_disk(drive), 1);

  // Changing a record in place leaves the count alone.
  strcpy(menu_file.items[0].title, "tools2");
  write_menu_record(0, 0);
  EXPECT_EQ(count_on_disk(drive), 1);

  // A killed run: the file is read as it stands.
  menu_file.def_open = false;
  ASSERT_EQ(load_menu_file(), 0);
  EXPECT_EQ(menu_file.item_count, 1);
  EXPECT_STREQ(menu_file.items[0].title, "tools2");
}

// A write that fails (here the file made read-only under the run) leaves the
// file as it was and the tables as the file holds them, for every kind of
// edit, with the reason kept for the report; the next edit that can be
// written is written whole.
TEST_F(MenuFileTest, AFailedWriteTakesTheEditBackOnDiskAndInMemory) {
  make_menu(4, {2});
  read_group_block(2);
  const MenuFile before = menu_file;
  std::vector<uint8_t> file = drive.read(MENU_FILE_NAME);
  fs::permissions(drive.path(MENU_FILE_NAME), fs::perms::owner_read);
  struct Edit {
    const char* what;
    int (*run)();
  } edits[] = {
      {"register",
       [] {
         menu_file.items[4] = program_item("new");
         return write_menu_record(0, 4);
       }},
      {"change",
       [] {
         strcpy(menu_file.items[0].title, "changed");
         return write_menu_record(0, 0);
       }},
      {"member",
       [] {
         menu_file.group_items[3] = program_item("m");
         menu_file.items[1].member_count = 4;
         return write_menu_record(2, 3);
       }},
      {"delete member",
       [] {
         menu_file.group_items[0] = menu_file.group_items[1];
         menu_file.items[1].member_count = 2;
         return write_group_with_table(2);
       }},
      {"delete", [] { return remove_top_item(1); }},
      {"move", [] { return move_menu_record(0, 1, 4, 0); }},
      {"move member", [] { return move_menu_record(2, 1, 3, 1); }},
  };
  for (const Edit& edit : edits) {
    EXPECT_EQ(edit.run(), -1) << edit.what;
    EXPECT_EQ(menu_file.write_error, EACCES) << edit.what;
    EXPECT_EQ(drive.read(MENU_FILE_NAME), file) << edit.what;
    EXPECT_TRUE(same_tables(menu_file, before)) << edit.what;
  }
  fs::permissions(drive.path(MENU_FILE_NAME), fs::perms::owner_read | fs::perms::owner_write);
  ASSERT_EQ(remove_top_item(1), 0);
  EXPECT_EQ(menu_file.write_error, 0);
  EXPECT_EQ(count_on_disk(drive), 3);
}

TEST_F(MenuFileTest, RemovingARecordMovesLaterRecordsWithTheirBlocks) {
  make_menu(5, {2, 4});
  ASSERT_EQ(remove_top_item(2), 0);
  EXPECT_EQ(menu_file.item_count, 4);

  std::vector<uint8_t> file = drive.read(MENU_FILE_NAME);
  ASSERT_EQ(file.size(), 18187u);
  const char* titles[] = {"p1", "p3", "p4", "p5", ""};
  for (int k = 1; k <= 5; k++) {
    EXPECT_EQ(title_at(file, record_at(k)), titles[k - 1]) << "record " << k;
    EXPECT_STREQ(menu_file.items[k - 1].title, titles[k - 1]) << "table entry " << k;
  }
  // The group that was record 4 is record 3 and keeps its members.
  for (int m = 0; m < 3; m++) EXPECT_EQ(title_at(file, member_at(3, m)), "g4m" + std::to_string(m));
  EXPECT_EQ(int(menu_file.items[2].member_count), 3);
  // The removed group's members are gone, and the freed last block is empty.
  for (int g : {1, 2, 4, 5}) EXPECT_EQ(title_at(file, member_at(g, 0)), "") << "block " << g;
  EXPECT_TRUE(
      std::all_of(file.begin() + member_at(5, 0), file.begin() + member_at(6, 0), [](uint8_t b) { return b == 0; }));
}

TEST_F(MenuFileTest, MovingAGroupFromSlotTwoToFiveCarriesItsBlock) {
  make_menu(6, {2, 3, 5});
  ASSERT_EQ(move_menu_record(0, 2, 5, 0), 0);

  std::vector<uint8_t> file = drive.read(MENU_FILE_NAME);
  const char* titles[] = {"p1", "p3", "p4", "p5", "p2", "p6"};
  for (int k = 1; k <= 6; k++) {
    EXPECT_EQ(title_at(file, record_at(k)), titles[k - 1]) << "record " << k;
    EXPECT_STREQ(menu_file.items[k - 1].title, titles[k - 1]) << "table entry " << k;
  }
  // Blocks follow their records: 3 -> 2, 5 -> 4, 2 -> 5; 4 was empty -> 3.
  EXPECT_EQ(title_at(file, member_at(2, 1)), "g3m1");
  EXPECT_EQ(title_at(file, member_at(3, 1)), "");
  EXPECT_EQ(title_at(file, member_at(4, 1)), "g5m1");
  EXPECT_EQ(title_at(file, member_at(5, 0)), "g2m0");
  EXPECT_EQ(title_at(file, member_at(5, 2)), "g2m2");
  EXPECT_EQ(title_at(file, member_at(1, 0)), "");
  EXPECT_EQ(title_at(file, member_at(6, 0)), "");

  // And back: a move from 5 to 2 restores the original order.
  ASSERT_EQ(move_menu_record(0, 5, 2, 0), 0);
  file = drive.read(MENU_FILE_NAME);
  EXPECT_EQ(title_at(file, record_at(2)), "p2");
  EXPECT_EQ(title_at(file, member_at(2, 0)), "g2m0");
  EXPECT_EQ(title_at(file, member_at(5, 0)), "g5m0");
}

TEST_F(MenuFileTest, MovingAMemberInsideItsGroup) {
  make_menu(3, {2});
  ASSERT_EQ(move_menu_record(2, 1, 3, 1), 0);
  std::vector<uint8_t> file = drive.read(MENU_FILE_NAME);
  EXPECT_EQ(title_at(file, member_at(2, 0)), "g2m1");
  EXPECT_EQ(title_at(file, member_at(2, 1)), "g2m2");
  EXPECT_EQ(title_at(file, member_at(2, 2)), "g2m0");
  EXPECT_STREQ(menu_file.group_items[2].title, "g2m0");
  ASSERT_EQ(move_menu_record(2, 3, 1, 1), 0);
  EXPECT_STREQ(menu_file.group_items[0].title, "g2m0");
  EXPECT_STREQ(menu_file.group_items[1].title, "g2m1");
}

TEST_F(MenuFileTest, MovesOntoTheirOwnPlaceChangeNothing) {
  make_menu(4, {2});
  read_group_block(2);
  std::vector<uint8_t> before = drive.read(MENU_FILE_NAME);
  MenuFile tables_before = menu_file;
  ASSERT_EQ(move_menu_record(0, 2, 2, 0), 0);
  ASSERT_EQ(move_menu_record(2, 3, 3, 1), 0);
  EXPECT_EQ(drive.read(MENU_FILE_NAME), before);
  EXPECT_TRUE(same_tables(menu_file, tables_before));
}

TEST_F(MenuFileTest, NoMemoryForTheWorkBufferChangesNothing) {
  make_menu(5, {2, 4});
  read_group_block(4);
  std::vector<uint8_t> before = drive.read(MENU_FILE_NAME);
  MenuFile tables_before = menu_file;
  far_heap_set_budget(MENU_WORK_BUFFER_SIZE - 1);
  EXPECT_EQ(remove_top_item(2), -1);
  EXPECT_EQ(move_menu_record(0, 2, 5, 0), -1);
  EXPECT_EQ(drive.read(MENU_FILE_NAME), before);
  EXPECT_TRUE(same_tables(menu_file, tables_before));
}

// A damaged header must not make the program read more records than the table
// holds or reopen something that is not a group in use.
TEST_F(MenuFileTest, DamagedHeaderIsReadSafely) {
  struct Case {
    int16_t count, reopen;
    int16_t expected_count, expected_reopen;
  } cases[] = {
      {300, 2, 20, 2},  // count beyond the table; record 2 is a group
      {-4, 2, 0, 0},    // negative count; nothing in use to reopen
      {3, 1, 3, 0},     // record 1 is a program
      {3, 9, 3, 0},     // beyond the count
  };
  for (const Case& c : cases) {
    make_menu(20, {2});
    close_menu_file();
    std::vector<uint8_t> file = drive.read(MENU_FILE_NAME);
    file[2] = uint8_t(c.count);
    file[3] = uint8_t(uint16_t(c.count) >> 8);
    file[4] = uint8_t(c.reopen);
    file[5] = 0;
    drive.write(MENU_FILE_NAME, file);
    ASSERT_EQ(load_menu_file(), 0);
    EXPECT_EQ(menu_file.item_count, c.expected_count) << c.count;
    EXPECT_EQ(int(menu_file.header.reopen_group), c.expected_reopen) << c.count << " " << c.reopen;
    close_menu_file();
  }
}

TEST_F(MenuFileTest, ShortMenuFileReadsAsEmptyRecords) {
  drive.write(MENU_FILE_NAME, {1, 5, 2, 0});  // a header cut short, no records
  ASSERT_EQ(load_menu_file(), 0);
  EXPECT_EQ(menu_file.item_count, 2);
  EXPECT_STREQ(menu_file.items[0].title, "");
  EXPECT_EQ(int(menu_file.header.reopen_group), 0);
  read_group_block(1);
  EXPECT_STREQ(menu_file.group_items[0].title, "");
}

}  // namespace

namespace {

TEST_F(MenuFileTest, PackageFilesAreWhatAFreshStartWrites) {
  const std::filesystem::path package = MIBO_PACKAGE_DIR;
  ASSERT_EQ(load_menu_file(), 0);
  MenuOptions options{};
  ASSERT_EQ(load_options(&options), 0);
  std::ifstream def(package / MENU_FILE_NAME, std::ios::binary), optn(package / OPTIONS_FILE_NAME, std::ios::binary);
  EXPECT_EQ(drive.read(MENU_FILE_NAME), std::vector<uint8_t>(std::istreambuf_iterator<char>(def), {}));
  EXPECT_EQ(drive.read(OPTIONS_FILE_NAME), std::vector<uint8_t>(std::istreambuf_iterator<char>(optn), {}));
}

TEST_F(MenuFileTest, DemoMenuHasProgramsAndAGroup) {
  std::filesystem::copy_file(std::filesystem::path(MIBO_PACKAGE_DIR) / "demo" / MENU_FILE_NAME,
                             drive.path(MENU_FILE_NAME));
  ASSERT_EQ(load_menu_file(), 0);
  ASSERT_GE(menu_file.item_count, 3);
  EXPECT_STREQ(menu_file.items[0].title, "터미널"_johab);
  EXPECT_STREQ(menu_file.items[1].program, "z:\\usr\\bin\\top");
  int group = 0;
  for (int k = 1; k <= menu_file.item_count; k++) {
    EXPECT_NE(int(menu_file.items[k - 1].icon), 0) << k;
    if (menu_file.items[k - 1].is_group) group = k;
  }
  ASSERT_NE(group, 0);
  read_group_block(group);
  ASSERT_GT(int(menu_file.items[group - 1].member_count), 0);
  EXPECT_STREQ(menu_file.group_items[0].workdir, "c:\\");
  EXPECT_NE(menu_file.group_items[0].title[0], 0);
}

}  // namespace
