// The click tone by the Menu program's click-sound flag, the key check and the
// wait for the left button's release. Owns no state (the flag is the Menu
// program's).
#include "icons/form_input.h"

#include "hangul/keyboard.h"
#include "hangul/mouse_layer.h"
#include "appcore/mouse_wait.h"
#include "platform/bios.h"

void icon_click() {
  if (*icon_click_flag) click_sound();
}

void icon_toggle_click() {
  click_sound();
  *icon_click_flag = *icon_click_flag ? 0 : 1;
}

bool icon_key_waiting() {
  uint16_t key = 0;
  return bios_key_peek(&key);
}

bool wait_left_release() { return wait_mouse_condition(MOUSE_LEFT_RELEASED); }
