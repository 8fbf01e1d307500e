// Busy-waits on the latest mouse event, as every screen of the Menu program
// does for a button release. Owns no state.
#pragma once
#include <cstdint>

// Polls until mouse_event.condition is condition, or until the program is
// asked to end (window closed, SIGTERM).
void wait_mouse_condition(uint16_t condition);
