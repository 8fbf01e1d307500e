// Start-up and shutdown of the Menu program in their fixed order: graphics,
// fonts, timing, widget colours, mouse, desktop, menu definition, icon library,
// options, menu bar, grid, the group to reopen, the first prompt (and the box
// of a start the run before could not make); at the end
// the data files written back, the mouse handler restored, graphics closed,
// then the chosen program started or exit 119. Works on menu_state.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "hangul/font.h"
#include "screen/graphics.h"
#include "screen/keyboard.h"
#include "screen/mouse_layer.h"
#include "widgets/hanja_box.h"
#include "widgets/widgets.h"
#include "icons/icon_library.h"
#include "menu/command_menu.h"
#include "menu/group_window.h"
#include "menu/item_grid.h"
#include "menu/folder_lock.h"
#include "menu/launch.h"
#include "menu/main_loop.h"
#include "appcore/menu_state.h"
#include "appcore/prompts.h"
#include "appcore/write_failure.h"
#include "platform/graph.h"
#include "platform/pc.h"

namespace {

MenuState& ms = menu_state;

// The two fatal text-mode lines, after which the program ends with 0.
[[noreturn]] void halt_in_text_mode(const char* first, const char* second) {
  std::fputs(first, stdout);
  std::fputs(second, stdout);
  std::fflush(stdout);
  std::exit(EXIT_HALTED);
}

// A data file the start cannot go without: the line on standard error, then
// the end with the quit's status; the loader's mark tells it from a quit.
[[noreturn]] void start_failed(const char* action, const char* file_name) {
  say_file_problem(action, file_name, errno);
  pc_mark_start_failed();
  menu_halt(EXIT_QUIT);
}

// The group to reopen from the header: a top-level group in use, or nothing.
int group_to_reopen() {
  int k = menu_file.header.reopen_group;
  if (k < 1 || k > menu_file.item_count || !menu_file.items[k - 1].is_group) return 0;
  return k;
}

}  // namespace

int menu_start() {
  ms.quit_requested = 0;
  if (graphics_start(0) != 0) halt_in_text_mode("Graphics system initialize error...\n", "Program halted.\n");
  if (font_init() != 0) {
    closegraph();
    halt_in_text_mode(" Hangul font not found...\n", " System halted. \n");
  }
  calibrate_timing();
  reset_widget_colours();
  connect_line_editor();
  mouse_present = mouse_init() == 0 ? 1 : 0;
  if (mouse_present)
    mouse_install_handler(MOUSE_BUTTON_EVENTS);
  else
    mouse_event.condition = 0;

  if (draw_desktop() != 0) start_failed("read", BACK_PICTURE_NAME);
  hold_folder_lock();  // the command-line tools write nothing while the menu runs
  if (load_menu_file() != 0) start_failed("open", MENU_FILE_NAME);
  if (open_icon_library() != 0) start_failed("open", ICON_LIBRARY_NAME);
  // Options that cannot be read or written leave the defaults or the file's
  // settings for this run, and the file as it is.
  if (load_options(&ms.options) != 0) say_file_problem("use", OPTIONS_FILE_NAME, errno);
  // A damaged options file cannot leave the menu without a command menu.
  ms.popup_mode = ms.options.popup_mode != 0 ? 1 : 0;
  ms.bar_open = ms.options.bar_open != 0 ? 1 : 0;
  ms.frame_style = ms.options.frame_style;

  if (ms.popup_mode == 0) {
    // A bar recorded as open is drawn open, so that its buttons can be hit.
    if (ms.bar_open)
      draw_open_bar();
    else
      draw_menu_bar();
    ms.grid_offset = 40;
  } else {
    ms.grid_offset = 0;
  }
  draw_item_grid(GRID_X, GRID_Y, menu_file.items, ms.item_rects, menu_file.item_count, 0);
  ms.selected = ms.prev_selected = 1;
  highlight_item(1, 1);
  ms.command_mode = 1;
  ms.group_selected = ms.prev_group_selected = 1;

  int reopen = group_to_reopen();
  if (reopen != 0) {
    // The mark goes with the selection to the group, as when it was opened.
    highlight_item(1, 0);
    ms.selected = ms.prev_selected = static_cast<int16_t>(reopen);
    highlight_item(reopen, 1);
    invert_item(reopen);
    ms.group_count = static_cast<int16_t>(open_group_window(reopen));
    ms.group_open = 1;
    // Member 1 is the selection: it is marked, so Enter starts what is shown.
    if (ms.group_count != 0) highlight_member(1, 1);
  } else {
    ms.group_open = 0;
  }
  ms.sound_on = menu_file.header.sound_on;
  show_message("%s", PROMPTS[PROMPT_RUN]);
  // The program the run before chose did not start: the screen says why.
  show_failed_start();
  return 0;
}

void menu_shutdown() {
  close_icon_library();
  menu_file.header.reopen_group = static_cast<int16_t>(ms.group_open && ms.launch_item != 0 ? ms.selected : 0);
  menu_file.header.sound_on = ms.sound_on;
  ms.options.popup_mode = ms.popup_mode;
  ms.options.bar_open = 0;
  ms.options.frame_style = ms.frame_style;
  // Both files in one edit: a kill or a full disk never leaves the menu of
  // this run with the options of the last.
  std::string failed;
  FileSetResult written = close_menu_files(&ms.options, &failed);
  if (written == FileSetResult::nothing_done) report_write_failure(failed.c_str(), menu_file.write_error);
  if (written == FileSetResult::unfinished) report_unfinished_write(failed.c_str(), menu_file.write_error);
  menu_halt(EXIT_QUIT);
}

void menu_halt(int exit_code) {
  if (mouse_present) mouse_restore_handler();
  font_release();
  closegraph();
  if (ms.group_open) drop_group_window();
  if (ms.launch_item != 0) {
    start_program();
    std::exit(ms.launch_item);
  }
  std::exit(exit_status_after_writes(exit_code));
}
