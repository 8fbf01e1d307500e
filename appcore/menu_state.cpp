// The one MenuState of the Menu program and its configuration block.
// Owns menu_state and menu_config.
#include "appcore/menu_state.h"

#include "screen/keyboard.h"

MenuState menu_state;

// Kept as one literal in the initialised data (volatile, so every read goes to
// these bytes and none is folded into the code): changing a flag digit in the
// built program file changes what the program does.
__attribute__((used)) volatile char menu_config[17] = "MENUCNFG11101010";

bool menu_key_is_f10() { return menu_config[8] == '1'; }

bool menu_key_is_alt_m() { return menu_config[8] == '0'; }

bool right_button_opens_menu() { return menu_config[9] != '0'; }

void selection_click() {
  if (menu_state.sound_on) click_sound();
}

void toggle_click_sound() {
  click_sound();
  menu_state.sound_on = !menu_state.sound_on;
}
