// The one wait for a button's release: busy-waits on the latest mouse event.
// Every pass calls the platform, where the host delivers the event the wait
// is for. A file of its own, so that a test program may put its own wait in
// its place. Owns no state.
#include "platform/pc.h"
#include "screen/mouse_layer.h"

bool wait_mouse_condition(uint16_t condition) {
  while (mouse_event.condition != condition && !pc_end_requested()) pc_poll();
  return mouse_event.condition == condition;
}
