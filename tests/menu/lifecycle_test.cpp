// The Menu program's orderly end when the window is closed (or SIGTERM comes):
// the event loop stops and the state is written back as at a quit, exit 119.
// Runs start-up, loop and shutdown inside a forked child of the test.
#include <unistd.h>

#include <cstdlib>

#include "menu/main_loop.h"
#include "appcore/menu_state.h"
#include "platform/dos.h"
#include "platform/host/host.h"
#include "tests/menu/menu_run.h"

namespace menu_test {
namespace {

class LifecycleTest : public MenuRun {};

// The left button goes down on item 1, then the window is closed before it
// comes up again: there is no release, so no click. Exits 0 when nothing was
// chosen for the start.
void press_on_item_one_then_end() {
  menu_start();
  int x = box_x(1) + 50, y = box_y(1) + 40;
  mouse_event = MouseEvent{MOUSE_LEFT_PRESSED, 1, int16_t(x), int16_t(y)};
  pc_end_flag = true;
  handle_left_press(x, y);
  std::exit(menu_state.launch_item == 0 ? 0 : 10 + menu_state.launch_item);
}

TEST_F(LifecycleTest, ClosingTheWindowWritesTheStateBackAndExitsWith119) {
  write_package(5, 1, 3);
  ASSERT_EQ(chdir(drive().c_str()), 0);
  setenv("MIBO_DRIVES", ("C=" + drive().string()).c_str(), 1);
  dos_init();
  EXPECT_EXIT(
      {
        menu_start();
        // What Alt-C, Alt-B and F8 would have left, then the window closes.
        menu_state.popup_mode = 0;
        menu_state.frame_style = 1;
        menu_state.sound_on = 1;
        pc_end_flag = true;
        run_event_loop();
        menu_shutdown();
      },
      ::testing::ExitedWithCode(119), "");
  std::vector<uint8_t> options = read_bytes(file("mibooptn.dat"));
  ASSERT_EQ(options.size(), 128u);
  EXPECT_EQ(options[0], 0);
  EXPECT_EQ(options[2], 1);
  EXPECT_EQ(read_bytes(file("mibo.def"))[6], 1);
}

TEST_F(LifecycleTest, AnEndAskedForWhileAButtonIsHeldChoosesNothing) {
  // Item 1's program is there, so a click on it would start it.
  write_package(0);
  MenuItem item = program_item("PROG", 1);
  std::strcpy(item.program, "prog.bat");
  write_menu_def({item});
  write_bytes(file("prog.bat"), "@echo off\r\n", 11);
  ASSERT_EQ(chdir(drive().c_str()), 0);
  setenv("MIBO_DRIVES", ("C=" + drive().string()).c_str(), 1);
  dos_init();
  EXPECT_EXIT(press_on_item_one_then_end(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace menu_test
