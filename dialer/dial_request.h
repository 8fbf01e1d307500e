// A number to dial handed to the running Menu program: `mibo --dial` leaves
// it in the request file beside the phone book, and the menu's loop and the
// dialer's loop take it up. Owns the time of the next look at the file.
#pragma once
#include <cstdint>
#include <string>

// The request file, in the Menu program's folder: one line, the number.
constexpr const char* DIAL_REQUEST_FILE_NAME = "mibodial.req";
// The longest number a request carries (the book's number field).
constexpr size_t DIAL_REQUEST_MAX = 19;

// True with *number when a request was there (it is removed); looks at the
// file when the folder watch has news of it, or, where the host has no
// watch, at most twice a second of the platform's clock. A request that is not
// a number of printable ASCII of at most 19 bytes is removed and ignored.
bool dial_request_take(std::string* number);
// The platform's clock when dial_request_take looks at the file next: a
// loop that sleeps until input comes wakes then (pc_poll_waiting_until); 0
// under a folder watch, which wakes the loop itself.
uint64_t dial_request_next_look_ms();
