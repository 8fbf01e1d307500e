// DOS programs from the menu in the real DOSBox: the loader starts the Menu
// program under the script host, a group's member is picked, DOSBox runs a
// DOS program assembled here from probe.asm on an X server of the test's own
// (Xvfb), and the loader brings the menu back with the group open. The
// program notes its command tail, its current drive and directory and a file
// of another drive. Without DOSBox the menu shows its message box and goes on.
#include <signal.h>
#include <sys/wait.h>

#include <cstring>
#include <sstream>

#include "platform/dos_short_names.h"

#include "tests/menu/menu_run.h"
#include "tests/support/dos_game_collection.h"

namespace menu_test {
namespace {

bool on_path(const char* tool) {
  return std::system(("command -v " + std::string(tool) + " >/dev/null 2>&1").c_str()) == 0;
}

// An X server for DOSBox's window, started once for the suite.
struct XServer {
  pid_t pid = -1;
  std::string display;
};
XServer x_server;

class DosboxFromTheMenu : public MenuRun {
 protected:
  static void SetUpTestSuite() {
    if (!on_path("Xvfb")) return;
    int pipe_ends[2];
    if (pipe(pipe_ends) != 0) return;
    pid_t pid = fork();
    if (pid == 0) {
      close(pipe_ends[0]);
      freopen("/dev/null", "w", stderr);  // the displays it finds taken
      std::string fd = std::to_string(pipe_ends[1]);
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "800x600x24", "-nolisten", "tcp", "-noreset",
             static_cast<char*>(nullptr));
      _exit(127);
    }
    close(pipe_ends[1]);
    // Xvfb writes the number and its newline in two writes, and ends if the
    // second finds the pipe closed: the pipe stays open up to the newline.
    char number[16] = {};
    size_t got = 0;
    while (got < sizeof number - 1 && std::memchr(number, '\n', got) == nullptr) {
      ssize_t part = read(pipe_ends[0], number + got, sizeof number - 1 - got);
      if (part <= 0) break;
      got += size_t(part);
    }
    close(pipe_ends[0]);
    x_server.pid = pid;
    if (std::memchr(number, '\n', got) != nullptr)
      x_server.display = ":" + std::string(number, std::strcspn(number, "\n"));
  }
  static void TearDownTestSuite() {
    if (x_server.pid > 0) {
      kill(x_server.pid, SIGTERM);
      waitpid(x_server.pid, nullptr, 0);
    }
    x_server = XServer();
  }

  void SetUp() override {
    MenuRun::SetUp();
    install_loader(MIBO_LOADER, MIBOMAIN);
    write_back_picture();
    write_icon_library(30);
    write_options(1, 3);

    // D: holds the game's folder, E: its data, A: a floppy; Z: is the host's
    // root as in the default map, and stays DOSBox's own.
    fs::create_directories(root_ / "d" / "GAMES" / "TEST");
    fs::create_directories(root_ / "e");
    fs::create_directories(root_ / "floppy");
    fs::create_directories(root_ / "home");
    std::ofstream(root_ / "e" / "DATA.TXT", std::ios::binary) << "data from E\r\n";
    std::ofstream(game("RUN.BAT"), std::ios::binary) << "@echo off\r\nprobe.com two %1\r\n";
    drives_ = "A=" + (root_ / "floppy").string() + ";C=" + drive().string() + ";D=" + (root_ / "d").string() +
              ";E=" + (root_ / "e").string() + ";Z=/";
    // The user's settings: quick, silent, and an [autoexec] that mounts D:
    // elsewhere, which the runner's own mounts must win over.
    std::ofstream(root_ / "dosbox.conf", std::ios::binary)
        << "[cpu]\ncycles=max\n[mixer]\nnosound=true\n[midi]\nmpu401=none\n[speaker]\npcspeaker=false\n"
           "[autoexec]\nmount d "
        << (root_ / "e").string() << "\n";
  }

  fs::path game(const std::string& name) const { return root_ / "d" / "GAMES" / "TEST" / name; }

  // PROBE.COM, assembled from its source; false when it could not be.
  bool assemble_probe() {
    std::string command = "nasm -f bin -i '" + fs::path(PROBE_SOURCE).parent_path().string() + "/' -o '" +
                          game("PROBE.COM").string() + "' '" PROBE_SOURCE "'";
    return std::system(command.c_str()) == 0;
  }

  MenuItem member(const std::string& title, int icon, const char* program_text) {
    MenuItem item = program_item(title, icon);
    std::strcpy(item.workdir, "d:\\games\\test");
    std::strcpy(item.program, program_text);
    return item;
  }

  // The loader started from the package directory with the script, the
  // DOSBox runner selected by the one line of the configuration file. SDL
  // keeps to the X server: a DOSBox that cannot reach it says so and ends,
  // rather than drawing into the test's output.
  RunResult run_loader(const std::string& script, const std::string& env = "") {
    std::ofstream(root_ / "mibo.conf", std::ios::binary)
        << "[mibo]\ndos_runner = dosbox\ndosbox_conf = " << (root_ / "dosbox.conf").string() << "\n";
    return run(script,
               "HOME='" + (root_ / "home").string() + "' MIBO_CONFIG='" + (root_ / "mibo.conf").string() +
                   "' DISPLAY=" + x_server.display + " SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=x11 MIBO_DRIVES='" +
                   drives_ + "' " + env,
               file("mibo.com").string());
  }

  std::string drives_;
};

// The 종 료 entry of the pop-up command menu, then yes.
const char* const QUIT_FROM_MENU =
    "key F10\nkey Down\nkey Down\nkey Down\nkey Down\nkey Down\nkey Down\nkey Enter\nkey y\n";

TEST_F(DosboxFromTheMenu, AProgramAndABatchFileRunInDosboxAndTheMenuComesBackWithTheirGroup) {
  if (!on_path("dosbox") || !on_path("nasm") || x_server.display.empty())
    GTEST_SKIP() << "needs dosbox, nasm and Xvfb (Debian packages dosbox, nasm, xvfb)";
  ASSERT_TRUE(assemble_probe());
  write_menu_def({group_item("GAMES", 1, 2)},
                 {{member("PROBE", 2, "probe /x 50% \"a>b\""), member("RUN", 3, "run.bat three")}});
  RunResult r = run_loader(
      "key Enter\nsnap opened.png\n"  // the group opens, its first member marked
      "key Enter\n"                   // PROBE runs in DOSBox; the loader starts the menu again
      "snap back.png\n"
      "key Right\n"
      "key Enter\n"  // RUN.BAT runs in DOSBox
      "snap back2.png\n" +
      std::string(QUIT_FROM_MENU));
  EXPECT_EQ(r.status, 0) << r.err;

  std::vector<uint8_t> out = read_bytes(game("OUT.TXT"));
  // DOSBox's shell hands the tail on with the blank that COMMAND.COM puts
  // before it; the percent sign and the quoted sign arrive as typed.
  EXPECT_EQ(std::string(out.begin(), out.end()),
            "tail=[ /x 50% \"a>b\"]\r\ncwd=D:\\GAMES\\TEST\r\ndata=data from E\r\n"
            "tail=[ two three]\r\ncwd=D:\\GAMES\\TEST\r\ndata=data from E\r\n")
      << r.out << r.err;
  Screen opened = snap("opened.png");
  ASSERT_TRUE(opened.valid());
  EXPECT_EQ(snap("back.png"), opened) << "the group open again with its first member marked";
  EXPECT_EQ(snap("back2.png"), opened);
  EXPECT_FALSE(fs::exists(game("B"))) << "the quoted sign redirected nothing";
}

// A collection of games imported with mibo-menu import-dos, then three of
// them started from the menu: one in a long-named folder, one in a Hangul
// one and two with their CD images (an ISO, a .cue), which cd_drive = E
// puts where the map's E: was. Each leaves its mark in its own folder, and the menu comes back with
// its group open.
TEST_F(DosboxFromTheMenu, ImportedGamesWithLongAndHangulNamesAndACdStartAndTheMenuComesBack) {
  if (!on_path("dosbox") || !on_path("nasm") || !on_path("genisoimage") || x_server.display.empty())
    GTEST_SKIP() << "needs dosbox, nasm, genisoimage and Xvfb";
  fs::path library = root_ / "d" / "LIBRARY";
  ASSERT_TRUE(dos_collection::make_collection(library, GAME_SOURCE, 'E'));
  RunResult imported = run_shell("MIBO_DRIVES='" + drives_ + "' '" MIBO_MENU "' --menu-dir '" + drive().string() +
                                 "' import-dos '" + library.string() + "'");
  ASSERT_EQ(imported.status, 0) << imported.err;
  ASSERT_NE(imported.out.find("added 10 games"), std::string::npos) << imported.out;

  RunResult r = run_loader(
      "key Enter\nsnap first.png\n"        // LIBRARY 1 opens
      "key Right\nkey Right\nkey Enter\n"  // 1.3, in Commander Keen 4 - Secret of the Oracle (1991)
      "snap back1.png\n"
      "key Right\nkey Enter\n"  // 1.2, with its CD image
      "snap back2.png\n"
      "key Right\nkey Right\nkey Right\nkey Right\nkey Enter\n"  // 1.5, its CD a .cue with its track
      "snap back2b.png\n"
      "key Esc\nkey Right\nkey Enter\nsnap second.png\n"  // LIBRARY 2
      "key Right\nkey Enter\n"                            // 2.2, in 한글 게임/키인게임 모음집 (1992)
      "snap back3.png\n" +
          std::string(QUIT_FROM_MENU),
      "MIBO_CD_DRIVE=E TMPDIR='" + root_.string() + "'");
  EXPECT_EQ(r.status, 0) << r.err;

  auto mark = [&](const std::string& folder) {
    std::vector<uint8_t> bytes = read_bytes(library / folder / "MARK.TXT");
    return std::string(bytes.begin(), bytes.end());
  };
  EXPECT_EQ(mark("Commander Keen 4 - Secret of the Oracle (1991)"), "game=KEEN4 tail=[] cwd=D:\\LIBRARY\\COMMAN~1\r\n")
      << r.out << r.err;
  EXPECT_EQ(mark("Cd Quest (1995)"), "game=CDQ tail=[] cwd=D:\\LIBRARY\\CDQUES~1 cd=from the CD\r\n") << r.out << r.err;
  EXPECT_EQ(mark("Cue Game"), "game=CUE tail=[] cwd=D:\\LIBRARY\\CUEGAM~1 cd=from the CD\r\n") << r.out << r.err;
  std::string hangul = dos_short_name_in(library.string(), "한글 게임");
  std::string inner = dos_short_name_in((library / "한글 게임").string(), "키인게임 모음집 (1992)");
  EXPECT_EQ(mark("한글 게임/키인게임 모음집 (1992)"),
            "game=HANGUL tail=[] cwd=D:\\LIBRARY\\" + hangul + "\\" + inner + "\r\n")
      << r.err;
  Screen first = snap("first.png"), second = snap("second.png");
  ASSERT_TRUE(first.valid());
  ASSERT_TRUE(second.valid());
  EXPECT_EQ(snap("back1.png"), first) << "the group open again with its first member marked";
  EXPECT_EQ(snap("back2.png"), first);
  EXPECT_EQ(snap("back2b.png"), first);
  EXPECT_EQ(snap("back3.png"), second);
}

// The three-line message box of a program that cannot be started, in the
// middle of the screen.
void expect_message_box(const Screen& box) {
  ASSERT_TRUE(box.valid());
  EXPECT_EQ(box.at(87, 240), 15);
  EXPECT_EQ(box.at(93, 240), 0);
  EXPECT_EQ(box.at(551, 240), 8);
}

TEST_F(DosboxFromTheMenu, WithoutDosboxTheMessageBoxSaysSoAndTheMenuGoesOn) {
  // A PATH that holds the loader's tools and no dosbox.
  fs::create_directories(root_ / "tools");
  for (const char* tool : {"sh", "tail", "dd", "tr", "ls", "grep", "sort", "head", "mktemp", "rm", "od"}) {
    std::string found;
    for (const char* folder : {"/usr/bin/", "/bin/"})
      if (found.empty() && fs::exists(std::string(folder) + tool)) found = std::string(folder) + tool;
    if (!found.empty()) fs::create_symlink(found, root_ / "tools" / tool);
  }
  std::ofstream(game("PROBE.COM"), std::ios::binary) << "\xCD\x20";  // int 20h: a DOS program that ends
  write_menu_def({group_item("GAMES", 1, 1)}, {{member("PROBE", 2, "probe.com")}});
  struct Case {
    const char* what;
    std::string env;
  } cases[] = {
      {"dosbox_path naming no file", "MIBO_DOSBOX_PATH='" + (root_ / "no-dosbox").string() + "'"},
      {"no dosbox on PATH", "PATH='" + (root_ / "tools").string() + "'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RunResult r = run_loader(
        "key Enter\nsnap opened.png\nkey Enter\nsnap box.png\nkey x\nsnap after.png\n" + std::string(QUIT_FROM_MENU),
        c.env);
    EXPECT_EQ(r.status, 0) << r.err;
    expect_message_box(snap("box.png"));
    EXPECT_EQ(snap("after.png"), snap("opened.png")) << "the menu goes on with the group open";
    EXPECT_NE(r.err.find("DOSBox is not installed"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("install the package dosbox"), std::string::npos) << r.err;
  }
}

}  // namespace
}  // namespace menu_test
