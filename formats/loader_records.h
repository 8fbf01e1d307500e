// The path record inside the loader mibo.com, as it lies in the file: where
// it starts and how long it may be. Layout only: no run-time state.
#pragma once

// Where the record starts in mibo.com, and the longest directory it takes.
constexpr long LOADER_RECORD_OFFSET = 425;
constexpr int LOADER_DIRECTORY_MAX = 50;
// The record adds at most a backslash, "mibomain.ovl", a blank, a line feed
// and the NUL to the directory, in the caller's buffer.
constexpr int LOADER_RECORD_EXTRA = 16;
