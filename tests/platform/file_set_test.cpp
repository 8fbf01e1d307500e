// Several files replaced as one edit, and what the next start does with what a
// kill left: a set that fails before its journal leaves every file old and
// nothing beside them; a journal left behind is finished; new files no
// journal names are removed; a journal is followed only to new files of its
// own targets. And one part of a file replaced, a sparse file kept sparse.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/dos.h"
#include "platform/file_set.h"
#include "tests/support/temp_drive.h"

namespace fs = std::filesystem;

namespace {

std::vector<uint8_t> bytes_of(const std::string& text) { return {text.begin(), text.end()}; }

// The data files of these tests' folders.
const std::vector<std::string> DATA = {"a.dat", "b.dat", "c.dat"};

std::vector<std::string> names_in(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// A journal as a set writes it: its first line, target and new file each
// ended by a zero byte, its last line.
std::string journal_of(const std::vector<std::pair<std::string, std::string>>& parts) {
  std::string journal = "mibo file set\n";
  for (const auto& [target, staged] : parts) journal += target + '\0' + staged + '\0';
  return journal + "end\n";
}

TEST(FileSet, AllFilesChangeTogetherOrNoneDoes) {
  TempDrive drive;
  drive.write("a.dat", bytes_of("old a"));
  drive.write("b.dat", bytes_of("old b"));
  std::string a = drive.path("a.dat"), b = drive.path("b.dat"), journal = drive.path(FILE_SET_JOURNAL_NAME);
  std::string failed;
  EXPECT_EQ(host_replace_file_set(journal, {{a, "new a", 5}, {b, "new b", 5}}, &failed), FileSetResult::done);
  EXPECT_EQ(drive.read("a.dat"), bytes_of("new a"));
  EXPECT_EQ(drive.read("b.dat"), bytes_of("new b"));
  EXPECT_EQ(names_in(drive.path("")), (std::vector<std::string>{"a.dat", "b.dat"}));

  // A part that cannot be written (a folder in its place): nothing changes.
  fs::create_directory(drive.path("c.dat"));
  std::string c = drive.path("c.dat");
  EXPECT_EQ(host_replace_file_set(journal, {{a, "x", 1}, {c, "y", 1}, {b, "z", 1}}, &failed),
            FileSetResult::nothing_done);
  EXPECT_EQ(failed, c);
  EXPECT_EQ(errno, EISDIR);
  EXPECT_EQ(drive.read("a.dat"), bytes_of("new a"));
  EXPECT_EQ(drive.read("b.dat"), bytes_of("new b"));
  EXPECT_EQ(names_in(drive.path("")), (std::vector<std::string>{"a.dat", "b.dat", "c.dat"}));
}

TEST(FileSet, TheNextStartFinishesAJournalAndRemovesStrayNewFiles) {
  TempDrive drive;
  std::string a = drive.path("a.dat"), b = drive.path("b.dat"), journal = drive.path(FILE_SET_JOURNAL_NAME);
  // A kill after a.dat took its place and before b.dat did.
  drive.write("a.dat", bytes_of("new a"));
  drive.write("b.dat", bytes_of("old b"));
  drive.write("b.dat.new-Q1w2E3", bytes_of("new b"));
  // Files of the journal's own folder are named by their names alone (the
  // folder may have moved since), others by their paths.
  std::string text = journal_of({{a, a + ".new-A1b2C3"}, {"b.dat", "b.dat.new-Q1w2E3"}});
  drive.write(FILE_SET_JOURNAL_NAME, bytes_of(text));
  // What a replacement cut short before any journal left.
  drive.write("C.DAT.new-zzzzzz", bytes_of("half"));
  drive.write("photo.jpg.new-zzzzzz", bytes_of("a file of the user's own"));
  std::string failed;
  ASSERT_EQ(host_finish_file_set(journal, DATA, &failed), 0) << failed;
  EXPECT_EQ(drive.read("a.dat"), bytes_of("new a"));
  EXPECT_EQ(drive.read("b.dat"), bytes_of("new b"));
  EXPECT_EQ(names_in(drive.path("")), (std::vector<std::string>{"a.dat", "b.dat", "photo.jpg.new-zzzzzz"}));
  ASSERT_EQ(host_finish_file_set(journal, DATA, &failed), 0) << "nothing to do is no failure";
  fs::remove(drive.path("photo.jpg.new-zzzzzz"));

  // A journal cut short or naming a file that is no new file of its target
  // was never put in place by a set: the old files stay.
  for (const std::string& bad : {text.substr(0, text.size() - 2), journal_of({{b, a}})}) {
    drive.write("b.dat.new-R4t5Y6", bytes_of("other b"));
    drive.write(FILE_SET_JOURNAL_NAME, bytes_of(bad));
    ASSERT_EQ(host_finish_file_set(journal, DATA, &failed), 0);
    EXPECT_EQ(drive.read("a.dat"), bytes_of("new a"));
    EXPECT_EQ(drive.read("b.dat"), bytes_of("new b"));
    EXPECT_EQ(names_in(drive.path("")), (std::vector<std::string>{"a.dat", "b.dat"}));
  }
}

TEST(FileSet, OnePartReplacedKeepsTheRestAndItsHoles) {
  TempDrive drive;
  constexpr uintmax_t SIZE = 4u << 20;  // 4 MB of holes but two runs
  drive.write("big.whf", bytes_of("head"));
  fs::resize_file(drive.path("big.whf"), SIZE);
  ASSERT_EQ(dos_replace_file_part("big.whf", 1 << 20, "icon", 4), 0);
  EXPECT_EQ(fs::file_size(drive.path("big.whf")), SIZE);
  struct stat info;
  ASSERT_EQ(stat(drive.path("big.whf").c_str(), &info), 0);
  EXPECT_LT(info.st_blocks * 512, 1 << 20) << "the holes were written out";
  std::vector<uint8_t> bytes = drive.read("big.whf");
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "head");
  EXPECT_EQ(std::string(bytes.begin() + (1 << 20), bytes.begin() + (1 << 20) + 4), "icon");
  // Past the end the file grows, the gap zeros.
  drive.write("small.whf", bytes_of("ab"));
  ASSERT_EQ(dos_replace_file_part("small.whf", 4, "cd", 2), 0);
  EXPECT_EQ(drive.read("small.whf"), (std::vector<uint8_t>{'a', 'b', 0, 0, 'c', 'd'}));
  EXPECT_EQ(names_in(drive.path("")), (std::vector<std::string>{"big.whf", "small.whf"}));
}

}  // namespace
