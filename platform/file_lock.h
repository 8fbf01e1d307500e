// A lock on a file of its own beside the data files, held by the Menu program
// for its whole run so that the command-line tools do not write under it. The
// lock is taken with flock on a descriptor opened close-on-exec: a program
// the menu starts in its place does not keep it, and it ends with the process,
// so a killed menu leaves nothing behind. No global state.
#pragma once

// The lock file's name, beside mibo.def.
constexpr const char* MENU_LOCK_NAME = "mibo.lck";

enum class FileLock { taken, held_elsewhere, failed };

// Takes the lock on host_path (creating the file) without waiting. taken:
// *descriptor holds it until closed or the process ends.
FileLock take_file_lock(const char* host_path, int* descriptor);

// The Menu program's lock in its current folder, held to the end of the run.
// A lock that cannot be had (a tool writing just now, a folder on a medium
// without locks) does not stop the menu.
void hold_menu_lock();
