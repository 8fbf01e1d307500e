// The programs' log: every line a program writes to standard error goes there
// too, with the time, so that a start from the desktop (where standard error
// is seen by nobody) keeps its reasons. Owns the log's stream (ErrorLog).
#pragma once
#include <string>

// The log file: $XDG_STATE_HOME/mibo/mibo.log (~/.local/state/mibo/mibo.log),
// "" without a home folder.
std::string error_log_path();
// The size the log is kept within: when a line takes it past this, the older
// lines go and the newest three quarters stay.
constexpr long ERROR_LOG_MAX_BYTES = 1024 * 1024;
// From here on standard error is also written to the log, a line at a time,
// each behind "YYYY-MM-DD HH:MM:SS ". The file and its folders are made at
// the first line; a log that cannot be written is left out without a word.
// Once per process; later calls do nothing.
void error_log_start();
