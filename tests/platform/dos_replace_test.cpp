// Whole-file replacement and regular-files-only opening on a temporary drive:
// permissions and links kept, refusals that leave the old content and no
// stray file, and a FIFO or device refused at once instead of blocking.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/dos.h"
#include "tests/support/temp_drive.h"

namespace fs = std::filesystem;

namespace {

std::vector<uint8_t> bytes_of(const std::string& text) { return {text.begin(), text.end()}; }

int replace(const char* name, const std::string& text) { return dos_replace_file(name, text.data(), text.size()); }

// Every name in the drive's root and below, to see that nothing is left behind.
std::vector<std::string> names_in(const fs::path& root) {
  std::vector<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(root)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(DosReplace, NewContentKeepsPermissionsAndLeavesNoTemporaryFile) {
  TempDrive drive;
  drive.write("MIBO.DEF", bytes_of("old"));
  fs::permissions(drive.path("MIBO.DEF"), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  ASSERT_EQ(replace("mibo.def", "new and longer"), 0);  // the existing spelling is found
  EXPECT_EQ(drive.read("MIBO.DEF"), bytes_of("new and longer"));
  EXPECT_EQ(fs::status(drive.path("MIBO.DEF")).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  ASSERT_EQ(replace("c:\\fresh.dat", ""), 0);  // a missing file is created, empty too
  EXPECT_TRUE(drive.exists("fresh.dat"));
  EXPECT_EQ(names_in(drive.path("")), (std::vector<std::string>{"MIBO.DEF", "fresh.dat"}));
}

// A linked data file (kept in another folder) stays linked: the file the link
// points to gets the content. A dangling link makes its target.
TEST(DosReplace, ThroughALinkTheTargetIsReplacedNotTheLink) {
  TempDrive drive;
  fs::create_directory(drive.path("store"));
  drive.write("store/real.def", bytes_of("old"));
  fs::create_symlink("store/real.def", drive.path("mibo.def"));
  ASSERT_EQ(replace("mibo.def", "new"), 0);
  EXPECT_TRUE(fs::is_symlink(drive.path("mibo.def")));
  EXPECT_EQ(drive.read("store/real.def"), bytes_of("new"));
  fs::create_symlink("store/later.dat", drive.path("dangling.dat"));
  ASSERT_EQ(replace("dangling.dat", "made"), 0);
  EXPECT_TRUE(fs::is_symlink(drive.path("dangling.dat")));
  EXPECT_EQ(drive.read("store/later.dat"), bytes_of("made"));
}

// What is refused keeps what was there and leaves no stray file beside it.
TEST(DosReplace, RefusalsLeaveTheOldContent) {
  TempDrive drive;
  drive.write("locked.def", bytes_of("kept"));
  fs::permissions(drive.path("locked.def"), fs::perms::owner_read | fs::perms::group_read);
  fs::create_directory(drive.path("folder.def"));
  ASSERT_EQ(mkfifo(drive.path("fifo.def").c_str(), 0600), 0);
  fs::create_symlink("locked.def", drive.path("link.def"));
  struct Case {
    const char* name;
    int error;
  } cases[] = {{"locked.def", EACCES}, {"link.def", EACCES},     {"folder.def", EISDIR},
               {"fifo.def", EINVAL},   {"x:\\mibo.def", ENOENT}, {"nofolder\\mibo.def", ENOENT}};
  std::vector<std::string> before = names_in(drive.path(""));
  for (const Case& c : cases) {
    errno = 0;
    EXPECT_EQ(replace(c.name, "new"), -1) << c.name;
    EXPECT_EQ(errno, c.error) << c.name;
  }
  EXPECT_EQ(drive.read("locked.def"), bytes_of("kept"));
  EXPECT_EQ(names_in(drive.path("")), before);
}

// A FIFO, a device or a folder where a data file should be is refused at
// once in every mode; opening a FIFO for reading would otherwise wait for a
// writer for ever.
TEST(DosOpen, OnlyRegularFilesAreOpenedAndNothingBlocks) {
  TempDrive drive;
  ASSERT_EQ(mkfifo(drive.path("mibooptn.dat").c_str(), 0600), 0);
  fs::create_symlink("/dev/null", drive.path("miboback.whf"));
  fs::create_directory(drive.path("mibo.def"));
  struct Case {
    const char* name;
    const char* mode;
    int error;
  } cases[] = {
      {"mibooptn.dat", "rb", EINVAL}, {"mibooptn.dat", "r+b", EINVAL}, {"mibooptn.dat", "wb", EINVAL},
      {"miboback.whf", "rb", EINVAL}, {"miboback.whf", "w+b", EINVAL}, {"mibo.def", "rb", EISDIR},
      {"mibo.def", "r+b", EISDIR},
  };
  for (const Case& c : cases) {
    errno = 0;
    EXPECT_EQ(dos_fopen(c.name, c.mode), nullptr) << c.name << " " << c.mode;
    EXPECT_EQ(errno, c.error) << c.name << " " << c.mode;
  }
  EXPECT_STREQ(dos_error_text(EINVAL), "not a regular file");
  drive.write("plain.dat", bytes_of("x"));
  FILE* plain = dos_fopen("plain.dat", "r+b");
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(fgetc(plain), 'x');
  fclose(plain);
}

}  // namespace
