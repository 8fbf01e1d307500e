// Busy-waits on the latest mouse event. Every pass calls the platform, where
// the host delivers the event the wait is for. Owns no state.
#include "appcore/mouse_wait.h"

#include "screen/mouse_layer.h"
#include "platform/pc.h"

bool wait_mouse_condition(uint16_t condition) {
  while (mouse_event.condition != condition && !pc_end_requested()) pc_poll();
  return mouse_event.condition == condition;
}
