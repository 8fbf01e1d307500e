// The key check between mouse events. Owns no state.
#include "icons/form_input.h"

#include <cstdint>

#include "platform/bios.h"

bool icon_key_waiting() {
  uint16_t key = 0;
  return bios_key_peek(&key);
}
