// Stand-ins for the item commands and the phone dialer
// until they are written: each shows its prompt and does nothing more. Opening
// a group and telling a program from a group are already the real thing, so
// that the menu can be used. Each is deleted when its real version lands.
// Owns no state.
#include "dialer/dialer.h"
#include "hangul/johab_text.h"
#include "hangul/widgets.h"
#include "menu/group_window.h"
#include "menu/item_commands.h"
#include "menu/item_grid.h"
#include "menu/launch.h"
#include "menu/menu_state.h"
#include "menu/prompts.h"

int activate_item(int k, int16_t& group_selected, uint8_t& group_open) {
  switch (menu_state.command_mode) {
    case CMD_DELETE:
      delete_item(group_open);
      return 1;
    case CMD_CHANGE:
      menu_state.command_mode = 1;
      redraw_screen(group_open);
      return 1;
    case CMD_PHONE:
      return 1;
    case CMD_MOVE:
      show_message("%s", PROMPTS[PROMPT_DRAG]);
      move_item(k, group_selected, group_open);
      show_message("%s", PROMPTS[PROMPT_RUN]);
      return 1;
    default:
      break;
  }
  if (group_open || k < 1 || k > menu_file.item_count || !menu_file.items[k - 1].is_group) return 0;
  invert_item(k);
  menu_state.group_count = static_cast<int16_t>(open_group_window(k));
  group_selected = 1;
  if (menu_state.group_count != 0) highlight_member(1, 1);
  group_open = 1;
  return 1;
}

int delete_item(int) {
  ask_yes_no(PROMPTS, PROMPT_DELETE_ASK, 2);
  show_message("%s", PROMPTS[PROMPT_DELETE]);
  return -1;
}

int move_item(int, int, int) { return 0; }

void register_item(int) {}
