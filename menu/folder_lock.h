// The Menu program's hold on the lock of its folder's data files, for its
// whole run, and the finish of an edit a command left cut short. No state.
#pragma once

// sysexits' EX_TEMPFAIL: the files were being changed by a command; the
// loader ends on it instead of starting the menu again.
constexpr int EXIT_FILES_BUSY = 75;

// Takes the lock before the data files are read. While a command holds it,
// the message line says so for up to a few seconds; then the program ends
// with a line on standard error and EXIT_FILES_BUSY, never running on files
// a command is changing. A medium without locks does not stop the menu. An
// edit of several files that a kill cut short is finished first; when that
// cannot be done the program ends with EXIT_WRITE_FAILED.
void hold_folder_lock();
