// Text programs told from graphical ones by the libraries they need, and the
// words that start a program inside the terminal setting when the menu has
// no terminal: by terminal_programs, the window and the program's kind.
#include "platform/terminal_program.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

class TerminalProgram : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "mibo-terminal-XXXXXX").string();
    folder_ = mkdtemp(pattern.data());
    std::ofstream(folder_ / "script", std::ios::binary) << "#!/bin/sh\necho hello\n";
    std::ofstream(folder_ / "text", std::ios::binary) << "just text\n";
    std::ofstream(folder_ / "short", std::ios::binary) << "\x7f"
                                                          "ELF";  // an ELF file cut short
    // Standard input is no terminal here, as from the desktop, whoever runs
    // the test.
    saved_stdin_ = dup(STDIN_FILENO);
    int null = open("/dev/null", O_RDONLY);
    dup2(null, STDIN_FILENO);
    close(null);
    unsetenv("MIBO_TERMINAL_PROGRAMS");
    unsetenv("MIBO_TERMINAL");
  }
  void TearDown() override {
    dup2(saved_stdin_, STDIN_FILENO);
    close(saved_stdin_);
    unsetenv("MIBO_TERMINAL_PROGRAMS");
    unsetenv("MIBO_TERMINAL");
    fs::remove_all(folder_);
  }
  fs::path folder_;
  int saved_stdin_ = -1;
};

TEST_F(TerminalProgram, GraphicalProgramsAreThoseThatNeedADesktopLibrary) {
  struct Case {
    std::string path;
    bool graphical;
  };
  const Case cases[] = {
      {MENU_PROGRAM, true},                     // SDL2 itself
      {X_PROGRAM, true},                        // Xlib itself
      {TOOLKIT_USER, true},                     // Xlib through a library of its run path
      {TEXT_PROGRAM, false},                    // only the C and C++ libraries
      {"/bin/sh", false},                       // the host's shell
      {(folder_ / "script").string(), false},   // a script
      {(folder_ / "text").string(), false},     // not a program
      {(folder_ / "short").string(), false},    // an ELF header cut short
      {(folder_ / "missing").string(), false},  // no file
  };
  for (const Case& c : cases) EXPECT_EQ(host_program_is_graphical(c.path), c.graphical) << c.path;
}

TEST_F(TerminalProgram, ATextProgramWithoutATerminalRunsInTheTerminalSetting) {
  const std::vector<std::string> words{"/prog", "-a", "two words"};
  struct Case {
    const char* mode;  // terminal_programs, nullptr for unset (auto)
    bool on_window;
    std::string program;
    bool in_terminal;
  };
  const Case cases[] = {
      {nullptr, true, TEXT_PROGRAM, true},   {nullptr, true, MENU_PROGRAM, false},
      {nullptr, false, TEXT_PROGRAM, false},  // no window: the script host, a test
      {"auto", true, TEXT_PROGRAM, true},    {"always", true, MENU_PROGRAM, true},
      {"always", false, TEXT_PROGRAM, true}, {"never", true, TEXT_PROGRAM, false},
  };
  for (const Case& c : cases) {
    if (c.mode != nullptr)
      setenv("MIBO_TERMINAL_PROGRAMS", c.mode, 1);
    else
      unsetenv("MIBO_TERMINAL_PROGRAMS");
    std::vector<std::string> start = terminal_start_words(c.program, words, c.on_window);
    std::vector<std::string> expected;
    if (c.in_terminal) expected = {"x-terminal-emulator", "-e", c.program, "-a", "two words"};
    EXPECT_EQ(start, expected) << (c.mode != nullptr ? c.mode : "unset") << " " << c.on_window << " " << c.program;
  }

  // The setting's words, blanks between them, each an argument of its own;
  // double quotes group blanks, as import-desktop reads the same setting.
  setenv("MIBO_TERMINAL", "  xterm  -geometry 80x25 -e ", 1);
  unsetenv("MIBO_TERMINAL_PROGRAMS");
  EXPECT_EQ(terminal_start_words(TEXT_PROGRAM, words, true),
            (std::vector<std::string>{"xterm", "-geometry", "80x25", "-e", TEXT_PROGRAM, "-a", "two words"}));
  setenv("MIBO_TERMINAL", "\"/opt/my term/bin/term\" -T \"a title\" -e", 1);
  EXPECT_EQ(
      terminal_start_words(TEXT_PROGRAM, words, true),
      (std::vector<std::string>{"/opt/my term/bin/term", "-T", "a title", "-e", TEXT_PROGRAM, "-a", "two words"}));

  // A menu started in a terminal hands it on: no other terminal.
  int tty = posix_openpt(O_RDWR | O_NOCTTY);
  if (tty >= 0 && grantpt(tty) == 0 && unlockpt(tty) == 0) {
    int side = open(ptsname(tty), O_RDWR | O_NOCTTY);
    ASSERT_GE(side, 0);
    dup2(side, STDIN_FILENO);
    close(side);
    EXPECT_TRUE(terminal_start_words(TEXT_PROGRAM, words, true).empty());
  }
  if (tty >= 0) close(tty);
}

}  // namespace
