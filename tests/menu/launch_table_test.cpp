// The program launch in the Menu program's own code: finding the program file
// from the entry's working directory (extension list, dot rules, the message
// box and the way back to the package directory), telling batch files, the
// split of a command line, and the start itself in a forked child whose
// program records what it was given.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "hangul/font.h"
#include "screen/graphics.h"
#include "hangul/johab_text.h"
#include "widgets/widgets.h"
#include "launch/dos_start.h"
#include "menu/launch.h"
#include "appcore/menu_file.h"
#include "appcore/menu_state.h"
#include "platform/bios.h"
#include "platform/dos.h"
#include "platform/farheap.h"
#include "platform/graph.h"
#include "platform/vga.h"
#include "tests/support/temp_drive.h"

namespace {

namespace fs = std::filesystem;

void write_file(const fs::path& path, const std::string& text, bool executable = false) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
  if (executable) fs::permissions(path, fs::perms::owner_all, fs::perm_options::add);
}

std::string read_text(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

MenuItem entry(const char* workdir, const char* program) {
  MenuItem item{};
  std::strncpy(item.workdir, workdir, MENU_PATH_MAX);
  std::strncpy(item.program, program, MENU_PATH_MAX);
  return item;
}

std::string upper(std::string text) {
  for (char& c : text) c = char(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

std::string current_directory() {
  char path[256] = {};
  EXPECT_EQ(dos_getcwd(path, sizeof path), 0);
  return path;
}

// A drive C: with the package directory c:\mibo current and the programs of
// c:\apps; the screen up, since a failed check shows its message box.
class LaunchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("MIBO_ADAPTER", "vga", 1);
    unsetenv("COMSPEC");
    fs::create_directories(drive_.path("mibo"));
    for (const char* name : {"WP.COM", "EDIT.EXE", "run.bat", "notes.v2.bat", "go.bat", "A.B.C"})
      write_file(drive_.path("apps") / name, "");
    write_file(drive_.path("apps") / "tool", "#!/bin/sh\n", true);
    ASSERT_EQ(chdir(drive_.path("mibo").c_str()), 0);
    dos_init();
    ASSERT_EQ(graphics_start(0), 0);
    ASSERT_EQ(font_init(), 0);
    reset_widget_colours();
    menu_file = MenuFile{};
    menu_state = MenuState{};
  }
  void TearDown() override { font_release(); }

  TempDrive drive_;
};

TEST_F(LaunchTest, CheckFindsTheProgramFileByTheDotRulesAndTheExtensionList) {
  struct Case {
    const char* workdir;
    const char* program;
    int result;
  };
  const Case cases[] = {
      {"c:\\apps", "WP", 0},         // WP.BAT absent, WP.COM found through the list
      {"c:\\apps", "wp /x doc", 0},  // only the first word is looked for
      {"c:\\apps", "WP.EX", 0},      // cut to WP, then the list
      {"c:\\apps", "WP.EXE", -1},    // three after the dot: only that very name
      {"c:\\apps", "EDIT.EXE", 0},
      {"c:\\apps", "edit", 0},   // .exe, the last one tried
      {"c:\\apps", ".EXE", -1},  // a dot first, no file of that name
      {"c:\\apps", ".EX", -1},   // cut at a dot that starts the word: refused
      {"c:\\apps", "run.bat", 0},
      {"c:\\apps", "notes.v2.x", 0},  // cut at the last dot: notes.v2.bat
      {"c:\\apps", "A.B.C", 0},       // three characters after the first dot
      {"c:\\apps", "tool", 0},        // a host program answers to TOOL.COM
      {"c:\\apps", "", -1},           // a record without a program
      {"c:\\apps", "missing", -1},
      {"C:\\mibo", "c:\\apps\\wp", 0},      // the path in the program text
      {"c:\\nowhere", "c:\\apps\\wp", -1},  // a working directory that is not there
      {"q:\\apps", "wp", -1},               // nor its drive
      {"\\apps", "wp", 0},                  // no drive letter: the current drive
      {"", "wp", -1},                       // no working directory at all
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.workdir) + " " + c.program);
    menu_file.items[0] = entry(c.workdir, c.program);
    menu_state.selected = 1;
    bios_key_push(0x2D78, 0);  // x: any key closes the message box
    EXPECT_EQ(check_program(0), c.result);
    if (c.result == 0) {
      EXPECT_EQ(bios_keys_waiting(), 1) << "no message box";
      std::string workdir = std::string(c.workdir).find(':') == 1 ? c.workdir : std::string("C:") + c.workdir;
      EXPECT_EQ(upper(current_directory()), upper(workdir)) << "the entry's working directory";
    } else {
      EXPECT_EQ(bios_keys_waiting(), 0) << "the message box took the key";
      EXPECT_EQ(current_directory(), "C:\\mibo") << "back in the package directory";
    }
    while (bios_keys_waiting() > 0) bios_key_read();
    dos_setdisk(2);
    ASSERT_EQ(dos_chdir("c:\\mibo"), 0);
  }
}

TEST_F(LaunchTest, CheckInAGroupLooksForTheSelectedMember) {
  menu_file.items[0] = entry("c:\\", "nothing");
  menu_file.items[0].is_group = 1;
  menu_file.group_items[0] = entry("c:\\", "missing");
  menu_file.group_items[1] = entry("c:\\apps", "wp");
  menu_state.selected = 1;
  menu_state.group_selected = 2;
  EXPECT_EQ(check_program(1), 0);
  menu_state.group_selected = 1;
  bios_key_push(0x1C0D, 0);
  EXPECT_EQ(check_program(1), -1);
}

TEST_F(LaunchTest, TheMessageBoxHasTheThreeLinesAndGoesAwayAgain) {
  menu_file.items[0] = entry("c:\\apps", "missing");
  menu_state.selected = 1;
  // Without room to save the screen under it, the box stays to be looked at.
  far_heap_set_budget(long(far_heap_used()));
  bios_key_push(0x3920, 0);
  EXPECT_EQ(check_program(0), -1);
  far_heap_set_budget(-1);
  std::vector<uint8_t> box(640 * 480), expected(640 * 480);
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) box[size_t(y) * 640 + x] = vga_pixel(x, y);
  cleardevice();
  fill_box(87, 203, 551, 275);
  text_ink = 0;
  draw_text(103, 211, "소프트웨어가 설치되어있지 않거나 등록이 잘못되었습니다."_johab);
  draw_text(103, 231, "설치후 실행하거나 등록 내용을 확인바랍니다."_johab);
  draw_text(103, 251, "                        ... 아무키나 누르십시오 ...   "_johab);
  for (int y = 210; y < 269; ++y)
    for (int x = 94; x < 545; ++x) ASSERT_EQ(box[size_t(y) * 640 + x], vga_pixel(x, y)) << x << "," << y;

  // With room, the screen under it comes back.
  cleardevice();
  bios_key_push(0x3920, 0);
  EXPECT_EQ(check_program(0), -1);
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) ASSERT_EQ(vga_pixel(x, y), 0) << x << "," << y;
}

TEST(BatchFile, TheThreeCharactersAfterTheFirstDotAreUpperCasedAndComparedWithBat) {
  struct Case {
    const char* name;
    int result;
    const char* after;
  };
  const Case cases[] = {
      {"run.bat", 1, "run.BAT"},     {"go.bat 1", 1, "go.BAT 1"},
      {"X.BATCH", 1, "X.BATCH"},                                                       // only three characters count
      {"wp.exe /x", 0, "wp.EXE /x"}, {"c:\\my.dir\\go.bat", 0, "c:\\my.DIR\\go.bat"},  // the first dot decides
      {"a.ba", 0, "a.ba"},  // fewer than three: nothing changes
      {"noext", 0, "noext"},         {"", 0, ""},
  };
  for (const Case& c : cases) {
    char text[64];
    std::strcpy(text, c.name);
    EXPECT_EQ(is_batch_file(text), c.result) << c.name;
    EXPECT_STREQ(text, c.after);
  }
}

TEST(SplitCommandLine, FirstWordToThePathAndTheRestIntoArguments) {
  std::string many = "p";
  for (int n = 1; n <= 20; ++n) many += std::string(" ") + std::to_string(n);
  many += " ";
  std::string rest_of_many;
  for (int n = 14; n <= 20; ++n) rest_of_many += std::to_string(n) + " ";
  std::vector<std::string> fifteen = {"p"};
  for (int n = 1; n <= 13; ++n) fifteen.push_back(std::to_string(n));
  fifteen.push_back(rest_of_many);
  std::string long_62(62, 'w'), long_63(63, 'w');

  struct Case {
    std::string command;
    std::string path;
    std::vector<std::string> arguments;
  };
  const Case cases[] = {
      {"WP.EXE ", "WP.EXE", {"WP.EXE", ""}},
      {"c:\\wp\\wp.exe /x doc ", "c:\\wp\\wp.exe", {"wp.exe", "/x", "doc", ""}},
      {"C:\\COMMAND.COM /C go.BAT 1", "C:\\COMMAND.COM", {"COMMAND.COM", "/C", "go.BAT", "1"}},
      // Blanks in a row stay at the end of the argument before them.
      {"wp  /x  doc ", "wp", {"wp", "", "/x ", "doc", ""}},
      {"a\\b\\ ", "a\\b\\", {"", ""}},
      // One word and no blank after it: empty options.
      {"WP.EXE", "WP.EXE", {"WP.EXE", ""}},
      // Fifteen arguments filled: the rest stays in the last one.
      {many, "p", fifteen},
      {long_62 + " x", long_62, {long_62, "x"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    char command[255] = {};
    std::memcpy(command, c.command.c_str(), c.command.size());
    char path[64];
    char* arguments[16];
    ASSERT_EQ(split_command_line(command, path, arguments), 0);
    EXPECT_STREQ(path, c.path.c_str());
    std::vector<std::string> got;
    int n = 0;
    for (; n < 16 && arguments[n] != nullptr; ++n) {
      EXPECT_TRUE(arguments[n] >= command && arguments[n] < command + 255) << "in the command-line buffer";
      got.emplace_back(arguments[n]);
    }
    ASSERT_LT(n, 16) << "the null entry";
    EXPECT_EQ(got, c.arguments);
  }

  // A first word of 63 characters or more leaves nothing to start.
  for (const std::string& command_text : {long_63, long_63 + " x", std::string(100, 'w') + " "}) {
    char command[255] = {};
    std::memcpy(command, command_text.c_str(), command_text.size());
    char path[64];
    char* arguments[16];
    EXPECT_EQ(split_command_line(command, path, arguments), -1) << command_text.size();
  }
}

// The start in a forked child: the started program writes its folder and its
// arguments, one a line, into the file named by LAUNCH_RECORD.
class StartTest : public ::testing::Test {
 protected:
  void SetUp() override {
    unsetenv("COMSPEC");
    record_ = drive_.path("record.txt");
    setenv("LAUNCH_RECORD", record_.c_str(), 1);
    const std::string recorder =
        "#!/bin/sh\n{ pwd -P; for a in \"$@\"; do echo \"[$a]\"; done; } > \"$LAUNCH_RECORD\"\nexit 42\n";
    write_file(drive_.path("work/rec"), recorder, true);
    write_file(drive_.path("shell/command.com"), recorder, true);
    // A batch file for the host's shell: it records in the same way.
    write_file(drive_.path("work/go.bat"),
               "{ pwd -P; for a in \"$@\"; do echo \"[$a]\"; done; } > \"$LAUNCH_RECORD\"\nexit 42\n");
    fs::create_directories(drive_.path("mibo"));
    ASSERT_EQ(chdir(drive_.path("mibo").c_str()), 0);
    dos_init();
    menu_file = MenuFile{};
    menu_state = MenuState{};
    work_ = fs::canonical(drive_.path("work")).string();
  }

  // Starts items[0]; the child's status is 42 when the program ran, 77 when
  // the start returned.
  void start(const char* workdir, const char* program, int expected_status) {
    menu_file.items[0] = entry(workdir, program);
    menu_state.selected = 1;
    std::error_code ignored;
    fs::remove(record_, ignored);
    EXPECT_EXIT(
        {
          start_program();
          std::exit(77);
        },
        ::testing::ExitedWithCode(expected_status), "");
  }
  std::string record() const { return read_text(record_); }

  TempDrive drive_;
  fs::path record_;
  std::string work_;
};

TEST_F(StartTest, AProgramGetsItsOptionsInItsWorkingDirectory) {
  start("c:\\work", "rec /x  doc", 42);
  // The command tail "/x  doc " as the C run-time splits it.
  EXPECT_EQ(record(), work_ + "\n[/x]\n[doc]\n");
  start("c:\\work", "rec", 42);
  EXPECT_EQ(record(), work_ + "\n");
}

TEST_F(StartTest, ABatchFileRunsThroughTheCommandInterpreter) {
  setenv("COMSPEC", "c:\\shell\\command.com", 1);
  start("c:\\work", "go.bat 1 two", 42);
  EXPECT_EQ(record(), work_ + "\n[/C]\n[go.BAT]\n[1]\n[two]\n");
  unsetenv("COMSPEC");
}

TEST_F(StartTest, WithoutACommandInterpreterTheHostShellRunsTheBatchFile) {
  start("c:\\work", "go.bat 1 two", 42);
  EXPECT_EQ(record(), work_ + "\n[1]\n[two]\n");
}

// The one setting chooses the runner: any text but dosbox is the emulator a
// file the host cannot start goes to, with its host path and its options.
TEST_F(StartTest, ADosProgramGoesToTheEmulatorTheSettingNames) {
  write_file(drive_.path("work/game.exe"), "MZ");
  start("c:\\work", "game.exe /x", 77);  // no runner: only host programs start
  setenv("MIBO_DOS_RUNNER", drive_.path("work/rec").c_str(), 1);
  start("c:\\work", "game.exe /x", 42);
  unsetenv("MIBO_DOS_RUNNER");
  EXPECT_EQ(record(), work_ + "\n[" + work_ + "/game.exe]\n[/x]\n");
}

TEST_F(StartTest, AStartThatCannotTakePlaceReturns) {
  start("c:\\work", "missing.exe", 77);
  // An interpreter whose name is 63 characters or longer.
  setenv("COMSPEC", ("c:\\" + std::string(60, 's')).c_str(), 1);
  start("c:\\work", "go.bat", 77);
  unsetenv("COMSPEC");
  // An interpreter that is not there.
  setenv("COMSPEC", "c:\\shell\\none.com", 1);
  start("c:\\work", "go.bat", 77);
  unsetenv("COMSPEC");
  EXPECT_FALSE(fs::exists(record_));
}

}  // namespace
