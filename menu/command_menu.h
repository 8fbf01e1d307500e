// The command menu of the Menu program: the menu bar across the top (closed
// with its title, open with eight buttons), the pop-up panel at the pointer,
// and the keyboard and mouse selection among the eight commands.
// Owns command_menu (entry rectangles, current entry, the pop-up save-under).
#pragma once
#include <cstdint>

#include "screen/mouse_layer.h"

constexpr int MENU_ENTRIES = 8;

// The menu bar rectangle.
constexpr int BAR_X1 = 14, BAR_Y1 = 10, BAR_X2 = 593, BAR_Y2 = 45;
// The pop-up panel spans x ... x+136, y ... y+308.
constexpr int POPUP_W = 136, POPUP_H = 308;

// Mark styles of mark_menu_entry.
constexpr int MARK_RAISED = 0;
constexpr int MARK_SUNKEN = 1;
constexpr int MARK_OUTLINE = 2;

struct CommandMenu {
  HitRect entry_rects[MENU_ENTRIES] = {};  // filled by the presentation drawn last
  int16_t current = 1;                     // entry under the selection (1-based)
  int16_t previous = 1;                    // entry marked before
  bool popup_saved = false;                // the area under the pop-up is saved
  int16_t saved_x = 0, saved_y = 0;        // where it was saved
  void* saved_image = nullptr;             // far-heap image of the covered area
};

extern CommandMenu command_menu;

void draw_menu_bar();
void draw_open_bar();
// True strictly inside the bar rectangle.
bool in_menu_bar(int x, int y);
void mark_menu_entry(int k, int style);
// Where the pop-up opens for a pointer at (px, py), kept on the screen.
void popup_position(int px, int py, int* x, int* y);
void draw_popup_menu();
void close_popup_menu();
// The chosen command 1-8, or 0.
int run_command_menu();
// The menu key (and a left press on the bar): a code to dispatch, or 0.
int menu_key();
