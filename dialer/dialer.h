// The phone dialer window: the phone book on screen, dialling through a
// Hayes-style modem on a serial port. Owns the dialer's page and modem state.
#pragma once

// Runs the dialer until the user closes it: 0, or -1 when the phone book
// cannot be opened (nothing is drawn then).
int phone_dialer_run();
