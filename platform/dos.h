// DOS: drives mapped to host folders (drive_map() of the settings), a
// current directory per drive, case-insensitive names with \ or /, binary files,
// time stamps, the environment and exec in overlay mode. Owns the drive table
// and the current drive and directories.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

constexpr int DOS_MAX_PATH = 80;

// Maps the drives of drive_map() (settings/config.h) and takes the current
// drive and directory from the host's working folder. Called by pc_start;
// tests may call it again after changing the environment.
void dos_init();

// The host path a DOS name stands for ("c:\MIBO\mibo.def", "a:setup.exe",
// "..\x"). Each component is looked up exactly, then without regard to case;
// a component that does not exist keeps the spelling given (for new files).
// false for an unmapped drive or a missing folder on the way.
bool dos_host_path(const char* dos_name, std::string* host_path);

// The DOS name of a host path ("/usr/bin/htop" -> "Z:\usr\bin\htop"): the
// drive whose root holds it, the deepest winning. false when no drive does.
bool dos_name_of_host_path(const std::string& host_path, std::string* dos_name);
// The full DOS name of dos_name with the host spellings of its components
// ("D:\GAMES\DOOM.EXE"), as dos_host_path finds them. false as dos_host_path.
bool dos_full_name(const char* dos_name, std::string* full_name);
// The same with the DOS name of each component: the short name of one that
// is not 8.3 ("D:\COMMAN~1\KEEN4.EXE"), as DOS programs see it.
bool dos_short_full_name(const char* dos_name, std::string* full_name);
// The host folder drive (0 = A:) is mapped to; false when it is not mapped.
bool dos_drive_root(int drive, std::string* root);
// true when the host starts the file at host_path itself: an executable
// binary or script, not a DOS program.
bool dos_is_host_executable(const std::string& host_path);

// fopen with a DOS name; always binary. nullptr as fopen fails. Only a
// regular file is opened, at once and never blocking: a folder in its place
// fails with EISDIR, a FIFO, device or socket with EINVAL.
FILE* dos_fopen(const char* name, const char* mode);
// What went wrong in a failed DOS-layer call with errno error, in words:
// strerror's text, "not a regular file" for the EINVAL of dos_fopen, and the
// system's own words for a damaged file (EBADMSG) and a far heap too small
// (ENOMEM), as its readers report them.
const char* dos_error_text(int error);
// Replaces the whole content of file name (created when missing) with size
// bytes of data, so that at every moment the disk holds either the old or
// the new content: the new one is written beside the old, flushed to disk and
// renamed over it. The file keeps its permissions; where it is a symbolic
// link, the file the link points to is replaced, not the link. A file
// nobody may write is not replaced (EACCES). 0, or -1 with errno set and the
// old content in place.
int dos_replace_file(const char* name, const void* data, size_t size);
// The same for a host path (the command-line tools' files).
int host_replace_file(const std::string& host_path, const void* data, size_t size);
// Replaces file name whole, as dos_replace_file does, with its old content
// but size bytes of data at offset (past its end the file grows, the gap
// zeros): one icon of a library changed without holding the library in memory.
int dos_replace_file_part(const char* name, long offset, const void* data, size_t size);
// The whole content of regular file name into bytes, for a writer that
// replaces it whole later. A file longer than max_bytes is something else in
// the data file's place (EFBIG). 0, or -1 with errno.
int dos_read_file(const char* name, std::vector<uint8_t>* bytes, long max_bytes);
long dos_filelength(FILE* file);
// 0 when the file or directory exists (access(name, 0)).
int dos_access(const char* name);
int dos_unlink(const char* name);
int dos_mkdir(const char* name);
bool dos_is_directory(const char* name);
// true when first and second are one existing file, also when they reach it
// by different drives, linked folders or spellings, so that deleting second
// would delete what first reads. A second that is itself a link to first is
// another file: deleting it leaves first.
bool dos_same_file(const char* first, const char* second);

// Packed DOS date and time stamps.
struct DosFileTime {
  uint16_t time = 0;  // hours << 11 | minutes << 5 | seconds / 2
  uint16_t date = 0;  // (year - 1980) << 9 | month << 5 | day
};
int dos_getftime(FILE* file, DosFileTime* stamp);
int dos_setftime(FILE* file, const DosFileTime* stamp);

// Current drive: 0 = A, 1 = B, 2 = C ...
int dos_getdisk();
// Returns the number of drives; an unmapped drive is not selected.
int dos_setdisk(int drive);
// The current directory of drive (0 = current, 1 = A, ...) without drive and
// leading backslash, as getcurdir gives it ("" at the root). 0 or -1.
int dos_getcurdir(int drive, char* directory, int size);
// "C:\MIBO" style current path of the current drive.
int dos_getcwd(char* path, int size);
// Changes the current directory of the drive named in path (or the current
// drive), not the current drive itself. 0 or -1.
int dos_chdir(const char* path);

const char* dos_getenv(const char* name);

// Splits a command tail the way the C run-time splits it into argv: blanks
// and tabs separate words, runs of them give no empty words, double quotes
// group blanks into a word and are removed ("" alone is an empty word); a
// quote left open ends at the last word, without the blanks after it.
std::vector<std::string> dos_split_command_tail(const std::string& tail);

// Executes program in place of the caller (overlay mode) with argv as the C
// run-time would have split its command tail. A file the host cannot start
// itself goes to emulator (a program looked up on PATH, given the file's host
// path and the words), and fails without one; the launch chooses the emulator
// (launch/dos_start.h). Changes the host's working folder to the current DOS
// directory first. When MIBO_LAUNCH_MARK names a file (the loader sets it),
// that file is made just before the start, so the loader can tell the started
// program's exit status from the caller's. Returns only when the start failed (-1).
int dos_exec_overlay(const char* program, char* const argv[], const char* emulator = nullptr);

// The host's shell, which runs batch files when no command interpreter is set.
constexpr const char* DOS_HOST_SHELL = "/bin/sh";
// Runs the batch file batch_file with the host's shell in place of the caller,
// the arguments after argv[0] handed over as for dos_exec_overlay, from the
// current DOS directory. Returns only when the start failed (-1).
int dos_exec_host_shell(const char* batch_file, char* const argv[]);

// Starts the host program file with words as its argv in place of the caller,
// from the current DOS directory, as dos_exec_overlay starts a program (the
// launch marked for the loader). Returns only when the start failed (-1).
int dos_exec_host_program(const char* file, std::vector<std::string> words);
