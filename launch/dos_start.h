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

// Why a chosen program cannot start, for the few words the message line
// under the menu's box says. The last three are found only by the start
// itself, after the menu has ended (launch/start_failure.h).
enum class StartProblem {
  none,
  no_folder,       // the working directory is not there
  no_program,      // no file of the program's name (with .bat, .com, .exe)
  name_too_long,   // a first word of 63 characters or more
  no_dosbox,       // DOSBox is to start it and is not installed
  not_dos_name,    // DOSBox is to start it and a name is not 8.3
  dosbox_other,    // DOSBox is to start it and cannot for another reason
  not_executable,  // a file the host cannot run, and no dos_runner for it
  no_emulator,     // the emulator dos_runner names is not there
  not_started,     // the host refused the start for another reason
};

// The check made while the menu is still up, once the program file of the
// program text (size bytes) was found from the current directory: 0, or -1
// with *problem set when DOSBox is to start it and cannot (a line on
// standard error says why).
int dos_start_check(char* program, size_t size, StartProblem* problem);

// Starts the program text (size bytes) from workdir in place of the caller,
// through the runner the setting chooses. Returns only when the start did
// not take place, after its line on standard error and the reason told to
// the next menu the loader starts.
void dos_start(char* program, size_t size, const char* workdir, size_t workdir_size);
