// What the user does to items: activating one (run it, or open its group) and
// the commands that change the menu: register a program, a group or a member,
// change, delete and move. Owns no state of its own; works on menu_state and
// menu_file.
#pragma once
#include <cstdint>

// k is the selected top-level number; opening a group sets group_selected and
// group_open. 0 when the selection is a program to start, 1 when it was
// handled here.
int activate_item(int k, int16_t& group_selected, uint8_t& group_open);
// 0, or -1 when the user said no.
int delete_item(int in_group);
// 0, or -1 when the image buffers cannot be had.
int move_item(int k, int member, int in_group);
// The register flows of command codes 1 (a program, or a member of the open
// group) and 4 (a group); nothing at the limits of 20 items and 8 members.
// The event loop redraws the screen afterwards.
void register_item(int code);
// After a top-level delete or move: desktop, grid and menu bar drawn afresh
// from the tables, the normal mode, and item 1 selected and marked.
void redraw_top_level();
