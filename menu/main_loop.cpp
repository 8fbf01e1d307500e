// The event loop of the Menu program: the key table, the left and right press
// rules, activation, the dispatch of command codes and the quit confirmation.
// Works on menu_state; owns nothing else.
#include <cstdint>
#include <string>

#include "dialer/dial_request.h"
#include "dialer/dialer.h"
#include "screen/keyboard.h"
#include "screen/mouse_layer.h"
#include "widgets/widgets.h"
#include "menu/command_menu.h"
#include "menu/group_window.h"
#include "menu/initial_jump.h"
#include "menu/item_commands.h"
#include "menu/item_grid.h"
#include "menu/launch.h"
#include "menu/main_loop.h"
#include "appcore/menu_state.h"
#include "appcore/prompts.h"
#include "platform/bios.h"
#include "platform/pc.h"

namespace {

MenuState& ms = menu_state;

void quit_confirmation() {
  if (ask_yes_no(PROMPTS, PROMPT_QUIT_ASK, 1) == 'y') {
    ms.quit_requested = 1;
    ms.launch_item = 0;
  }
}

void close_group() {
  close_group_window();
  invert_item(ms.selected);
  ms.group_open = 0;
}

// Enter, or a click whose release falls on the pressed item.
void activate_selection(bool from_enter) {
  bool group_was_open = ms.group_open != 0;
  int r = activate_item(ms.selected, ms.group_selected, ms.group_open);
  if (r == 0) {
    ms.launch_item = ms.selected;
    if (check_program(ms.group_open) == 0)
      ms.quit_requested = 1;
    else
      ms.launch_item = 0;
  } else if (from_enter) {
    ms.prev_selected = ms.selected;
    ms.prev_group_selected = ms.group_selected;
  } else if (!group_was_open && ms.group_open) {
    // A group opened by a click marks its first member: that member is the
    // one the next arrow key unmarks, not the member marked in an earlier
    // visit to a group.
    ms.prev_group_selected = ms.group_selected;
  }
}

// Moves the mark from the previous selection to the current one.
void move_mark() {
  if (ms.group_open) {
    if (ms.group_count == 0) return;
    highlight_member(ms.prev_group_selected, 0);
    highlight_member(ms.group_selected, 1);
    ms.prev_group_selected = ms.group_selected;
  } else {
    highlight_item(ms.prev_selected, 0);
    highlight_item(ms.selected, 1);
    ms.prev_selected = ms.selected;
  }
}

// The selection and its count and row width, at the level in view.
struct Level {
  int16_t* selection;
  int count;
  int columns;
};

Level current_level() {
  if (ms.group_open) return {&ms.group_selected, ms.group_count, GROUP_COLUMNS};
  return {&ms.selected, menu_file.item_count, TOP_COLUMNS};
}

// Left and Right wrap around; Up and Down move a row and stop at the ends.
void arrow(int step, bool wraps) {
  Level level = current_level();
  int s = *level.selection;
  if (level.count > 0) {
    if (wraps) {
      s += step;
      if (s < 1) s = level.count;
      if (s > level.count) s = 1;
    } else if (step < 0 && s > level.columns) {
      s += step;
    } else if (step > 0 && s + step <= level.count) {
      s += step;
    }
    *level.selection = static_cast<int16_t>(s);
  }
  move_mark();
}

void key_sound() { toggle_click_sound(); }

void key_presentation() {
  if (ms.group_open) return;
  ms.popup_mode = !ms.popup_mode;
  ms.bar_open = 0;
  ms.grid_offset = ms.popup_mode ? 0 : 40;
  // Back to the normal mode before the redraw, so that its message line says
  // what Enter now does.
  ms.command_mode = 1;
  redraw_screen(0);
}

void key_frame_style() {
  if (ms.group_open) return;
  ms.frame_style = ms.frame_style >= 3 ? 0 : ms.frame_style + 1;
  redraw_screen(0);
}

void key_menu() {
  int r = menu_key();
  if (r != 0) dispatch_command(r);
}

void key_menu_f10() {
  if (menu_key_is_f10()) key_menu();
}

void key_menu_alt_m() {
  if (menu_key_is_alt_m()) key_menu();
}

void key_enter() { activate_selection(true); }

void key_escape() {
  if (ms.group_open) {
    close_group();
  } else if (command_pending(ms.command_mode)) {
    show_prompt(PROMPT_RUN);
    ms.command_mode = 1;
  } else {
    quit_confirmation();
  }
}

void key_left() { arrow(-1, true); }
void key_right() { arrow(1, true); }
void key_up() { arrow(-current_level().columns, false); }
void key_down() { arrow(current_level().columns, false); }

struct KeyBinding {
  uint16_t key;
  void (*action)();
};

// clang-format off
const KeyBinding KEY_TABLE[] = {
    {KEY_F8,    key_sound},         // click, then the click sound on or off
    {KEY_ALT_C, key_presentation},  // pop-up menu <-> menu bar (no group open)
    {KEY_ALT_B, key_frame_style},   // next frame style 0-3 (no group open)
    {KEY_F10,   key_menu_f10},      // the menu key when flag 1 is '1'
    {KEY_ALT_M, key_menu_alt_m},    // the menu key when flag 1 is '0'
    {KEY_ENTER, key_enter},         // activate the selection
    {KEY_ESC,   key_escape},        // close the group, cancel a pending mode, or ask to quit
    {KEY_LEFT,  key_left},          // previous item, from the first to the last
    {KEY_RIGHT, key_right},         // next item, from the last to the first
    {KEY_UP,    key_up},            // one row up, not past the first row
    {KEY_DOWN,  key_down},          // one row down, not past the last item
};
// clang-format on

// The pop-up command menu opened by the right button.
void popup_from_right_button() {
  int r = run_command_menu();
  if (r == 0 || r == CMD_CLOSE) {
    ms.command_mode = 1;
    return;
  }
  ms.command_mode = static_cast<int16_t>(r);
  dispatch_command(r);
}

// A key the table does not bind: a letter jumps to the next item whose title
// begins with it, when no command is pending.
void initial_jump(uint16_t keystroke, uint8_t shift_flags) {
  if (command_pending(ms.command_mode) || !initial_jump_on()) return;
  Level level = current_level();
  const MenuItem* items = ms.group_open ? menu_file.group_items : menu_file.items;
  const char* titles[MAX_TOP_ITEMS];
  const int count = level.count < MAX_TOP_ITEMS ? level.count : MAX_TOP_ITEMS;
  for (int k = 0; k < count; ++k) titles[k] = items[k].title;
  int k = next_matching_item(titles, count, *level.selection, keystroke, shift_flags);
  if (k == 0) return;
  *level.selection = static_cast<int16_t>(k);
  move_mark();
}

}  // namespace

bool handle_menu_key(uint16_t key) {
  for (const KeyBinding& binding : KEY_TABLE) {
    if (binding.key == key) {
      binding.action();
      return true;
    }
  }
  return false;
}

void dispatch_command(int code) {
  switch (code) {
    case CMD_REGISTER:
      register_item(CMD_REGISTER);
      break;
    case CMD_DELETE:
      show_prompt(PROMPT_DELETE);
      return;
    case CMD_CHANGE:
      show_prompt(PROMPT_CHANGE);
      return;
    case CMD_GROUP:
      if (!ms.group_open) register_item(CMD_GROUP);
      break;
    case CMD_PHONE:
      phone_dialer_run();
      ms.command_mode = 1;
      break;
    case CMD_MOVE:
      show_prompt(PROMPT_MOVE);
      return;
    case CMD_QUIT:
      quit_confirmation();
      return;
    default:  // 0 and CMD_CLOSE
      return;
  }
  redraw_screen(ms.group_open);
  ms.prev_selected = ms.selected;
  ms.prev_group_selected = ms.group_selected;
}

void handle_left_press(int x, int y) {
  if (ms.popup_mode == 0 && in_menu_bar(x, y)) {
    int r = menu_key();
    if (r != 0)
      dispatch_command(r);
    else
      wait_mouse_condition(MOUSE_LEFT_RELEASED);
    return;
  }
  const HitRect* rects = ms.group_open ? ms.member_rects : ms.item_rects;
  int k = hit_test(rects, static_cast<int16_t>(x), static_cast<int16_t>(y), current_level().count);
  if (k == 0) return;
  selection_click();
  *current_level().selection = static_cast<int16_t>(k);
  move_mark();
  if (!wait_mouse_condition(MOUSE_LEFT_RELEASED)) return;
  if (hit_test(rects, mouse_event.x, mouse_event.y, current_level().count) == k) activate_selection(false);
}

void handle_right_press(int x, int y) {
  if (command_pending(ms.command_mode)) {
    show_prompt(PROMPT_RUN);
    if (ms.popup_mode == 0) {
      if (ms.bar_open)
        draw_open_bar();
      else
        draw_menu_bar();
    }
    ms.command_mode = 1;
    wait_mouse_condition(MOUSE_RIGHT_RELEASED);
  } else if (ms.group_open && in_group_rect(x, y)) {
    selection_click();
    wait_mouse_condition(MOUSE_RIGHT_RELEASED);
    if (ms.popup_mode == 0)
      close_group();
    else if (right_button_opens_menu())
      popup_from_right_button();
  } else if (ms.group_open) {
    // Closed at once; a button still held is taken up by the next pass.
    close_group();
  } else {
    wait_mouse_condition(MOUSE_RIGHT_RELEASED);
    if (right_button_opens_menu() && ms.popup_mode != 0) popup_from_right_button();
  }
}

namespace {

// A number that `mibo --dial` handed over: the dialer opens on it, as the
// phone command opens it, and the whole screen is drawn again afterwards.
bool take_dial_request() {
  std::string number;
  if (!dial_request_take(&number)) return false;
  phone_dialer_run_number(number.c_str());
  ms.command_mode = 1;
  redraw_screen(ms.group_open);
  ms.prev_selected = ms.selected;
  ms.prev_group_selected = ms.group_selected;
  return true;
}

}  // namespace

void run_event_loop() {
  while (!ms.quit_requested) {
    if (pc_end_requested()) {
      // The window was closed or the process asked to stop: end as at a quit.
      ms.quit_requested = 1;
      ms.launch_item = 0;
      break;
    }
    uint16_t waiting = 0;
    if (bios_key_peek(&waiting)) {
      // The whole keystroke: a letter's jump reads the key's place too.
      if (!handle_menu_key(read_key())) initial_jump(waiting, bios_shift_flags());
      continue;
    }
    if (mouse_event.condition == MOUSE_LEFT_PRESSED) handle_left_press(mouse_event.x, mouse_event.y);
    if (!ms.quit_requested && mouse_event.condition == MOUSE_RIGHT_PRESSED)
      handle_right_press(mouse_event.x, mouse_event.y);
    // A click that chose a program (or the quit) ends the loop now: a wait
    // for input here would start the program only at the next event.
    if (ms.quit_requested) break;
    // Nothing left to take up: the menu waits for input. A press still in
    // the event (a right button held after a group closed) is looked at again
    // in the next pass.
    uint16_t c = mouse_event.condition;
    // The wait wakes for the next look for a number that mibo --dial left.
    if (c != MOUSE_LEFT_PRESSED && c != MOUSE_RIGHT_PRESSED && !take_dial_request()) {
      uint64_t look_ms = dial_request_next_look_ms();
      if (look_ms == 0) {
        pc_poll_waiting();  // a folder watch wakes the wait when the file comes
      } else {
        pc_poll_waiting_until(look_ms);
      }
    }
  }
}
