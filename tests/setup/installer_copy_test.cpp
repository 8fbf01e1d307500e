// The copy of one package file, linked in: lengths around the 50000-byte
// pieces, the time stamp, a copy that comes out short, a file copied onto
// itself, and sources or targets that cannot be opened.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "setup/installer.h"
#include "tests/setup/installer_run.h"
#include "tests/support/temp_drive.h"

namespace {

namespace fs = std::filesystem;
using installer_test::local_time;
using installer_test::modified;
using installer_test::set_modified;

std::vector<uint8_t> pattern(size_t length) {
  std::vector<uint8_t> bytes(length);
  for (size_t i = 0; i < length; ++i) bytes[i] = uint8_t(i * 31 + i / 256);
  return bytes;
}

TEST(CopyPackageFile, LengthsAroundThePieces) {
  TempDrive drive;
  time_t stamp = local_time(1993, 11, 2, 8, 15, 44);
  for (size_t length :
       {size_t(0), size_t(1), size_t(49999), size_t(50000), size_t(50001), size_t(100000), size_t(123457)}) {
    SCOPED_TRACE(length);
    drive.write("SOURCE.DAT", pattern(length));
    set_modified(drive.path("SOURCE.DAT"), stamp);
    drive.write("copy.dat", {1, 2, 3});  // an older target is replaced
    ASSERT_EQ(copy_package_file("c:source.dat", "c:\\copy.dat"), 0);
    EXPECT_EQ(drive.read("copy.dat"), pattern(length));
    EXPECT_EQ(modified(drive.path("copy.dat")), stamp);
  }
}

// Also when the diskette's drive is the installation folder by a link, as
// when setup is run again from the installed copy through a linked folder.
TEST(CopyPackageFile, OntoItselfLeavesTheFile) {
  TempDrive drive;
  fs::create_directory(drive.path("mibo"));
  fs::create_directory_symlink(drive.path("mibo"), drive.path("diskette"));
  drive.write("mibo/mibo.def", pattern(700));
  setenv("MIBO_DRIVES", ("C=" + drive.path("").string() + ";A=" + drive.path("diskette").string()).c_str(), 1);
  dos_init();
  EXPECT_EQ(copy_package_file("c:\\mibo\\mibo.def", "c:\\MIBO\\MIBO.DEF"), 0);
  EXPECT_EQ(copy_package_file("a:mibo.def", "c:\\mibo\\mibo.def"), 0);
  EXPECT_EQ(drive.read("mibo/mibo.def"), pattern(700));

  // A target that is only a link to the source becomes a copy of its own.
  fs::create_directory(drive.path("old"));
  fs::create_symlink(drive.path("mibo/mibo.def"), drive.path("old/mibo.def"));
  EXPECT_EQ(copy_package_file("a:mibo.def", "c:\\old\\mibo.def"), 0);
  EXPECT_FALSE(fs::is_symlink(drive.path("old/mibo.def")));
  EXPECT_EQ(drive.read("old/mibo.def"), pattern(700));
}

TEST(CopyPackageFile, FilesThatCannotBeOpened) {
  TempDrive drive;
  drive.write("source.dat", pattern(10));
  fs::create_directory(drive.path("folder"));
  EXPECT_EQ(copy_package_file("c:folder", "c:\\copy.dat"), -1);            // a folder is no source
  EXPECT_EQ(copy_package_file("c:source.dat", "c:\\folder"), -1);          // nor a target
  EXPECT_EQ(copy_package_file("c:source.dat", "c:\\none\\copy.dat"), -1);  // a missing folder
  EXPECT_EQ(copy_package_file("c:source.dat", "q:\\copy.dat"), -1);        // an unmapped drive
  EXPECT_TRUE(fs::is_directory(drive.path("folder")));
}

// A file of the kernel's that claims more bytes than a read gives.
TEST(CopyPackageFile, ShortReadIsAFailure) {
  const char* folder = "/sys/kernel";
  if (!fs::exists(fs::path(folder) / "uevent_seqnum")) GTEST_SKIP() << "no " << folder;
  TempDrive drive;
  setenv("MIBO_DRIVES", ("C=" + drive.path("").string() + ";S=" + folder).c_str(), 1);
  dos_init();
  FILE* file = std::fopen("/sys/kernel/uevent_seqnum", "rb");
  ASSERT_NE(file, nullptr);
  char bytes[8192];
  size_t readable = std::fread(bytes, 1, sizeof bytes, file);
  std::fclose(file);
  if (readable >= 4096) GTEST_SKIP() << "the file reads whole";
  EXPECT_EQ(copy_package_file("s:\\uevent_seqnum", "c:\\copy.dat"), -1);
}

}  // namespace
