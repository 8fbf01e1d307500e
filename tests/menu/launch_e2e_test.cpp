// The launch end to end: the loader mibo.com starts the real Menu program
// under the script host on a temporary drive C: (the package in c:\), a
// program is chosen, the menu writes its files back and steps aside, the
// program runs in its item's folder with its options, and the loader brings
// the menu back; the group the program came from is open again. A program
// that is not there shows the message box and the menu goes on; one that
// cannot be started ends the menu with the item's number, and the menu the
// loader starts again shows the box with the reason.
#include <sys/stat.h>
#include <sys/types.h>

#include <sstream>

#include "appcore/menu_state.h"
#include "tests/menu/menu_run.h"

namespace menu_test {
namespace {

class LaunchEndToEnd : public MenuRun {
 protected:
  void SetUp() override {
    MenuRun::SetUp();
    install_loader(MIBO_LOADER, MIBOMAIN);

    // The program the items start: it notes its folder, its arguments and
    // what the menu had written back by then, and ends with status 0.
    fs::create_directory(file("work"));
    std::ofstream(file("work/rec"), std::ios::binary)
        << "#!/bin/sh\n"
           "byte() { od -An -tu1 -j\"$2\" -N1 \"$1\" | tr -d ' '; }\n"
           "{ echo \"folder $(pwd -P)\"; for a in \"$@\"; do echo \"[$a]\"; done;\n"
           "  echo \"reopen $(byte ../mibo.def 4) sound $(byte ../mibo.def 6) frames $(byte ../mibooptn.dat 2)\"; }"
           " >> ../launches.txt\n"
           "exit 0\n";
    fs::permissions(file("work/rec"), fs::perms::owner_all);
    work_ = fs::canonical(file("work")).string();
  }

  MenuItem program(const std::string& title, int icon, const char* program_text) {
    MenuItem item = program_item(title, icon);
    std::strcpy(item.workdir, "c:\\work");
    std::strcpy(item.program, program_text);
    return item;
  }

  // The loader started from the package directory with the script.
  RunResult run_loader(const std::string& script, const std::string& env = "") {
    return run(script, "COMSPEC= " + env, file("mibo.com").string());
  }

  std::string launches() const {
    std::vector<uint8_t> bytes = read_bytes(file("launches.txt"));
    return std::string(bytes.begin(), bytes.end());
  }

  std::string work_;
};

// The 종 료 entry of the pop-up command menu, then yes.
const char* const QUIT_FROM_MENU =
    "key F10\nkey Down\nkey Down\nkey Down\nkey Down\nkey Down\nkey Down\nkey Enter\nkey y\n";

TEST_F(LaunchEndToEnd, AProgramRunsInItsFolderAndTheMenuComesBackWithItsGroupOpen) {
  write_back_picture();
  write_icon_library(30);
  write_menu_def({program("REC", 1, "rec /x doc"), group_item("GROUP", 2, 2)},
                 {{}, {program("A", 3, "rec member"), program("B", 4, "rec")}});
  write_options(1, 3);
  std::ostringstream script;
  script << "key F8\nkey Alt-B\n"  // click sound on, frame style 0: written back before the start
            "snap start.png\n"
            "key Enter\n"  // item 1 starts; the loader starts the menu again
            "snap back.png\n"
            "key Right\nkey Enter\n"  // the group opens
            "snap opened.png\n"
            "key Enter\n"  // its first member starts
            "snap reopened.png\n"
         << QUIT_FROM_MENU;  // a quit with the group open
  RunResult r = run_loader(script.str());
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(launches(), "folder " + work_ + "\n[/x]\n[doc]\nreopen 0 sound 1 frames 0\n" + "folder " + work_ +
                            "\n[member]\nreopen 2 sound 1 frames 0\n");

  Screen start = snap("start.png");
  ASSERT_TRUE(start.valid());
  EXPECT_EQ(snap("back.png"), start) << "the menu's first screen again";
  Screen opened = snap("opened.png");
  EXPECT_NE(opened, start);
  // The group window is open again with its first member marked, as when the
  // user opened it.
  EXPECT_EQ(snap("reopened.png"), opened);
  // The quit forgot the group.
  EXPECT_EQ(read_bytes(file("mibo.def"))[4], 0);
}

TEST_F(LaunchEndToEnd, AMissingProgramShowsTheMessageBoxAndTheMenuGoesOn) {
  write_back_picture();
  write_icon_library(30);
  write_menu_def({program("GONE", 1, "gone /x"), program("REC", 2, "rec")});
  write_options(1, 3);
  RunResult r = run_loader(
      "snap start.png\nkey Enter\nsnap box.png\nkey x\nsnap after.png\n"
      // Four frame styles round: four redraws, each reading the background
      // picture from the package directory.
      "key Alt-B\nkey Alt-B\nkey Alt-B\nkey Alt-B\nsnap redrawn.png\n"
      "key Right\nkey Enter\nkey Esc\nkey y\n");
  EXPECT_EQ(r.status, 0) << r.err;
  Screen start = snap("start.png");
  Screen box = snap("box.png");
  ASSERT_TRUE(start.valid() && box.valid());
  // The raised panel with its black inner outline in the middle of the screen.
  EXPECT_EQ(box.at(87, 240), 15);
  EXPECT_EQ(box.at(90, 240), 7);
  EXPECT_EQ(box.at(93, 240), 0);
  EXPECT_EQ(box.at(551, 240), 8);
  EXPECT_EQ(snap("after.png"), start);
  EXPECT_EQ(snap("redrawn.png"), start);
  // The menu went on: the second item started from there.
  EXPECT_EQ(launches(), "folder " + work_ + "\nreopen 0 sound 0 frames 3\n");
}

TEST_F(LaunchEndToEnd, AStartThatFailsEndsWithTheItemsNumberAndTheMenuComesBack) {
  // Found by the check, but the host cannot start it: its interpreter is missing.
  std::ofstream(file("work/broken"), std::ios::binary) << "#!/nonexistent/interpreter\n";
  fs::permissions(file("work/broken"), fs::perms::owner_all);
  write_back_picture();
  write_icon_library(30);
  write_menu_def({program("REC", 1, "rec"), program("BROKEN", 2, "broken")});
  write_options(1, 3);
  RunResult r = run("key Right\nkey Enter\n", "COMSPEC=");
  EXPECT_EQ(r.status, 2) << r.err;
  // Through the loader: the menu starts again with the box, and the script
  // goes on there once a key has closed it.
  r = run_loader("snap start.png\nkey Right\nkey Enter\nsnap back.png\nkey x\nsnap closed.png\nkey Esc\nkey y\n");
  EXPECT_EQ(r.status, 0) << r.err;
  ASSERT_TRUE(snap("start.png").valid());
  EXPECT_EQ(snap("back.png").at(93, 240), 0) << "the box";
  EXPECT_EQ(snap("closed.png"), snap("start.png"));
  EXPECT_FALSE(fs::exists(file("launches.txt")));
}

// The bottom 18 rows: the message line.
std::vector<int> message_line(const Screen& screen) {
  std::vector<int> rows;
  for (int y = 462; y < 480; ++y)
    for (int x = 0; x < 640; ++x) rows.push_back(screen.at(x, y));
  return rows;
}

// Each reason a program cannot start is said in a few words on the message
// line under the box (each its own, none the menu's prompt) and, as every
// line of standard error, kept with its time in the log. The reasons found
// only by the start itself, after the menu has ended (a text file with a
// DOS name and no runner, a dos_runner that is not installed), are shown by
// the menu the loader starts again, on its first screen.
TEST_F(LaunchEndToEnd, EachReasonIsOnTheMessageLineAndInTheLog) {
  std::ofstream(file("work/notes.txt"), std::ios::binary) << "not a program\n";
  std::ofstream(file("work/PROBE.COM"), std::ios::binary) << "\xCD\x20";  // a DOS program
  write_back_picture();
  write_icon_library(30);
  MenuItem no_folder = program("FOLDER", 1, "rec");
  std::strcpy(no_folder.workdir, "d:\\LONGFO~1");
  write_menu_def(
      {no_folder, program("GONE", 2, "gone /x"), program("TEXT", 3, "notes.txt"), program("DOS", 4, "probe.com")});
  write_options(1, 3);
  // Items 1 to 3 with the host alone to start programs (item 3, a text file,
  // passes the check and fails to start: the menu comes back with the box),
  // item 4 with DOSBox as the DOS runner, then with an emulator that is not
  // installed (it passes the check and fails to start).
  std::string script =
      "snap start.png\nkey Enter\nsnap box1.png\nkey x\nkey Right\nkey Enter\nsnap box2.png\nkey x\n"
      "key Right\nkey Enter\nsnap box3.png\nkey x\nsnap closed3.png\nkey Esc\nkey y\n";
  const std::string state = "XDG_STATE_HOME='" + (root_ / "state").string() + "'";
  RunResult r = run_loader(script, state);
  EXPECT_EQ(r.status, 0) << r.err;
  RunResult dosbox =
      run_loader("key Left\nkey Enter\nsnap box4.png\nkey x\nkey Esc\nkey y\n",
                 state + " MIBO_DOS_RUNNER=dosbox MIBO_DOSBOX_PATH='" + (root_ / "no-dosbox").string() + "'");
  EXPECT_EQ(dosbox.status, 0) << dosbox.err;
  RunResult emulator = run_loader("key Left\nkey Enter\nsnap box5.png\nkey x\nsnap closed5.png\nkey Esc\nkey y\n",
                                  state + " MIBO_DOS_RUNNER=no-such-emulator");
  EXPECT_EQ(emulator.status, 0) << emulator.err;
  fs::path log = root_ / "state/mibo/mibo.log";

  Screen start = snap("start.png");
  std::vector<std::vector<int>> seen{message_line(start)};
  for (int k : {1, 2, 3, 4, 5}) {
    Screen box = snap("box" + std::to_string(k) + ".png");
    ASSERT_TRUE(box.valid()) << k;
    EXPECT_EQ(box.at(93, 240), 0) << "the box of case " << k;
    std::vector<int> line = message_line(box);
    EXPECT_EQ(std::find(seen.begin(), seen.end(), line), seen.end()) << "case " << k << " says a reason of its own";
    seen.push_back(line);
  }
  // Closed by a key, the box leaves the menu's first screen and its prompt.
  EXPECT_EQ(snap("closed3.png"), start);
  EXPECT_EQ(snap("closed5.png"), start);

  std::vector<uint8_t> bytes = read_bytes(log);
  std::string logged(bytes.begin(), bytes.end());
  for (const char* said :
       {"cannot start rec: its working directory d:\\LONGFO~1 is not there",
        "cannot start gone: there is no such program", "cannot start notes.TXT: not a program the host can run",
        "DOSBox is not installed", "cannot start probe.COM: its dos_runner no-such-emulator is not there"})
    EXPECT_NE(logged.find(said), std::string::npos) << said << " in\n" << logged;
  EXPECT_NE(r.err.find("LONGFO~1"), std::string::npos) << "the missing folder's line on standard error: " << r.err;
}

// What the run before left for the next menu comes from a file anyone could
// have put there: only a known reason with a name of printable bytes, in a
// small regular file, shows the box; the file is gone after the start.
TEST_F(LaunchEndToEnd, TheReasonLeftForTheNextMenuIsReadWithDistrust) {
  write_back_picture();
  write_icon_library(30);
  write_menu_def({program("REC", 1, "rec")});
  write_options(1, 3);
  RunResult plain = run("snap start.png\nkey Esc\nkey y\n");
  ASSERT_EQ(plain.status, EXIT_QUIT) << plain.err;
  const std::vector<int> prompt = message_line(snap("start.png"));
  const fs::path left = root_ / "left";
  struct Case {
    const char* what;
    std::string content;  // "" with fifo or folder: no regular file
    bool shown;
  };
  const Case cases[] = {
      {"a text file with a DOS name", "not-executable WP.COM\n", true},
      {"an emulator that is not there", "no-emulator dosemu\n", true},
      {"a name longer than the line, cut", "not-started " + std::string(150, 'N') + "\n", true},
      {"a reason of no known word", "format-disk WP.COM\n", false},
      {"a reason the check finds itself", "no-program WP.COM\n", false},
      {"an escape in the name", "not-executable WP\x1b[2J.COM\n", false},
      {"a second line", "not-executable WP.COM\nnot-started X\n", false},
      {"no name", "not-executable \n", false},
      {"no line feed (a short write)", "not-executable WP.COM", false},
      {"a file past its bound", "not-executable " + std::string(400, 'N') + "\n", false},
      {"a FIFO", "fifo", false},
      {"a folder", "folder", false},
  };
  // The emulator's name is the setting's UTF-8, shown as the screen's Johab.
  std::vector<int> emulator_lines[2];
  const std::string emulator_names[2] = {"에뮬", "\xb5\x41\xa3\x49"};  // the same two syllables in Johab
  for (int i = 0; i < 2; ++i) {
    std::ofstream(left, std::ios::binary) << "no-emulator /opt/" << emulator_names[i] << "/emu\n";
    RunResult r = run("snap first.png\nkey x\nkey Esc\nkey y\n", "MIBO_LAST_LAUNCH_FAILURE='" + left.string() + "'");
    ASSERT_EQ(r.status, EXIT_QUIT) << r.err;
    emulator_lines[i] = message_line(snap("first.png"));
  }
  EXPECT_EQ(emulator_lines[0], emulator_lines[1]) << "the UTF-8 name of the emulator is not shown as Johab";
  EXPECT_NE(emulator_lines[0], prompt);
  for (const Case& c : cases) {
    std::error_code ignored;
    fs::remove_all(left, ignored);
    if (c.content == "fifo")
      ASSERT_EQ(mkfifo(left.c_str(), 0600), 0);
    else if (c.content == "folder")
      fs::create_directory(left);
    else
      std::ofstream(left, std::ios::binary) << c.content;
    RunResult r = run("snap first.png\nkey x\nsnap closed.png\nkey Esc\nkey y\n",
                      "MIBO_LAST_LAUNCH_FAILURE='" + left.string() + "'");
    Screen first = snap("first.png");
    ASSERT_TRUE(first.valid()) << c.what << ": " << r.err;
    if (c.shown) {
      EXPECT_EQ(r.status, EXIT_QUIT) << c.what << ": " << r.err;
      EXPECT_EQ(first.at(93, 240), 0) << c.what << ": the box";
      EXPECT_NE(message_line(first), prompt) << c.what << ": the reason";
      EXPECT_EQ(snap("closed.png"), snap("start.png")) << c.what;
    } else {
      // The box is not there: the first key goes to the menu itself.
      EXPECT_EQ(first, snap("start.png")) << c.what;
    }
    if (c.content != "folder") {
      EXPECT_FALSE(fs::exists(left)) << c.what << ": left behind";
    }
  }
}

}  // namespace
}  // namespace menu_test
