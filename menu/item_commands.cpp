// What activating an item does in each command mode (run it, open its group,
// delete, change or move it) and the register flows for a program, a group and
// a member of the open group. Owns no state of its own; works on menu_state
// and menu_file.
#include "menu/item_commands.h"

#include "widgets/widgets.h"
#include "icons/item_form.h"
#include "menu/command_menu.h"
#include "menu/group_window.h"
#include "menu/item_grid.h"
#include "appcore/menu_state.h"
#include "appcore/prompts.h"
#include "appcore/write_failure.h"

namespace {

MenuState& ms = menu_state;

constexpr int16_t NORMAL_MODE = 1;  // activating an item runs it or opens its group

void open_group(int k, int16_t& group_selected, uint8_t& group_open) {
  invert_item(k);
  ms.group_count = static_cast<int16_t>(open_group_window(k));
  group_selected = 1;
  if (ms.group_count != 0) highlight_member(1, 1);
  group_open = 1;
}

// Change: the form on the selected member or top-level item, then the screen
// drawn afresh, confirmed or not. A selection that names no item (an empty
// group or menu) has nothing to change.
void change_item(int k, int16_t& group_selected, uint8_t group_open) {
  if (group_open) {
    if (group_selected >= 1 && group_selected <= ms.group_count &&
        item_form(&menu_file.group_items[group_selected - 1], group_selected, 0) == 0 &&
        write_menu_record(k, group_selected - 1) != 0)
      report_menu_file_failure();
  } else if (k >= 1 && k <= menu_file.item_count) {
    MenuItem& item = menu_file.items[k - 1];
    if (item_form(&item, k, item.is_group) == 0 && write_menu_record(0, k - 1) != 0) report_menu_file_failure();
  }
  drop_group_window();
  group_selected = ms.prev_group_selected = 1;
  ms.command_mode = NORMAL_MODE;
  redraw_screen(group_open);
}

void draw_bar_if_shown() {
  if (ms.popup_mode != 0) return;
  if (ms.bar_open)
    draw_open_bar();
  else
    draw_menu_bar();
}

void delete_member() {
  if (ms.group_count <= 0) return;
  int g = ms.selected;
  int at = ms.group_selected;
  if (at < 1 || at > ms.group_count) return;
  for (int i = at; i < ms.group_count; ++i) menu_file.group_items[i - 1] = menu_file.group_items[i];
  menu_file.group_items[ms.group_count - 1] = MenuItem{};
  ms.group_count--;
  menu_file.items[g - 1].member_count = ms.group_count;
  if (write_group_with_table(g) != 0) report_menu_file_failure();  // the member is back
  // An emptied group keeps the selection at 1, as a group with no members
  // always has it; 0 would name no member.
  if (ms.group_selected > ms.group_count) ms.group_selected = ms.group_count > 0 ? ms.group_count : 1;
  ms.prev_group_selected = ms.group_selected;
  close_group_window();
  ms.group_count = static_cast<int16_t>(open_group_window(g));
  ms.command_mode = NORMAL_MODE;
  highlight_member(ms.group_selected, 1);
}

void delete_top_item() {
  if (menu_file.item_count <= 0) return;
  if (remove_top_item(ms.selected) != 0) report_menu_file_failure();
  if (ms.selected > menu_file.item_count) ms.selected = ms.prev_selected = menu_file.item_count;
  redraw_top_level();
}

}  // namespace

void redraw_top_level() {
  draw_desktop();
  draw_item_grid(GRID_X, GRID_Y, menu_file.items, ms.item_rects, menu_file.item_count, 0);
  draw_bar_if_shown();
  ms.command_mode = NORMAL_MODE;
  ms.selected = ms.prev_selected = 1;
  highlight_item(1, 1);
}

int activate_item(int k, int16_t& group_selected, uint8_t& group_open) {
  switch (ms.command_mode) {
    case CMD_DELETE:
      delete_item(group_open);
      return 1;
    case CMD_CHANGE:
      change_item(k, group_selected, group_open);
      return 1;
    case CMD_PHONE:
      return 1;  // the dialer has already put the mode back
    case CMD_MOVE:
      show_prompt(PROMPT_DRAG);
      move_item(k, group_selected, group_open);
      show_prompt(PROMPT_RUN);
      return 1;
    default:
      break;
  }
  // A selection that names no item (an empty group or menu) has nothing to
  // start: a group's record slots after its members may hold stale records,
  // which are never shown and so must not run.
  if (group_open) return group_selected >= 1 && group_selected <= ms.group_count ? 0 : 1;
  if (k < 1 || k > menu_file.item_count) return 1;
  if (!menu_file.items[k - 1].is_group) return 0;
  open_group(k, group_selected, group_open);
  return 1;
}

int delete_item(int in_group) {
  uint16_t answer = ask_yes_no(PROMPTS, PROMPT_DELETE_ASK, 2);
  if (answer == 'n') {
    show_prompt(PROMPT_DELETE);  // the delete mode stays
    return -1;
  }
  if (in_group)
    delete_member();
  else
    delete_top_item();
  // With nothing to delete (an empty group or menu) the answer still ends the
  // delete mode: the message line says the menu runs programs again, so the
  // next Enter must not ask about, and delete, the item it lands on.
  ms.command_mode = NORMAL_MODE;
  show_prompt(PROMPT_RUN);
  return 0;
}

void register_item(int code) {
  if (ms.group_open) {
    if (code != CMD_REGISTER || ms.group_count >= MAX_GROUP_ITEMS) return;
    if (item_form(&menu_file.group_items[ms.group_count], 0, 0) != 0) return;
    menu_file.items[ms.selected - 1].member_count = static_cast<int16_t>(ms.group_count + 1);
    if (write_menu_record(ms.selected, ms.group_count) != 0) {
      report_menu_file_failure();  // the group is as it was
      return;
    }
    ms.group_count++;
    return;
  }
  if (menu_file.item_count >= MAX_TOP_ITEMS) return;
  MenuItem& record = menu_file.items[menu_file.item_count];
  if (item_form(&record, 0, code == CMD_GROUP) != 0) return;
  if (code == CMD_GROUP) {
    record.is_group = 1;
    record.member_count = 0;
  }
  if (write_menu_record(0, menu_file.item_count) != 0) {
    report_menu_file_failure();  // the menu is as it was
    return;
  }
  menu_file.item_count++;
}
