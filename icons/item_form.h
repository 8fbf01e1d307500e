// The registration form: a panel over the menu screen on which the user picks
// an item's icon from the icon library, 25 to a page, types its title, working
// directory and program, and may open the icon editor. It edits a working copy
// and writes it back into the caller's record only when the user confirms.
// Owns item_form_state, the working state of the one form open at a time.
#pragma once
#include <cstdint>

#include "screen/mouse_layer.h"
#include "appcore/menu_file.h"

constexpr int PICKER_CELLS = 25;  // icons on a page of the picker
constexpr int PICKER_COLUMNS = 5;
constexpr int FORM_FIELDS = 3;  // title, working directory, program
constexpr int FORM_BUTTONS = 6;

// The three areas, in the order Tab moves the keyboard focus through them.
enum FormArea : uint8_t {
  AREA_PICKER,   // the icon picker: cursor 1-25 on the current page
  AREA_FIELDS,   // the fields: cursor 1 title, 2 working directory, 3 program
  AREA_BUTTONS,  // the buttons: cursor 1-6
};
constexpr int FORM_AREAS = 3;

// Pending actions; 1-25 pick the icon in that cell of the current page.
constexpr int ACTION_NONE = 0;
constexpr int ACTION_CONFIRM = 26;      // 완료
constexpr int ACTION_CANCEL = 27;       // 취소
constexpr int ACTION_PAGE_BACK = 28;    // 앞쪽
constexpr int ACTION_PAGE_ON = 29;      // 뒷쪽
constexpr int ACTION_NEW_ICON = 30;     // 아이콘추가
constexpr int ACTION_CHANGE_ICON = 31;  // 아이콘수정
constexpr int ACTION_EDIT_TITLE = 32;   // field 1; field k is 31 + k
constexpr int ACTION_EDIT_WORKDIR = 33;
constexpr int ACTION_EDIT_PROGRAM = 34;

struct ItemForm {
  MenuItem work;                    // the working copy; zero but for the four edited fields
  uint8_t title_only;               // an existing group: only title and icon are written back
  uint8_t group_mode;               // only icon and title are asked
  uint8_t focus;                    // a FormArea
  int16_t cursor[FORM_AREAS];       // keyboard cursor of each area
  int16_t prev_cursor[FORM_AREAS];  // the cursor drawn before the last move
  int16_t page;                     // 0-based page of the picker
  int16_t pending;                  // the action to carry out, ACTION_NONE for none
  int16_t result;                   // 0 confirmed, -1 cancelled, once the form has ended
  uint8_t ended;                    // the form has ended
};
extern ItemForm item_form_state;

// Runs the form on the caller's record. existing: non-zero when an existing
// item is changed (its title, directory, program and icon are shown and
// edited). group_mode: non-zero when the item is or becomes a group, so that
// only its icon and title are asked. 0 when the user confirmed (the record has
// been written back), -1 when the user cancelled (the record is untouched).
int item_form(MenuItem* item, int existing, int group_mode);

// Where things lie on the form, as the hit tests see them.
HitRect picker_cell_rect(int k);  // k 1-25; neighbours share their border line
HitRect form_button_rect(int k);  // k 1-6
HitRect form_field_rect(int k);   // k 1-3
// The top-left pixel of field k's text.
int16_t form_field_text_x(int k);
int16_t form_field_text_y(int k);
