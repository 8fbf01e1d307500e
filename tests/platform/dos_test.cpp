// DOS names against a temporary tree of drives, per-drive current
// directories, files and time stamps through the layer's own calls, and exec
// in overlay mode replacing a forked test process with a marker program.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/dos.h"

namespace fs = std::filesystem;

// The host side of the PC is not started here; an exec must still stop it
// first, so the stand-in leaves a mark that the started program can be checked
// against.
static std::string stop_mark_path;
void pc_stop() {
  if (!stop_mark_path.empty()) std::ofstream(stop_mark_path) << "stopped\n";
}

namespace {

void write_file(const fs::path& path, const std::string& text, bool executable = false) {
  std::ofstream(path, std::ios::binary) << text;
  if (executable) fs::permissions(path, fs::perms::owner_all, fs::perm_options::add);
}

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Drives C: and D: on folders of a fresh temporary tree; the process works in
// C:\Mibo.
class DosTree : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = ::testing::TempDir() + "dos_test.XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    base = fs::canonical(pattern);
    fs::create_directories(base / "c" / "Mibo" / "Sub");
    fs::create_directories(base / "c" / "bin");
    fs::create_directories(base / "d" / "Apps" / "Deep");
    write_file(base / "c" / "Mibo" / "MIBO.DEF", "def");
    write_file(base / "c" / "README", "1");
    write_file(base / "c" / "ReadMe", "2");
    write_file(base / "c" / "readme", "3");
    write_file(base / "c" / "bin" / "tool", "#!/bin/sh\nexit 0\n", true);
    write_file(base / "c" / "bin" / "data", "not a program");
    write_file(base / "d" / "Apps" / "setup.exe", "MZ");
    old_folder = fs::current_path();
    fs::current_path(base / "c" / "Mibo");
    use_drives("C=" + (base / "c").string() + ";D=" + (base / "d").string() + "/");
  }
  void TearDown() override {
    fs::current_path(old_folder);
    unsetenv("MIBO_DRIVES");
    fs::remove_all(base);
  }
  void use_drives(const std::string& map) {
    setenv("MIBO_DRIVES", map.c_str(), 1);
    dos_init();
  }
  std::string host(const char* dos_name) {
    std::string path;
    if (!dos_host_path(dos_name, &path)) return "(fails)";
    return fs::path(path).lexically_relative(base).string();
  }
  fs::path base;
  fs::path old_folder;
};

TEST_F(DosTree, NamesResolveAsOnDos) {
  ASSERT_EQ(dos_chdir("d:\\APPS"), 0);  // D:'s own current directory; C: stays current
  struct Case {
    const char* dos_name;
    const char* host;
  } cases[] = {
      {"c:\\mibo\\mibo.def", "c/Mibo/MIBO.DEF"},              // each component without regard to case
      {"C:/MIBO/Mibo.Def", "c/Mibo/MIBO.DEF"},                // forward slashes separate too
      {"mibo.def", "c/Mibo/MIBO.DEF"},                        // relative to C:\Mibo, the start folder
      {"d:setup.exe", "d/Apps/setup.exe"},                    // drive-relative: D:'s current directory
      {"D:Deep\\..\\SETUP.EXE", "d/Apps/setup.exe"},          // ..
      {"c:\\mibo\\sub\\..\\.\\mibo.def", "c/Mibo/MIBO.DEF"},  // .. and .
      {"..\\ReadMe", "c/ReadMe"},                             // the exact spelling first
      {"..\\rEADme", "c/README"},                             // then the first in byte order
      {"c:\\mibo\\NewFile.Txt", "c/Mibo/NewFile.Txt"},        // a new file keeps the name as written
      {"c:\\bin\\tool.exe", "c/bin/tool"},                    // a host program answers to NAME.EXE
      {"c:\\BIN\\Tool.Com", "c/bin/tool"},                    // and to NAME.COM
      {"c:\\bin\\data.exe", "c/bin/data.exe"},                // a plain file does not
      {"c:\\bin\\tool.bat", "c/bin/tool.bat"},                // nor any other extension
      {"c:\\", "c"},                                          // the root
      {"c:", "c/Mibo"},                                       // a drive alone: its current directory
      {"c:\\..\\x", "(fails)"},                               // nothing above the root
      {"c:\\nothere\\x.txt", "(fails)"},                      // a missing folder on the way
      {"c:\\mibo\\mibo.def\\x", "(fails)"},                   // a file is no folder
      {"q:\\x", "(fails)"},                                   // an unmapped drive
      {"", "(fails)"},                                        // no name
  };
  for (const Case& c : cases) EXPECT_EQ(host(c.dos_name), c.host) << c.dos_name;
  EXPECT_EQ(dos_getdisk(), 2);
}

// Host links inside a drive are followed wherever they point (users link game
// and data folders into a drive); ".." is taken by name, so it goes back up
// the link to the drive's folder and never above the drive's root.
TEST_F(DosTree, LinksAreFollowedAndDotDotStaysInTheDrive) {
  fs::create_directories(base / "outside" / "games");
  write_file(base / "outside" / "games" / "Game.Dat", "level 1");
  write_file(base / "outside" / "secret", "not on any drive");
  fs::create_directory_symlink(base / "outside" / "games", base / "c" / "Games");
  fs::create_symlink(base / "outside" / "games" / "Game.Dat", base / "c" / "save.dat");

  FILE* file = dos_fopen("c:\\games\\game.dat", "rb");
  ASSERT_NE(file, nullptr);
  char text[DOS_MAX_PATH] = {};
  EXPECT_EQ(std::fread(text, 1, sizeof text - 1, file), 7u);
  std::fclose(file);
  EXPECT_STREQ(text, "level 1");
  file = dos_fopen("c:\\SAVE.DAT", "r+b");
  ASSERT_NE(file, nullptr);
  std::fclose(file);

  // The current directory is the link's name, not where it points.
  ASSERT_EQ(dos_chdir("c:\\games"), 0);
  ASSERT_EQ(dos_getcwd(text, sizeof text), 0);
  EXPECT_STREQ(text, "C:\\Games");
  struct Case {
    const char* dos_name;
    const char* host;
  } cases[] = {
      {"..\\readme", "c/readme"},  // back up the link, into the drive
      {"c:\\games\\..\\readme", "c/readme"},
      {"..\\..\\outside\\secret", "(fails)"},  // above the root
      {"c:\\games\\..\\..\\x", "(fails)"},
  };
  for (const Case& c : cases) EXPECT_EQ(host(c.dos_name), c.host) << c.dos_name;
  EXPECT_EQ(dos_fopen("..\\..\\outside\\secret", "rb"), nullptr);
}

TEST_F(DosTree, CurrentDriveAndDirectories) {
  char text[DOS_MAX_PATH];
  ASSERT_EQ(dos_getcwd(text, sizeof text), 0);
  EXPECT_STREQ(text, "C:\\Mibo");
  ASSERT_EQ(dos_getcurdir(4, text, sizeof text), 0);  // D: starts at its root
  EXPECT_STREQ(text, "");

  EXPECT_EQ(dos_chdir("d:\\apps\\deep"), 0);
  EXPECT_EQ(dos_chdir("sub"), 0);
  EXPECT_EQ(dos_chdir("c:\\mibo\\mibo.def"), -1);  // not a folder
  EXPECT_EQ(dos_chdir("c:\\gone"), -1);
  EXPECT_EQ(dos_chdir("x:\\"), -1);
  ASSERT_EQ(dos_getcwd(text, sizeof text), 0);
  EXPECT_STREQ(text, "C:\\Mibo\\Sub");

  dos_setdisk(3);
  EXPECT_EQ(dos_getdisk(), 3);
  ASSERT_EQ(dos_getcwd(text, sizeof text), 0);
  EXPECT_STREQ(text, "D:\\Apps\\Deep");
  EXPECT_EQ(host("..\\setup.exe"), "d/Apps/setup.exe");
  dos_setdisk(16);  // Q: is not mapped: D: stays current
  EXPECT_EQ(dos_getdisk(), 3);
  EXPECT_EQ(dos_getcurdir(17, text, sizeof text), -1);
  ASSERT_EQ(dos_getcurdir(3, text, sizeof text), 0);  // C: kept its own directory
  EXPECT_STREQ(text, "Mibo\\Sub");
}

TEST_F(DosTree, SmallBufferRefused) {
  char text[4];
  EXPECT_EQ(dos_getcurdir(0, text, sizeof text), -1);  // "Mibo" needs 5 bytes
}

TEST_F(DosTree, StartFolderTakesTheDeepestRoot) {
  fs::current_path(base / "c" / "Mibo" / "Sub");
  use_drives("c=" + (base / "c").string() + ";E=" + (base / "c" / "Mibo").string() + ";Z=/");
  char text[DOS_MAX_PATH];
  ASSERT_EQ(dos_getcwd(text, sizeof text), 0);
  EXPECT_STREQ(text, "E:\\Sub");

  // Unset: the user's own PC. C: is $XDG_DATA_HOME/mibo/c (never the home
  // folder itself), D: the home folder and Z: the host's root.
  unsetenv("MIBO_DRIVES");
  std::string old_home = std::getenv("HOME") ? std::getenv("HOME") : "";
  setenv("HOME", (base / "c").c_str(), 1);
  setenv("XDG_DATA_HOME", (base / "share").c_str(), 1);
  fs::create_directories(base / "share" / "mibo" / "c" / "Pc");
  dos_init();
  ASSERT_EQ(dos_getcwd(text, sizeof text), 0);
  EXPECT_STREQ(text, "D:\\Mibo\\Sub");
  std::string path;
  ASSERT_TRUE(dos_host_path("c:\\pc", &path));
  EXPECT_EQ(path, (base / "share" / "mibo" / "c" / "Pc").string());
  ASSERT_TRUE(dos_host_path("z:\\BIN\\SH.EXE", &path));
  EXPECT_EQ(path, "/bin/sh");
  EXPECT_EQ(dos_access("z:\\bin\\sh.com"), 0);
  // Without XDG_DATA_HOME the PC is below ~/.local/share.
  unsetenv("XDG_DATA_HOME");
  dos_init();
  ASSERT_TRUE(dos_host_path("c:\\", &path));
  EXPECT_EQ(path, (base / "c" / ".local" / "share" / "mibo" / "c").string());
  setenv("HOME", old_home.c_str(), 1);
}

TEST_F(DosTree, FilesAreBinaryAndDeletedOnlyByTheirOwnName) {
  FILE* file = dos_fopen("c:\\mibo\\Data.Bin", "wb");
  ASSERT_NE(file, nullptr);
  std::fwrite("a\r\nb\n\x1a", 1, 6, file);
  EXPECT_EQ(dos_filelength(file), 6);  // buffered bytes count
  std::fclose(file);
  EXPECT_EQ(read_file(base / "c" / "Mibo" / "Data.Bin"), std::string("a\r\nb\n\x1a"));
  file = dos_fopen("DATA.BIN", "rb");
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(dos_filelength(file), 6);
  std::fclose(file);

  EXPECT_EQ(dos_access("data.bin"), 0);
  EXPECT_EQ(dos_access("c:\\bin\\tool.exe"), 0);
  EXPECT_EQ(dos_access("c:\\bin\\data.exe"), -1);
  EXPECT_EQ(dos_access("q:\\data.bin"), -1);
  EXPECT_EQ(dos_fopen("c:\\mibo\\sub", "rb"), nullptr);  // a folder is not a file
  EXPECT_EQ(dos_fopen("c:\\none\\x", "wb"), nullptr);
  EXPECT_EQ(dos_fopen("q:\\x", "rb"), nullptr);

  // Deleting TOOL.EXE must not delete the host program that answers to it.
  EXPECT_EQ(dos_unlink("c:\\bin\\tool.exe"), -1);
  EXPECT_TRUE(fs::exists(base / "c" / "bin" / "tool"));
  EXPECT_EQ(dos_unlink("c:\\mibo\\sub"), -1);
  EXPECT_EQ(dos_unlink("data.bin"), 0);
  EXPECT_EQ(dos_access("data.bin"), -1);

  EXPECT_EQ(dos_mkdir("c:\\NewDir"), 0);
  EXPECT_TRUE(fs::is_directory(base / "c" / "NewDir"));
  EXPECT_TRUE(dos_is_directory("c:\\newdir"));
  EXPECT_EQ(dos_mkdir("c:\\NEWDIR"), -1);  // already there, in another case
  EXPECT_EQ(dos_mkdir("c:\\no\\dir"), -1);
  EXPECT_FALSE(dos_is_directory("c:\\mibo\\mibo.def"));
}

TEST_F(DosTree, TimeStampSurvivesACopy) {
  // 2001-02-03 04:05:06
  const DosFileTime stamp{uint16_t(4 << 11 | 5 << 5 | 3), uint16_t(21 << 9 | 2 << 5 | 3)};
  FILE* source = dos_fopen("c:\\mibo\\source.dat", "wb");
  ASSERT_NE(source, nullptr);
  std::string data(70000, 'x');
  std::fwrite(data.data(), 1, data.size(), source);
  ASSERT_EQ(dos_setftime(source, &stamp), 0);  // with bytes still buffered
  std::fclose(source);

  source = dos_fopen("c:\\mibo\\SOURCE.DAT", "rb");
  FILE* target = dos_fopen("d:\\apps\\target.dat", "wb");
  ASSERT_NE(source, nullptr);
  ASSERT_NE(target, nullptr);
  char piece[50000];
  size_t got = 0;
  while ((got = std::fread(piece, 1, sizeof piece, source)) > 0) std::fwrite(piece, 1, got, target);
  DosFileTime taken;
  ASSERT_EQ(dos_getftime(source, &taken), 0);
  EXPECT_EQ(taken.time, stamp.time);
  EXPECT_EQ(taken.date, stamp.date);
  ASSERT_EQ(dos_setftime(target, &taken), 0);
  std::fclose(source);
  std::fclose(target);

  target = dos_fopen("d:\\APPS\\TARGET.DAT", "rb");
  ASSERT_NE(target, nullptr);
  DosFileTime copied;
  ASSERT_EQ(dos_getftime(target, &copied), 0);
  EXPECT_EQ(dos_filelength(target), 70000);
  std::fclose(target);
  EXPECT_EQ(copied.time, stamp.time);
  EXPECT_EQ(copied.date, stamp.date);

  struct stat info;
  ASSERT_EQ(stat((base / "d" / "Apps" / "target.dat").c_str(), &info), 0);
  std::tm local{};
  localtime_r(&info.st_mtime, &local);
  EXPECT_EQ(local.tm_year + 1900, 2001);
  EXPECT_EQ(local.tm_mon + 1, 2);
  EXPECT_EQ(local.tm_mday, 3);
  EXPECT_EQ(local.tm_hour, 4);
  EXPECT_EQ(local.tm_min, 5);
  EXPECT_EQ(local.tm_sec, 6);
}

TEST_F(DosTree, EnvironmentLookup) {
  setenv("MIBO_DOS_TEST_VALUE", "C:\\COMMAND.COM", 1);
  EXPECT_STREQ(dos_getenv("MIBO_DOS_TEST_VALUE"), "C:\\COMMAND.COM");
  unsetenv("MIBO_DOS_TEST_VALUE");
  EXPECT_EQ(dos_getenv("MIBO_DOS_TEST_VALUE"), nullptr);
}

// Exec in a forked copy of the test: the marker program records its working
// folder and its arguments, one a line in <>.
class DosExec : public DosTree {
 protected:
  void SetUp() override {
    DosTree::SetUp();
    marker_out = base / "marker.out";
    stop_mark_path = (base / "stopped").string();
    write_file(base / "c" / "bin" / "marker",
               "#!/bin/sh\n"
               "pwd -P > \"$MARKER_OUT\"\n"
               "for a in \"$@\"; do printf '<%s>\\n' \"$a\" >> \"$MARKER_OUT\"; done\n",
               true);
    setenv("MARKER_OUT", marker_out.c_str(), 1);
  }
  void TearDown() override {
    stop_mark_path.clear();
    unsetenv("MARKER_OUT");
    DosTree::TearDown();
  }
  // The exit status of the forked child; 99 when dos_exec_overlay returned.
  int run(const char* program, std::vector<const char*> arguments, const char* emulator = nullptr) {
    arguments.push_back(nullptr);
    std::fflush(nullptr);
    pid_t child = fork();
    if (child == 0) {
      dos_exec_overlay(program, const_cast<char* const*>(arguments.data()), emulator);
      _exit(99);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  fs::path marker_out;
};

TEST_F(DosExec, ReplacesTheProcessWithTheTailSplitIntoWords) {
  struct Case {
    std::vector<const char*> arguments;  // as the launch split its command line
    const char* recorded;                // the words it got
  } cases[] = {
      {{"marker.exe", "/x", "doc", ""}, "</x>\n<doc>\n"},
      {{"marker.exe", "a   ", "b", "\"two", "words\"", ""}, "<a>\n<b>\n<two words>\n"},
      {{"marker.exe", ""}, ""},
      {{"marker.exe", "\"\"", "x\"y z\"", ""}, "<>\n<xy z>\n"},
      // A quote left open runs to the end of the line, without the blank that ends every launch.
      {{"marker.exe", "a", "\"b", "c", ""}, "<a>\n<b c>\n"},
  };
  ASSERT_EQ(dos_chdir("c:\\mibo\\sub"), 0);
  for (const Case& c : cases) {
    fs::remove(marker_out);
    fs::remove(stop_mark_path);
    ASSERT_EQ(run("c:\\bin\\MARKER.EXE", c.arguments), 0);
    std::string expected = (base / "c" / "Mibo" / "Sub").string() + "\n" + c.recorded;
    EXPECT_EQ(read_file(marker_out), expected) << c.arguments[1];
    EXPECT_TRUE(fs::exists(stop_mark_path));  // the host was stopped before the start
  }
}

TEST_F(DosExec, DosProgramsGoToTheRunner) {
  // setup.exe is no host program: without a runner the start fails in place.
  EXPECT_EQ(run("d:\\apps\\setup.exe", {"setup.exe", "/q", ""}), 99);
  EXPECT_FALSE(fs::exists(marker_out));
  const std::string emulator = (base / "c" / "bin" / "marker").string();
  ASSERT_EQ(run("d:\\apps\\setup.exe", {"setup.exe", "/q", ""}, emulator.c_str()), 0);
  EXPECT_EQ(read_file(marker_out),
            (base / "c" / "Mibo").string() + "\n<" + (base / "d" / "Apps" / "setup.exe").string() + ">\n</q>\n");
}

TEST_F(DosExec, FailedStartReturnsWithoutStoppingTheHost) {
  char name[] = "x";
  char* arguments[] = {name, nullptr};
  EXPECT_EQ(dos_exec_overlay("c:\\bin\\missing.exe", arguments), -1);
  EXPECT_EQ(dos_exec_overlay("q:\\x.exe", arguments), -1);
  EXPECT_EQ(dos_exec_overlay("c:\\mibo", arguments), -1);
  EXPECT_FALSE(fs::exists(stop_mark_path));
  EXPECT_EQ(fs::current_path(), base / "c" / "Mibo");
}

}  // namespace
