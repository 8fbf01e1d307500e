// The lock of a folder's data files, on a file of its own beside them: the
// Menu program holds it for its whole run, a command from its first read to
// its last write. It is an flock on a descriptor opened close-on-exec: a
// program the menu starts in its place does not keep it, and it ends with
// the process, so a killed holder leaves nothing behind. The Menu program
// also holds a record lock on the file's first byte, so that a command that
// finds the lock taken knows whether a Menu program or another command has
// it. No global state.
#pragma once

// The lock file's name, beside mibo.def.
constexpr const char* MENU_LOCK_NAME = "mibo.lck";

// held_elsewhere: another command (or any holder but a Menu program);
// held_by_menu: a Menu program runs on the folder.
enum class FileLock { taken, held_elsewhere, held_by_menu, failed };

// Takes the lock on host_path (creating the file) without waiting. taken:
// *descriptor holds it until closed or the process ends. as_menu marks the
// holder as a Menu program; a second Menu program finds it held_by_menu.
FileLock take_file_lock(const char* host_path, int* descriptor, bool as_menu = false);
