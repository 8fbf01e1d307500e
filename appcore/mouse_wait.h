// Busy-waits on the latest mouse event, as every screen of the Menu program
// does for a button release. Owns no state.
#pragma once
#include <cstdint>

// Polls until mouse_event.condition is condition, or until the program is
// asked to end (window closed, SIGTERM). True when the condition came; false
// when the wait ended without it, so the button is still down and nothing may
// be taken as a click.
bool wait_mouse_condition(uint16_t condition);
