// The run state of the Menu program: one MenuState shared by the desktop, the
// group window, the command menu and the item commands, the command codes, the
// exit codes and the configuration block carried in the program's own data.
// Owns menu_state and menu_config.
#pragma once
#include <cstdint>

#include "screen/mouse_layer.h"
#include "appcore/menu_file.h"

constexpr int MAX_GROUP_STRIPS = 8;  // save-under strips of a group window

// Command codes, the eight entries of the command menu; 0 is no command.
constexpr int CMD_NONE = 0;
constexpr int CMD_REGISTER = 1;  // 등 록
constexpr int CMD_DELETE = 2;    // 삭 제
constexpr int CMD_CHANGE = 3;    // 변 경
constexpr int CMD_GROUP = 4;     // 묶 음
constexpr int CMD_PHONE = 5;     // 전 화
constexpr int CMD_MOVE = 6;      // 이 동
constexpr int CMD_QUIT = 7;      // 종 료
constexpr int CMD_CLOSE = 8;     // 닫 기

// Exit codes: the user quit (also when a data file cannot be loaded at start),
// and the fatal text-mode messages of graphics or font start-up. A failed
// program start exits with the selected item's number instead.
constexpr int EXIT_QUIT = 119;
constexpr int EXIT_HALTED = 0;

// A group window and what lies under it.
struct GroupWindow {
  bool shown = false;                   // drawn and neither closed nor dropped since
  int16_t x = 0, y = 0;                 // top-left corner
  int16_t w = 0, h = 0;                 // the window spans x ... x+w, y ... y+h
  int16_t strip_count = 0;              // saved strips, 0 when nothing is saved
  int16_t strip_height = 0;             // rows step between strips
  void* strips[MAX_GROUP_STRIPS] = {};  // far-heap images (getimage layout)
};

// The top-level table (items, item_count) and the open group's members
// (group_items) are menu_file's tables (appcore/menu_file.h); this record holds
// the rest of the run state.
struct MenuState {
  int16_t selected = 1;                        // selected top-level item (1-based)
  int16_t prev_selected = 1;                   // the one marked before
  HitRect item_rects[MAX_TOP_ITEMS] = {};      // drawn top-level boxes
  uint8_t group_open = 0;                      // a group window is open; selected is the group
  int16_t group_count = 0;                     // members of the open group, 0-8
  int16_t group_selected = 1;                  // selected member (1-based)
  int16_t prev_group_selected = 1;             // the one marked before
  HitRect member_rects[MAX_GROUP_ITEMS] = {};  // drawn member boxes
  int16_t group_rect[4] = {};                  // saved area of the group window x1, y1, x2, y2
  GroupWindow window;                          // the open group window's geometry and strips
  int16_t command_mode = 1;                    // last chosen command; 2, 3, 6 are pending modes
  uint8_t popup_mode = 1;                      // 1 pop-up command menu, 0 menu bar
  uint8_t bar_open = 0;                        // the menu bar shows its eight buttons
  uint8_t frame_style = 3;                     // item box frames, 0-3
  int16_t grid_offset = 0;                     // 40 with the menu bar, else 0
  uint8_t sound_on = 0;                        // mouse selections sound the click
  uint8_t quit_requested = 0;                  // ends the event loop
  int16_t launch_item = 0;                     // top-level item whose program is to start
  MenuOptions options = {};                    // mibooptn.dat as read, written back at the end
};

extern MenuState menu_state;

// The configuration block: "MENUCNFG" and eight flag digits, one contiguous
// text in the program's initialised data so that it can be changed in the
// built file. Only the first two flags are read.
extern volatile char menu_config[17];
// Flag 1: '1' makes F10 the menu key, '0' Alt-M (any other value: neither).
bool menu_key_is_f10();
bool menu_key_is_alt_m();
// Flag 2: anything but '0' lets the right button open the pop-up command menu.
bool right_button_opens_menu();

// Pending delete, change or move.
inline bool command_pending(int mode) { return mode == CMD_DELETE || mode == CMD_CHANGE || mode == CMD_MOVE; }

// The click-sound setting (F8), one for the menu, the forms and the dialer.
// A mouse selection's click: the tone when the setting is on.
void selection_click();
// F8: the tone, then the setting turned over.
void toggle_click_sound();
