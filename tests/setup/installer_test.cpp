// The Installer run for real: where the package goes, what it leaves in
// c:\autoexec.bat and the loader, its questions, retries and fatal ends, and
// the end messages with the exit statuses.
#include "tests/setup/installer_run.h"

namespace installer_test {
namespace {

constexpr char RECORD_C_MIBO[] = "c:\\mibo\\mibomain.ovl \n";

// The panel's texts start at X0 = 111; title line t (1-3) at y = 87 + 16 t,
// message line n (1-11) at y = 167 + 16 n, each 16 pixels high.
constexpr int X0 = 111;
int title_top(int t) { return 87 + 16 * t; }
int message_top(int n) { return 167 + 16 * n; }
// Black text pixels on message line n.
int ink_on_line(const Screen& screen, int n) {
  return screen.count(0, X0, message_top(n), X0 + 400, message_top(n) + 15);
}
const std::string AUTOEXEC_BLOCK_C_MIBO = "PROMPT $P$G\r\ncd\\mibo\r\nmibo\r\n\x1A";

TEST_F(InstallerRun, FromDriveBWithTheStampsAndNoAutoexecChange) {
  write_diskette("b");
  std::string batch = write_autoexec();
  RunResult result = run({.script = "key N\n", .drive = "b"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, "End...\n");  // no AUTOEXEC message
  expect_installed("c/mibo", {}, "b");
  // The loader's stamp is the time its path record was written.
  for (const std::string& name : PACKAGE_FILES)
    if (name != "mibo.com") {
      EXPECT_EQ(modified(installed(name)), modified(drive("b") / name)) << name;
    }
  EXPECT_EQ(autoexec(), batch);
  EXPECT_EQ(loader_record(), RECORD_C_MIBO);
  // The programs stay programs: the installed loader and Menu program start.
  EXPECT_EQ(access(installed("mibo.com").c_str(), X_OK), 0);
  EXPECT_EQ(access(installed("mibomain.ovl").c_str(), X_OK), 0);
}

TEST_F(InstallerRun, IntoAnExistingDefaultDirectory) {
  write_diskette();
  write_autoexec();
  fs::create_directories(folder());
  for (const char* name : {"setup.exe", "mibo.com", "mibomain.ovl"}) write_file(installed(name), "an older one");
  write_file(installed("notes.txt"), "the user's own");
  RunResult result = run({.script = "key y\n"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, "End...\n");
  expect_installed("c/mibo");
  EXPECT_EQ(read_file(installed("notes.txt")), "the user's own");
  EXPECT_EQ(autoexec(), AUTOEXEC_BLOCK_C_MIBO);
  EXPECT_EQ(loader_record(), RECORD_C_MIBO);
}

TEST_F(InstallerRun, DirectoryArguments) {
  struct Case {
    std::string argument;
    std::string folder;   // where the package lands
    std::string command;  // the first start command
    std::string record;
  } cases[] = {
      {"d:\\tools\\mibo", "d/tools/mibo", "cd\\tools\\mibo", "d:\\tools\\mibo\\mibomain.ovl \n"},
      // A final backslash is dropped.
      {"D:\\Tools\\Mibo\\", "d/tools/Mibo", "cd\\Tools\\Mibo", "D:\\Tools\\Mibo\\mibomain.ovl \n"},
      // An existing directory is installed into, not passed over for c:\mibo.
      {"c:\\games", "c/games", "cd\\games", "c:\\games\\mibomain.ovl \n"},
  };
  write_diskette();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.argument);
    fs::remove_all(drive("c"));
    fs::remove_all(drive("d"));
    fs::create_directories(drive("c") / "games");
    write_file(drive("c") / "games" / "game.exe", "a game");
    fs::create_directories(drive("d") / "tools");
    write_autoexec();
    RunResult result = run({.script = "key Y\n", .args = {c.argument}});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "End...\n");
    expect_installed(c.folder);
    EXPECT_EQ(autoexec(), "PROMPT $P$G\r\n" + c.command + "\r\nmibo\r\n\x1A");
    EXPECT_EQ(loader_record(c.folder), c.record);
    EXPECT_FALSE(fs::exists(folder()));
    EXPECT_EQ(read_file(drive("c") / "games" / "game.exe"), "a game");
  }
}

TEST_F(InstallerRun, RefusedArgumentsChangeNothing) {
  const std::string shape = "Install directory must be a full path such as d:\\mibo, at most 65 characters.\n";
  struct Case {
    std::string argument;
    std::string message;
  } cases[] = {
      {"mibo", shape},
      {"d:mibo", shape},
      {"\\mibo", shape},
      {"1:\\mibo", shape},
      {"d:/mibo", shape},
      {"d:\\" + std::string(63, 'x'), shape},
      {"c:\\mi\tbo", shape},
      {"c:\\mibo\x01", shape},
      {"c:\\..\\x", "Install directory must not contain '..'.\n"},
      {"c:\\mibo\\..", "Install directory must not contain '..'.\n"},
      {"e:\\mibo", "Drive E: is not there.\n"},
      {"d:\\nothere\\mibo", "Directory d:\\nothere does not exist.\n"},
      {"c:\\autoexec.bat", "c:\\autoexec.bat is a file, not a directory.\n"},
  };
  write_diskette();
  std::string batch = write_autoexec();
  for (const Case& c : cases) {
    RunResult result = run({.script = "key y\n", .args = {c.argument}});
    EXPECT_EQ(result.status, 1) << c.argument;
    EXPECT_EQ(result.out, c.message + "Installation halted.\n") << c.argument;
  }
  EXPECT_FALSE(fs::exists(folder()));
  EXPECT_EQ(autoexec(), batch);
  for (const char* letter : {"a", "b", "d"}) EXPECT_EQ(fs::is_empty(drive(letter)), letter != std::string("a"));
  // 65 characters are taken (the loader then refuses a directory this long).
  RunResult longest = run({.script = "key n\n", .args = {"c:\\" + std::string(62, 'x')}});
  EXPECT_EQ(longest.status, 2);
  EXPECT_EQ(longest.out, "program path too long ...\n'MIBO' overlay update failure.\nEnd...\n");
  expect_installed("c/" + std::string(62, 'x'));
}

TEST_F(InstallerRun, MissingSourceFile) {
  struct Case {
    const char* answer;
    int status;
    std::string out;
    std::vector<std::string> absent;
  } cases[] = {
      {"y", 0, "End...\n", {"miboback.whf"}},
      {"x", 0, "End...\n", {"miboback.whf"}},  // any key but n goes on
      {"N",
       1,
       "Abort program installation.\n",
       {"miboback.whf", "miboicon.whf", "mibomain.ovl", "mibooptn.dat", "mibophon.dat"}},
  };
  write_diskette();
  fs::remove(drive("a") / "miboback.whf");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    fs::remove_all(folder());
    RunResult result = run({.script = std::string("key ") + c.answer + "\nkey n\n"});
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.out, c.out);
    expect_installed("c/mibo", c.absent);
  }
}

// The user's menu, options, icons, phone book and picture survive a new
// installation over the old one; the programs are replaced, the screen says
// so, and the start commands are not added twice.
TEST_F(InstallerRun, SecondInstallationKeepsTheUsersFiles) {
  const std::vector<std::string> users_files = {"mibo.def", "miboback.whf", "miboicon.whf", "mibooptn.dat",
                                                "mibophon.dat"};
  write_diskette();
  write_autoexec();
  ASSERT_EQ(run({.script = "key y\n"}).status, 0);
  for (const std::string& name : PACKAGE_FILES) write_file(installed(name), "the user's " + name);
  fs::permissions(installed("mibo.com"), fs::perms::owner_all);
  fs::permissions(installed("mibomain.ovl"), fs::perms::owner_all);
  fs::remove(installed("mibophon.dat"));  // one the user never had: the diskette's copy
  RunResult result = run({.script = "snap again.png\nkey y\n"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, "End...\n");
  for (const std::string& name : users_files) {
    if (name == "mibophon.dat") {
      EXPECT_EQ(read_file(installed(name)), read_file(drive("a") / name));
    } else {
      EXPECT_EQ(read_file(installed(name)), "the user's " + name);
    }
  }
  for (const char* program : {"setup.exe", "mibomain.ovl"})
    EXPECT_EQ(read_file(installed(program)), read_file(drive("a") / program)) << program;
  EXPECT_EQ(read_file(installed("mibo.com")).substr(0, 425), read_file(drive("a") / "mibo.com").substr(0, 425));
  EXPECT_EQ(access(installed("mibomain.ovl").c_str(), X_OK), 0);
  EXPECT_EQ(autoexec(), AUTOEXEC_BLOCK_C_MIBO);
  EXPECT_EQ(loader_record(), RECORD_C_MIBO);
  // The done line, the line that the user's files were kept, the AUTOEXEC lines.
  Screen screen = snap("again.png");
  for (int n = 1; n <= 11; ++n) EXPECT_EQ(ink_on_line(screen, n) > 0, n <= 5) << "line " << n;
}

// Start commands already in the batch file, in another case and between
// blanks, are not added again; other directories' commands are no match.
TEST_F(InstallerRun, StartCommandsAddedOnce) {
  struct Case {
    std::string batch;
    bool added;
  } cases[] = {
      {"PROMPT $P$G\r\nCD\\MIBO  \r\n\r\n  Mibo\r\n\x1A", false},
      {"cd\\mibo\nmibo", false},
      {"cd\\mibo\r\nmibo.com\r\n", true},
      {"cd\\mibo\r\nrem\r\nmibo\r\n", true},
      {"cd\\mibo2\r\nmibo\r\n", true},
      {"PROMPT $P$G\r\n\x1A"
       "cd\\mibo\r\nmibo\r\n",
       true},  // behind the mark: never run
  };
  write_diskette();
  for (const Case& c : cases) {
    write_file(drive("c") / "AUTOEXEC.BAT", c.batch);
    ASSERT_EQ(run({.script = "key y\n"}).status, 0) << c.batch;
    EXPECT_EQ(autoexec() != c.batch, c.added) << c.batch;
  }
}

// A target that cannot be created: a folder has its name.
TEST_F(InstallerRun, EscAtTheRetryWait) {
  write_diskette();
  fs::create_directories(installed("mibo.def"));
  // Other keys are ignored; Enter and F10 retry, each adding a failure line
  // under the three file lines; Esc ends.
  RunResult result = run({.script = "key x\nkey n\nkey Enter\nkey F10\nsnap retry.png\nkey Esc\n"});
  Screen screen = snap("retry.png");
  for (int n = 1; n <= 11; ++n) EXPECT_EQ(ink_on_line(screen, n) > 0, n <= 8) << "line " << n;
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, "Abort installation.\n");
  EXPECT_TRUE(fs::is_directory(installed("mibo.def")));
  fs::remove(installed("mibo.def"));
  expect_installed("c/mibo",
                   {"mibo.def", "miboback.whf", "miboicon.whf", "mibomain.ovl", "mibooptn.dat", "mibophon.dat"});
}

// Failure lines fill the message area: after the 11th the area is cleared,
// the next line goes to its very top (line 0, y = 167) and the one after it
// to line 1; the 11th stays visible below the cleared bar.
TEST_F(InstallerRun, FullMessageAreaStartsAgainAtItsTop) {
  write_diskette();
  fs::create_directories(installed("mibo.def"));
  std::string script;
  for (int k = 0; k < 7; ++k) script += "key Enter\n";  // failures 2 to 8: lines 7 to 11, then 0 and 1
  RunResult result = run({.script = script + "snap wrapped.png\nkey Esc\n"});
  EXPECT_EQ(result.status, 1);
  Screen screen = snap("wrapped.png");
  for (int n = 0; n <= 10; ++n) EXPECT_EQ(ink_on_line(screen, n) > 0, n <= 1) << "line " << n;
  EXPECT_GT(screen.count(0, X0, message_top(11) + 1, X0 + 400, message_top(11) + 15), 0);
  fs::remove(installed("mibo.def"));
}

// The Menu program is larger than the file-size limit: the copy comes out
// short, which must not pass for installed. Had it passed, Enter would have
// answered the AUTOEXEC question and the run would have ended with End...
TEST_F(InstallerRun, FullDiskIsAFailedCopy) {
  write_diskette();
  std::string batch = write_autoexec();
  RunResult result = run({.script = "key Enter\nkey Esc\n", .file_size_limit = 60000});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, "Abort installation.\n");
  EXPECT_FALSE(fs::exists(installed("mibomain.ovl")));  // the short copy is deleted
  expect_installed("c/mibo", {"mibomain.ovl", "mibooptn.dat", "mibophon.dat"});
  EXPECT_EQ(autoexec(), batch);
}

// The screen at the AUTOEXEC question, by the layout's figures.
TEST_F(InstallerRun, ScreenLayout) {
  write_diskette();
  ASSERT_EQ(run({.script = "snap question.png\nkey n\n"}).status, 0);
  Screen screen = snap("question.png");
  ASSERT_FALSE(screen.colours.empty());
  // The background: a checkerboard of blue over black.
  EXPECT_EQ(screen.at(0, 0), 1);
  EXPECT_EQ(screen.at(1, 0), 0);
  EXPECT_EQ(screen.at(0, 1), 0);
  EXPECT_EQ(screen.at(1, 1), 1);
  EXPECT_EQ(screen.count(1, 0, 0, 639, 85), 640 * 86 / 2);
  // The white panel (95, 87)-(511, 359), only black text on it.
  EXPECT_EQ(screen.count(15, 95, 87, 511, 359) + screen.count(0, 95, 87, 511, 359), 417 * 273);
  EXPECT_NE(screen.at(94, 200), 15);
  EXPECT_NE(screen.at(512, 200), 15);
  EXPECT_NE(screen.at(300, 360), 15);
  for (int t = 1; t <= 3; ++t) EXPECT_GT(screen.count(0, 0, title_top(t), 639, title_top(t) + 15), 0) << t;
  // The done line and the three AUTOEXEC lines; line 1 at column 0, the others at column 1.
  for (int n = 1; n <= 11; ++n) EXPECT_EQ(ink_on_line(screen, n) > 0, n <= 4) << "line " << n;
  EXPECT_GT(screen.count(0, X0, message_top(1), X0 + 7, message_top(1) + 15), 0);
  EXPECT_EQ(screen.count(0, X0, message_top(2), X0 + 7, message_top(4) + 15), 0);
  // The status line (0, 462)-(639, 479) with its hint from x = 8.
  EXPECT_EQ(screen.count(15, 0, 462, 639, 479) + screen.count(0, 0, 462, 639, 479), 640 * 18);
  EXPECT_NE(screen.at(0, 461), 15);
  EXPECT_GT(screen.count(0, 8, 463, 639, 478), 0);
  EXPECT_EQ(screen.count(0, 0, 462, 7, 479), 0);
}

TEST_F(InstallerRun, StartFailures) {
  struct Case {
    const char* what;
    std::pair<std::string, std::string> env;
    std::string out;
  } cases[] = {
      {"a CGA adapter", {"MIBO_ADAPTER", "cga"}, "Graphics system initialize error...\nInstallation halted.\n"},
      {"no memory for the fonts",
       {"MIBO_FAR_HEAP", "0"},
       "hangul system error.\n(memory)\nSystem halted. \n Hangul system error ...\n System halted. \n"},
  };
  write_diskette();
  for (const Case& c : cases) {
    RunResult result = run({.script = "key y\n", .env = {c.env}});
    EXPECT_EQ(result.status, 1) << c.what;
    EXPECT_EQ(result.out, c.out) << c.what;
    EXPECT_FALSE(fs::exists(installed("setup.exe"))) << c.what;
  }
}

TEST_F(InstallerRun, IncompleteEnds) {
  struct Case {
    const char* what;
    bool autoexec;  // c:\autoexec.bat exists
    bool loader;    // the diskette has mibo.com
    std::string script;
    std::string out;
  } cases[] = {
      {"no autoexec.bat", false, true, "key y\n", "AUTOEXEC.BAT update failure...\nEnd...\n"},
      {"no loader", true, false, "key y\nkey n\n", "'mibo.com' not found.\n'MIBO' overlay update failure.\nEnd...\n"},
      {"neither", false, false, "key y\nkey y\n",
       "AUTOEXEC.BAT update failure...\n'mibo.com' not found.\n'MIBO' overlay update failure.\nEnd...\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(drive("c"));
    fs::create_directory(drive("c"));
    write_diskette();
    if (c.autoexec) write_autoexec();
    if (!c.loader) fs::remove(drive("a") / "mibo.com");
    RunResult result = run({.script = c.script});
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.out, c.out);
  }
}

// Installed, then moved and re-pointed with the Path tool: the loader starts
// the Menu program in its new folder.
TEST_F(InstallerRun, LoaderFollowsThePathTool) {
  write_diskette();
  ASSERT_EQ(run({.script = "key n\n"}).status, 0);
  auto start_loader = [&](const fs::path& folder) {
    fs::path log = root_ / "menu.log";
    fs::remove(log);
    std::string command = "cd '" + folder.string() + "' && MENU_LOG='" + log.string() +
                          "' MIBO_DRIVES='C=" + drive("c").string() + ";D=" + drive("d").string() + "' ./mibo.com";
    int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
    return read_file(log);
  };
  EXPECT_EQ(start_loader(folder()), folder().string() + "\n");

  fs::rename(folder(), drive("d") / "moved");
  std::string command = "cd '" + (drive("d") / "moved").string() +
                        "' && echo 'd:\\moved' | MIBO_DRIVES='C=" + drive("c").string() + ";D=" + drive("d").string() +
                        "' '" + MIBOPATH_PROGRAM + "' >/dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0);
  EXPECT_EQ(start_loader(drive("d") / "moved"), (drive("d") / "moved").string() + "\n");
}

}  // namespace
}  // namespace installer_test
