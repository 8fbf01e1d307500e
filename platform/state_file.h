// mibo's records in the user's state folder ($XDG_STATE_HOME/mibo): text
// files that grow a line at a time and are kept to a bounded size, the
// oldest lines going first. No global state.
#pragma once
#include <cstddef>
#include <string>

// The full path of record name in the state folder; "" without a home folder.
std::string state_file_path(const char* name);

// Appends line (a '\n' is added) to record name, making the folder. When the
// record would pass max_bytes, its oldest whole lines are dropped until it
// holds at most half of max_bytes, and it is replaced whole. 0, or -1 with
// errno set (the record as it was).
int state_file_append(const char* name, const std::string& line, size_t max_bytes);

// The host's local time now in ISO 8601 with its offset from UTC
// ("2027-01-02T21:27:57+09:00"): the records' time stamps are the user's
// clock, under either host.
std::string state_local_time();
