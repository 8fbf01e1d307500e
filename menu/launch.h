// Starting the chosen program: the check that its file can be found from the
// item's working directory while the menu is still up, and the start after
// the shutdown (launch/dos_start.h), and the box again for a start that
// failed after it. Owns the name the check looks for.
#pragma once

// 0 when the program file was found, -1 after the three-line message box.
// Leaves the current drive and directory at the entry's working directory.
int check_program(int in_group);
// The box of a program that cannot start, with its reason, when the start
// the run before made after its shutdown failed (the loader hands it on);
// otherwise nothing. For the first screen, once it is complete.
void show_failed_start();
// Starts the selected entry in place of the Menu program; returns only when
// the start did not take place.
void start_program();
