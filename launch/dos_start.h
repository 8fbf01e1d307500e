// Starting a registered program in place of the Menu program: its program
// text made into the command line the C run-time would build, and the start
// by the runner that the one setting dos_runner (MIBO_DOS_RUNNER) chooses:
// the host for host programs, DOSBox, or another emulator. Owns the path and
// command-line buffers and the argument list (DosLaunch).
#pragma once
#include <cstddef>

constexpr int DOS_START_PATH_SIZE = 64;                      // the file to start, with its NUL
constexpr int DOS_START_WORD_MAX = DOS_START_PATH_SIZE - 1;  // a first word this long or longer is refused
constexpr int DOS_EXTENSION_LENGTH = 3;                      // the characters after the dot of NAME.EXT

// What the DOS runner setting names: nothing (only host programs start), the
// bare word dosbox, or any other text: the emulator program DOS programs
// start with.
enum class DosRunner { host_only, dosbox, emulator };
// The setting read once; *emulator (when not null) gets the emulator program.
DosRunner dos_runner(const char** emulator);

// 1 when the program name's extension is BAT, else 0 (BAT is upper-cased in
// place).
int is_batch_file(char* name);
// 0, or -1 when the command's first word is 63 characters or longer.
int split_command_line(char* command, char* path, char** arguments);

// Makes the drive and directory of workdir (size bytes, NUL or not) current.
// false when the drive is not there or the directory cannot be made current.
// A directory that does not start with a drive letter ("\hwp") names no
// drive: it is entered on the current one, as DOS selects no drive for it.
bool enter_working_directory(const char* workdir, size_t size);

// The check made while the menu is still up, once the program file of the
// program text (size bytes) was found from the current directory: 0, or -1
// when DOSBox is to start it and cannot (a line on standard error says why).
int dos_start_check(char* program, size_t size);

// Starts the program text (size bytes) from workdir in place of the caller,
// through the runner the setting chooses. Returns only when the start did
// not take place.
void dos_start(char* program, size_t size, const char* workdir, size_t workdir_size);
