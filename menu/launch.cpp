// Starting the chosen program: the check, while the menu is still up, that its
// file can be found from the entry's working directory, and after the shutdown
// the command line, its split into arguments and the start in overlay mode.
// Owns the path buffer, the command-line buffer and the argument list (Launch).
#include "menu/launch.h"

#include <cstdio>
#include <cstring>

#include "hangul/johab_text.h"
#include "widgets/widgets.h"
#include "appcore/menu_file.h"
#include "appcore/menu_state.h"
#include "platform/dos.h"
#include "platform/dosbox_runner.h"

namespace {

constexpr int PATH_SIZE = 64;            // the name looked for, later the file to start
constexpr int WORD_MAX = PATH_SIZE - 1;  // a first word this long or longer is refused
constexpr int COMMAND_SIZE = 255;
constexpr int ARGUMENT_SLOTS = 16;  // 15 arguments and the null entry
constexpr int ARGUMENT_MAX = ARGUMENT_SLOTS - 1;
constexpr int EXTENSION_LENGTH = 3;  // the characters after the dot of NAME.EXT

// Tried in this order on a name given without its extension.
const char* const EXTENSIONS[] = {
    ".bat",
    ".com",
    ".exe",
};

const char* const LAUNCH_MESSAGES[] = {
    "소프트웨어가 설치되어있지 않거나 등록이 잘못되었습니다."_johab,
    "설치후 실행하거나 등록 내용을 확인바랍니다."_johab,
    "                        ... 아무키나 누르십시오 ...   "_johab,
};

struct Launch {
  char path[PATH_SIZE];
  char command[COMMAND_SIZE];
  char* arguments[ARGUMENT_SLOTS];
};

Launch launch;

// The entry to start: the open group's selected member, else the selected
// top-level item; nullptr when the selection lies outside the tables.
MenuItem* chosen_entry(int in_group) {
  if (in_group) {
    int m = menu_state.group_selected;
    return m >= 1 && m <= MAX_GROUP_ITEMS ? &menu_file.group_items[m - 1] : nullptr;
  }
  int k = menu_state.selected;
  return k >= 1 && k <= MAX_TOP_ITEMS ? &menu_file.items[k - 1] : nullptr;
}

// Makes the entry's drive and working directory current. false when the
// drive is not there or the directory cannot be made current. A directory
// that does not start with a drive letter ("\hwp") names no drive: it is
// entered on the current one, as DOS selects no drive for such a number.
bool enter_working_directory(const MenuItem& entry) {
  char letter = entry.workdir[0];
  if (letter >= 'a' && letter <= 'z') letter = char(letter - 'a' + 'A');
  if (letter >= 'A' && letter <= 'Z') {
    int drive = letter - 'A';
    dos_setdisk(drive);
    if (dos_getdisk() != drive) return false;
  }
  char workdir[sizeof entry.workdir + 1] = {};
  std::memcpy(workdir, entry.workdir, sizeof entry.workdir);  // a damaged record may lack its NUL
  return dos_chdir(workdir) == 0;
}

// The package directory, current while the menu runs: kept at each check so
// that a failed one can go back to it.
struct PackageDirectory {
  char path[DOS_MAX_PATH * 4];
  bool known;
};

PackageDirectory remember_package_directory() {
  PackageDirectory package{};
  package.known = dos_getcwd(package.path, sizeof package.path) == 0;
  return package;
}

void return_to(const PackageDirectory& package) {
  if (!package.known) return;
  dos_setdisk(package.path[0] - 'A');
  dos_chdir(package.path);
}

// The three-line message box; any key or button closes it.
int program_not_found(const PackageDirectory& package) {
  ask_yes_no(LAUNCH_MESSAGES, 0, 3);
  // The menu goes on opening its picture and the phone book by bare names.
  return_to(package);
  return -1;
}

bool file_exists(const char* name) { return dos_access(name) == 0; }

// The program text of an entry split as the start splits it: the first word
// (the DOS name to start) and the options after its blank.
struct ProgramText {
  char word[PATH_SIZE];
  const char* options;
  bool batch;
};

// false when the first word is too long to start.
bool split_program_text(MenuItem& entry, ProgramText* text) {
  entry.program[sizeof entry.program - 1] = 0;  // a damaged record may lack its NUL
  const char* blank = std::strchr(entry.program, ' ');
  size_t length = blank != nullptr ? size_t(blank - entry.program) : std::strlen(entry.program);
  if (length >= size_t(WORD_MAX)) return false;
  std::memcpy(text->word, entry.program, length);
  text->word[length] = 0;
  text->options = blank != nullptr ? blank + 1 : "";
  char extension_probe[sizeof entry.program];
  std::memcpy(extension_probe, entry.program, sizeof entry.program);  // is_batch_file upper-cases in place
  text->batch = is_batch_file(extension_probe) == 1;
  return true;
}

// With the DOSBox runner: true when the entry starts in DOSBox (a batch file,
// or a program the host cannot start itself), from the current directory.
bool starts_in_dosbox(const ProgramText& text) {
  return dosbox_runner_selected() && (text.batch || dosbox_takes(text.word));
}

// The program file was found: 0, or the message box when DOSBox is to run it
// and cannot (it says why on standard error).
int program_found(MenuItem& entry, const PackageDirectory& package) {
  ProgramText text;
  if (!split_program_text(entry, &text) || !starts_in_dosbox(text)) return 0;
  return dosbox_check(text.word, text.options, text.batch) == 0 ? 0 : program_not_found(package);
}

}  // namespace

int check_program(int in_group) {
  PackageDirectory package = remember_package_directory();
  MenuItem* entry = chosen_entry(in_group);
  if (entry == nullptr || !enter_working_directory(*entry)) return program_not_found(package);

  // The first word of the program text, noting its dots.
  char* path = launch.path;
  int length = 0;
  int first_dot = -1;
  int last_dot = -1;
  while (length < WORD_MAX && length < int(sizeof entry->program) && entry->program[length] != 0 &&
         entry->program[length] != ' ') {
    char c = entry->program[length];
    if (c == '.') {
      if (first_dot < 0) first_dot = length;
      last_dot = length;
    }
    path[length++] = c;
  }
  path[length] = 0;

  if (first_dot >= 0) {
    int after_first_dot = length - first_dot - 1;
    if (after_first_dot == EXTENSION_LENGTH)
      return file_exists(path) ? program_found(*entry, package) : program_not_found(package);
    if (last_dot == 0) return program_not_found(package);
    length = last_dot;
    path[length] = 0;
  }
  for (const char* extension : EXTENSIONS) {
    if (length + int(std::strlen(extension)) > WORD_MAX) break;
    std::memcpy(path + length, extension, std::strlen(extension) + 1);
    if (file_exists(path)) return program_found(*entry, package);
  }
  path[length] = 0;
  return program_not_found(package);
}

int is_batch_file(char* name) {
  char* dot = std::strchr(name, '.');
  if (dot == nullptr) return 0;
  for (int i = 1; i <= EXTENSION_LENGTH; ++i)
    if (dot[i] == 0) return 0;
  for (int i = 1; i <= EXTENSION_LENGTH; ++i)
    if (dot[i] >= 'a' && dot[i] <= 'z') dot[i] = char(dot[i] - 'a' + 'A');
  return std::strncmp(dot + 1, "BAT", EXTENSION_LENGTH) == 0 ? 1 : 0;
}

int split_command_line(char* command, char* path, char** arguments) {
  int i = 0;
  while (i < WORD_MAX && command[i] != ' ' && command[i] != 0) {
    path[i] = command[i];
    i++;
  }
  if (i == WORD_MAX) return -1;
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

void start_program() {
  MenuItem* entry = chosen_entry(menu_state.group_open);
  if (entry == nullptr) return;
  char* program = entry->program;
  program[sizeof entry->program - 1] = 0;  // a damaged record may lack its NUL

  ProgramText text;
  if (split_program_text(*entry, &text) && enter_working_directory(*entry) && starts_in_dosbox(text)) {
    dosbox_exec(text.word, text.options, text.batch);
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
  if (split_command_line(launch.command, launch.path, launch.arguments) != 0) return;
  if (!enter_working_directory(*entry)) return;
  if (batch && !through_interpreter)
    dos_exec_host_shell(launch.path, launch.arguments);
  else
    dos_exec_overlay(launch.path, launch.arguments);
}
