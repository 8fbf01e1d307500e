// Input helpers shared by the registration form and the icon editor: the
// check for a waiting key and the busy-wait for the left button's release.
// Their clicks sound by the Menu program's one click-sound setting
// (appcore/menu_state.h). Owns no state.
#pragma once
#include <cstdint>

// True when a keystroke waits in the type-ahead buffer.
bool icon_key_waiting();
// Polls until the last mouse event is the left button's release, or until the
// program is asked to end (window closed, SIGTERM). True when the release
// came; false when the wait ended without it, so the button is still down and
// the press may not be taken as a click.
bool wait_left_release();
