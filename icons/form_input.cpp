// The key check and the wait for the left button's release. Owns no state.
#include "icons/form_input.h"

#include "screen/keyboard.h"
#include "screen/mouse_layer.h"
#include "appcore/mouse_wait.h"
#include "platform/bios.h"

bool icon_key_waiting() {
  uint16_t key = 0;
  return bios_key_peek(&key);
}

bool wait_left_release() { return wait_mouse_condition(MOUSE_LEFT_RELEASED); }
