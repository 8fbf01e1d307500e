// The start of a registered program: the program text split at its first
// blank, the runner chosen once from the setting, DOSBox for what it takes,
// else the command line (through COMSPEC for a batch file) split as the C
// run-time splits it and started in overlay mode, a file the host cannot
// start going to the emulator; a start that fails tells the next menu why.
// Owns the start's buffers (DosLaunch).
#include "launch/dos_start.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "launch/dosbox_runner.h"
#include "launch/start_failure.h"
#include "platform/dos.h"
#include "settings/config.h"

namespace {

constexpr int COMMAND_SIZE = 255;
constexpr int ARGUMENT_SLOTS = 16;  // 15 arguments and the null entry
constexpr int ARGUMENT_MAX = ARGUMENT_SLOTS - 1;
constexpr int PROGRAM_TEXT_MAX = 128;  // room for any entry's program text
constexpr const char* DOSBOX_WORD = "dosbox";

struct DosLaunch {
  char path[DOS_START_PATH_SIZE];
  char command[COMMAND_SIZE];
  char* arguments[ARGUMENT_SLOTS];
};

DosLaunch launch;

// The program text split as the start splits it: the first word (the DOS
// name to start) and the options after its blank.
struct ProgramText {
  char word[DOS_START_PATH_SIZE];
  const char* options;
  bool batch;
};

// false when the first word is too long to start.
bool split_program_text(const char* program, size_t size, ProgramText* text) {
  size_t whole = strnlen(program, size);
  const char* blank = static_cast<const char*>(std::memchr(program, ' ', whole));
  size_t length = blank != nullptr ? size_t(blank - program) : whole;
  if (length >= size_t(DOS_START_WORD_MAX)) return false;
  std::memcpy(text->word, program, length);
  text->word[length] = 0;
  text->options = blank != nullptr ? blank + 1 : "";
  char extension_probe[PROGRAM_TEXT_MAX] = {};
  std::memcpy(extension_probe, program, whole < sizeof extension_probe ? whole : sizeof extension_probe - 1);
  text->batch = is_batch_file(extension_probe) == 1;  // it upper-cases in place: a copy
  return true;
}

// With the DOSBox runner: true when the program starts in DOSBox (a batch
// file, or a program the host cannot start itself), from the current directory.
bool starts_in_dosbox(DosRunner runner, const ProgramText& text) {
  return runner == DosRunner::dosbox && (text.batch || dosbox_takes(text.word));
}

}  // namespace

DosRunner dos_runner(const char** emulator) {
  const char* runner = setting_text("MIBO_DOS_RUNNER");
  if (runner == nullptr || runner[0] == 0) return DosRunner::host_only;
  if (std::strcmp(runner, DOSBOX_WORD) == 0) return DosRunner::dosbox;
  if (emulator != nullptr) *emulator = runner;
  return DosRunner::emulator;
}

int is_batch_file(char* name) {
  char* dot = std::strchr(name, '.');
  if (dot == nullptr) return 0;
  for (int i = 1; i <= DOS_EXTENSION_LENGTH; ++i)
    if (dot[i] == 0) return 0;
  for (int i = 1; i <= DOS_EXTENSION_LENGTH; ++i)
    if (dot[i] >= 'a' && dot[i] <= 'z') dot[i] = char(dot[i] - 'a' + 'A');
  return std::strncmp(dot + 1, "BAT", DOS_EXTENSION_LENGTH) == 0 ? 1 : 0;
}

int split_command_line(char* command, char* path, char** arguments) {
  int i = 0;
  while (i < DOS_START_WORD_MAX && command[i] != ' ' && command[i] != 0) {
    path[i] = command[i];
    i++;
  }
  if (i == DOS_START_WORD_MAX) return -1;
  bool ended = command[i] == 0;  // a command of one word and no blank after it
  path[i] = 0;
  command[i] = 0;

  char* name = std::strrchr(command, '\\');
  arguments[0] = name != nullptr ? name + 1 : command;
  // With nothing after the first word the options are empty, and the scan
  // never reads past the command's end.
  arguments[1] = ended ? command + i : command + i + 1;
  int count = 2;
  int at = i + 1;
  while (!ended && count < ARGUMENT_MAX && at < COMMAND_SIZE && command[at] != 0) {
    if (command[at] == ' ' && at + 1 < COMMAND_SIZE && command[at + 1] != ' ') {
      command[at] = 0;
      arguments[count++] = command + at + 1;
      if (command[at + 1] == 0) break;  // the blank that ended the command: an empty last argument
      at += 2;
    } else {
      at++;
    }
  }
  arguments[count] = nullptr;
  return 0;
}

bool enter_working_directory(const char* workdir, size_t size) {
  char letter = size > 0 ? workdir[0] : 0;
  if (letter >= 'a' && letter <= 'z') letter = char(letter - 'a' + 'A');
  if (letter >= 'A' && letter <= 'Z') {
    int drive = letter - 'A';
    dos_setdisk(drive);
    if (dos_getdisk() != drive) return false;
  }
  char directory[PROGRAM_TEXT_MAX] = {};
  std::memcpy(directory, workdir, size < sizeof directory ? size : sizeof directory - 1);  // it may lack its NUL
  return dos_chdir(directory) == 0;
}

int dos_start_check(char* program, size_t size, StartProblem* problem) {
  program[size - 1] = 0;  // a damaged record may lack its NUL
  ProgramText text;
  if (!split_program_text(program, size, &text) || !starts_in_dosbox(dos_runner(nullptr), text)) return 0;
  return dosbox_check(text.word, text.options, text.batch, problem);
}

void dos_start(char* program, size_t size, const char* workdir, size_t workdir_size) {
  program[size - 1] = 0;  // a damaged record may lack its NUL
  const char* emulator = nullptr;
  DosRunner runner = dos_runner(&emulator);

  ProgramText text;
  if (split_program_text(program, size, &text) && enter_working_directory(workdir, workdir_size) &&
      starts_in_dosbox(runner, text)) {
    dosbox_exec(text.word, text.options, text.batch);  // its line says why it failed
    tell_start_failure(StartProblem::dosbox_other, text.word);
    return;
  }
  std::memset(launch.command, 0, sizeof launch.command);
  bool batch = is_batch_file(program) == 1;  // BAT in capitals in the entry and so in the command line
  const char* comspec = dos_getenv("COMSPEC");
  bool through_interpreter = batch && comspec != nullptr && comspec[0] != 0;
  if (through_interpreter) {
    std::snprintf(launch.path, sizeof launch.path, "%s", comspec);
    std::snprintf(launch.command, sizeof launch.command, "%s /C %s", launch.path, program);
  } else {
    // Without a command interpreter the host's shell runs a batch file, with
    // the same arguments as a program gets.
    std::snprintf(launch.command, sizeof launch.command, "%s ", program);
  }
  // The check found both; they can still have gone since.
  if (split_command_line(launch.command, launch.path, launch.arguments) != 0) return;
  if (!enter_working_directory(workdir, workdir_size)) {
    std::string folder(workdir, strnlen(workdir, workdir_size));
    std::fprintf(stderr, "%s: cannot start %s: its working directory %s is not there\n", program_invocation_short_name,
                 launch.path, folder.c_str());
    tell_start_failure(StartProblem::no_folder, folder.c_str());
    return;
  }
  if (batch && !through_interpreter)
    dos_exec_host_shell(launch.path, launch.arguments);
  else
    dos_exec_overlay(launch.path, launch.arguments, runner == DosRunner::emulator ? emulator : nullptr);
  // Found by the check, yet not started (not a program the host runs, and
  // no runner for it; an emulator that is not there): the menu comes back,
  // says why under its box, and the log keeps why.
  int failure = errno;
  std::string host;
  bool runs_on_host = batch || (dos_host_path(launch.path, &host) && dos_is_host_executable(host));
  if (!runs_on_host && runner == DosRunner::host_only) {
    std::fprintf(stderr, "%s: cannot start %s: not a program the host can run, and no dos_runner is set\n",
                 program_invocation_short_name, launch.path);
    tell_start_failure(StartProblem::not_executable, launch.path);
  } else if (!runs_on_host && runner == DosRunner::emulator && failure == ENOENT) {
    std::fprintf(stderr, "%s: cannot start %s: its dos_runner %s is not there\n", program_invocation_short_name,
                 launch.path, emulator);
    tell_start_failure(StartProblem::no_emulator, emulator);
  } else {
    std::fprintf(stderr, "%s: cannot start %s: %s\n", program_invocation_short_name, launch.path,
                 std::strerror(failure));
    tell_start_failure(StartProblem::not_started, launch.path);
  }
}
