// The loader path record written into mibo.com and the start commands
// appended to c:\autoexec.bat, checked byte for byte on a temporary drive C:
// whose folder mibo is the current directory.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "hangul/johab_text.h"
#include "platform/dos.h"
#include "platform/farheap.h"
#include "loaderpath/loader_path.h"

namespace fs = std::filesystem;

namespace {

void write_file(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// A loader file of 600 bytes, each byte its position's low bits, so that any
// byte written or lost shows.
std::string sample_loader() {
  std::string bytes(600, 0);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = char(i * 7 + 1);
  return bytes;
}

class LoaderRecord : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = ::testing::TempDir() + "loader_record.XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    base = fs::canonical(pattern);
    fs::create_directories(base / "c" / "mibo");
    loader = base / "c" / "mibo" / "mibo.com";
    write_file(loader, sample_loader());
    batch = base / "c" / "AUTOEXEC.BAT";
    old_folder = fs::current_path();
    fs::current_path(base / "c" / "mibo");
    setenv("MIBO_DRIVES", ("C=" + (base / "c").string()).c_str(), 1);
    dos_init();
  }
  void TearDown() override {
    fs::current_path(old_folder);
    unsetenv("MIBO_DRIVES");
    // Only a file of the test's own gets its mode back (never what a link
    // in its place leads to), so that the folder can always be removed.
    if (fs::is_regular_file(fs::symlink_status(loader)))
      fs::permissions(loader, fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(base);
  }
  // write_loader_path on a copy of directory in a buffer of the size the
  // callers give it; what it printed goes to *printed.
  int write_record(const std::string& directory, std::string* buffer_after, std::string* printed) {
    char buffer[80] = {};
    std::memcpy(buffer, directory.data(), directory.size());
    testing::internal::CaptureStdout();
    int result = write_loader_path(buffer);
    std::fflush(stdout);
    *printed = testing::internal::GetCapturedStdout();
    *buffer_after = buffer;
    return result;
  }
  fs::path base, loader, batch, old_folder;
};

TEST_F(LoaderRecord, RecordAtOffset425WithoutNul) {
  std::string fifty = "c:\\" + std::string(47, 'd');
  struct Case {
    std::string directory;
    std::string record;
  } cases[] = {
      {"c:\\mibo", "c:\\mibo\\mibomain.ovl \n"},          // 22 bytes
      {"c:\\mibo\\", "c:\\mibo\\mibomain.ovl \n"},        // the final backslash is not doubled
      {fifty, fifty + "\\mibomain.ovl \n"},               // 50 characters: 65 bytes
      {"", "\\mibomain.ovl \n"},                          // 15 bytes
      {"D:\\My Apps ", "D:\\My Apps \\mibomain.ovl \n"},  // case and blanks kept
  };
  for (const Case& c : cases) {
    write_file(loader, sample_loader());
    std::string buffer, printed;
    ASSERT_EQ(write_record(c.directory, &buffer, &printed), 0) << c.directory;
    EXPECT_EQ(buffer, c.record);
    EXPECT_EQ(printed, "");
    std::string expected = sample_loader();
    expected.replace(425, c.record.size(), c.record);
    EXPECT_EQ(read_file(loader), expected) << c.directory;
  }
  EXPECT_EQ(cases[0].record.size(), 22u);
  EXPECT_EQ(cases[2].record.size(), 65u);
  EXPECT_EQ(cases[3].record.size(), 15u);
}

TEST_F(LoaderRecord, ShorterRecordLeavesTheOldTail) {
  std::string buffer, printed;
  std::string thirty_directory = "c:\\abcdefghijkl";  // 15 + 15 = 30 bytes of record
  ASSERT_EQ(write_record(thirty_directory, &buffer, &printed), 0);
  ASSERT_EQ(buffer.size(), 30u);
  std::string old_file = read_file(loader);
  ASSERT_EQ(write_record("c:\\mibo", &buffer, &printed), 0);
  std::string now = read_file(loader);
  EXPECT_EQ(now.substr(425, 22), "c:\\mibo\\mibomain.ovl \n");
  EXPECT_EQ(now.substr(447, 8), old_file.substr(447, 8));  // bytes 447 to 454
  EXPECT_EQ(now.substr(447, 8), "in.ovl \n");
  EXPECT_EQ(now.substr(455), sample_loader().substr(455));
}

TEST_F(LoaderRecord, RefusalsLeaveTheLoaderUntouched) {
  std::string buffer, printed;
  EXPECT_EQ(write_record("c:\\" + std::string(48, 'd'), &buffer, &printed), -1);  // 51 characters
  EXPECT_EQ(printed, "program path too long ...\n");
  EXPECT_EQ(read_file(loader), sample_loader());

  fs::remove(loader);
  EXPECT_EQ(write_record("c:\\mibo", &buffer, &printed), -1);
  EXPECT_EQ(printed, "'mibo.com' not found.\n");
  EXPECT_FALSE(fs::exists(loader));
  // A host program "mibo" answers to MIBO.COM when programs are looked for,
  // but it is not the loader.
  const fs::path program = loader.parent_path() / "mibo";
  write_file(program, "#!/bin/sh\n");
  fs::permissions(program, fs::perms::owner_all);
  EXPECT_EQ(write_record("c:\\mibo", &buffer, &printed), -1);
  EXPECT_EQ(printed, "'mibo.com' not found.\n");
  EXPECT_EQ(read_file(program), "#!/bin/sh\n");
  fs::remove(program);

  // A folder of that name cannot be opened for update; nor can a read-only
  // file, by the superuser neither.
  fs::create_directory(loader);
  EXPECT_EQ(write_record("c:\\mibo", &buffer, &printed), -1);
  EXPECT_EQ(printed, "file open failure.\n");
  fs::remove(loader);
  write_file(loader, sample_loader());
  fs::permissions(loader, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  EXPECT_EQ(write_record("c:\\mibo", &buffer, &printed), -1);
  EXPECT_EQ(printed, "file open failure.\n");
  EXPECT_EQ(read_file(loader), sample_loader());
}

// Something other than a file in the loader's place (here a FIFO, which an
// open for writing would wait on) is no loader: it is refused at the open,
// without waiting, and never reported written.
TEST_F(LoaderRecord, RecordThatCannotBeWrittenIsNotReportedWritten) {
  fs::remove(loader);
  ASSERT_EQ(mkfifo(loader.c_str(), 0600), 0);
  std::string buffer, printed;
  EXPECT_EQ(write_record("c:\\mibo", &buffer, &printed), -1);
  EXPECT_EQ(printed, "file open failure.\n");
  EXPECT_TRUE(fs::is_fifo(fs::symlink_status(loader)));
}

// A write that fails (the file-size limit below the record's offset, as on a
// full disk) is a write failure, and the loader keeps its bytes.
TEST_F(LoaderRecord, FailedWriteOfTheRecordIsAWriteFailure) {
  rlimit before{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
  rlimit limited = before;
  limited.rlim_cur = 400;
  void (*old_handler)(int) = signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
  std::string buffer, printed;
  int result = write_record("c:\\mibo", &buffer, &printed);
  setrlimit(RLIMIT_FSIZE, &before);
  signal(SIGXFSZ, old_handler);
  EXPECT_EQ(result, -1);
  EXPECT_EQ(printed, "file write failure.\n");
  EXPECT_EQ(read_file(loader), sample_loader());
}

// The block the installation at c:\mibo appends.
const std::string MIBO_BLOCK = "\r\ncd\\mibo\r\nmibo\r\n\x1a";

TEST_F(LoaderRecord, AutoexecBlockAfterTheLastTextByte) {
  std::string hangul_line = std::string("echo ") + "한글 설치"_johab;
  ASSERT_GE(static_cast<unsigned char>(hangul_line.back()), 0x80);  // both bytes of the last syllable
  std::string padding(40, '\0');
  std::string behind_mark = std::string("ver\r\n\x1a\0", 6) + "old text behind the mark";
  struct Case {
    std::string before;
    std::string after;
  } cases[] = {
      {"PROMPT $P$G\r\n\x1a", "PROMPT $P$G" + MIBO_BLOCK},                    // old CR LF 0x1A overwritten
      {hangul_line + "\r\n", hangul_line + MIBO_BLOCK},                       // Hangul bytes are text
      {"X" + padding, "X" + MIBO_BLOCK + padding.substr(MIBO_BLOCK.size())},  // never shortened
      {"ver\x7f\t", "ver" + MIBO_BLOCK},                                      // DEL is no text byte
      {"path", "path" + MIBO_BLOCK},                                          // no line end at all
      // Text behind the end-of-file mark is never run: the block goes before it.
      {behind_mark, "ver" + MIBO_BLOCK + behind_mark.substr(3 + MIBO_BLOCK.size())},
  };
  for (const Case& c : cases) {
    write_file(batch, c.before);
    EXPECT_EQ(append_autoexec_lines("mibo"), 0);
    EXPECT_EQ(read_file(batch), c.after);
  }
}

TEST_F(LoaderRecord, AutoexecTwoInstallationsAndOtherDirectories) {
  write_file(batch, "PROMPT $P$G\r\n\x1a");
  ASSERT_EQ(append_autoexec_lines(installation_directory_tail("c:\\mibo")), 0);
  ASSERT_EQ(append_autoexec_lines(installation_directory_tail("d:\\apps\\mibo")), 0);
  EXPECT_EQ(read_file(batch), "PROMPT $P$G\r\ncd\\mibo\r\nmibo\r\ncd\\apps\\mibo\r\nmibo\r\n\x1a");
  EXPECT_STREQ(installation_directory_tail("d:"), "");
}

TEST_F(LoaderRecord, AutoexecLeftAloneWhenItCannotBeUpdated) {
  EXPECT_EQ(append_autoexec_lines("mibo"), -1);  // missing: never created
  EXPECT_FALSE(fs::exists(batch));

  const std::string untouched[] = {
      std::string(),                   // empty
      std::string("\r\n\x1a\0\t", 5),  // control characters only
      std::string(65536, 'x'),         // larger than the update handles
  };
  for (const std::string& before : untouched) {
    write_file(batch, before);
    EXPECT_EQ(append_autoexec_lines("mibo"), -1) << before.size();
    EXPECT_EQ(read_file(batch), before);
  }

  std::string largest(65535, 'x');
  write_file(batch, largest);
  EXPECT_EQ(append_autoexec_lines("mibo"), 0);
  EXPECT_EQ(read_file(batch), largest + MIBO_BLOCK);

  // No memory for the file's contents.
  write_file(batch, "PROMPT $P$G\r\n");
  far_heap_set_budget(50);
  EXPECT_EQ(append_autoexec_lines("mibo"), -1);
  far_heap_set_budget(-1);
  EXPECT_EQ(read_file(batch), "PROMPT $P$G\r\n");
}

}  // namespace
