// The launch end to end: the loader mibo.com starts the real Menu program
// under the script host on a temporary drive C: (the package in c:\), a
// program is chosen, the menu writes its files back and steps aside, the
// program runs in its item's folder with its options, and the loader brings
// the menu back; the group the program came from is open again. A program
// that is not there shows the message box and the menu goes on; one that
// cannot be started ends the menu with the item's number.
#include <sys/stat.h>

#include <sstream>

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
  RunResult run_loader(const std::string& script) { return run(script, "COMSPEC=", file("mibo.com").string()); }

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
  // Through the loader: the menu starts again and the script goes on there.
  r = run_loader("snap start.png\nkey Right\nkey Enter\nsnap back.png\nkey Esc\nkey y\n");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(snap("start.png").valid());
  EXPECT_EQ(snap("back.png"), snap("start.png"));
  EXPECT_FALSE(fs::exists(file("launches.txt")));
}

}  // namespace
}  // namespace menu_test
