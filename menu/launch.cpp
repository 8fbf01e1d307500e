// Starting the chosen program: the check, while the menu is still up, that its
// file can be found from the entry's working directory, with the message box
// when it cannot, and after the shutdown the start (launch/dos_start). Owns
// the name the check looks for.
#include "menu/launch.h"

#include <cstdio>
#include <cstring>

#include "hangul/johab_text.h"
#include "widgets/widgets.h"
#include "appcore/menu_file.h"
#include "appcore/menu_state.h"
#include "launch/dos_start.h"
#include "platform/dos.h"

namespace {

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

// The name the check looks for.
char check_path[DOS_START_PATH_SIZE];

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

// The program file was found: 0, or the message box when DOSBox is to run it
// and cannot (it says why on standard error).
int program_found(MenuItem& entry, const PackageDirectory& package) {
  return dos_start_check(entry.program, sizeof entry.program) == 0 ? 0 : program_not_found(package);
}

}  // namespace

int check_program(int in_group) {
  PackageDirectory package = remember_package_directory();
  MenuItem* entry = chosen_entry(in_group);
  if (entry == nullptr || !enter_working_directory(entry->workdir, sizeof entry->workdir))
    return program_not_found(package);

  // The first word of the program text, noting its dots.
  char* path = check_path;
  int length = 0;
  int first_dot = -1;
  int last_dot = -1;
  while (length < DOS_START_WORD_MAX && length < int(sizeof entry->program) && entry->program[length] != 0 &&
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
    if (after_first_dot == DOS_EXTENSION_LENGTH)
      return file_exists(path) ? program_found(*entry, package) : program_not_found(package);
    if (last_dot == 0) return program_not_found(package);
    length = last_dot;
    path[length] = 0;
  }
  for (const char* extension : EXTENSIONS) {
    if (length + int(std::strlen(extension)) > DOS_START_WORD_MAX) break;
    std::memcpy(path + length, extension, std::strlen(extension) + 1);
    if (file_exists(path)) return program_found(*entry, package);
  }
  path[length] = 0;
  return program_not_found(package);
}

void start_program() {
  MenuItem* entry = chosen_entry(menu_state.group_open);
  if (entry == nullptr) return;
  dos_start(entry->program, sizeof entry->program, entry->workdir, sizeof entry->workdir);
}
