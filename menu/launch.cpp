// Starting the chosen program: the check, while the menu is still up, that its
// file can be found from the entry's working directory, with the message box
// when it cannot, and after the shutdown the start (launch/dos_start); the
// box again in the next menu for a start that failed after the shutdown.
// Owns the name the check looks for.
#include "menu/launch.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "hangul/johab_text.h"
#include "widgets/widgets.h"
#include "appcore/menu_file.h"
#include "appcore/menu_state.h"
#include "appcore/prompts.h"
#include "launch/dos_start.h"
#include "launch/start_failure.h"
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

// The few words of the message line under the box, one for each reason a
// program cannot start; %s is the name it is about.
// clang-format off
const char* reason_text(StartProblem problem) {
  switch (problem) {
    case StartProblem::no_folder:      return "작업 디렉토리가 없습니다: %s"_johab;
    case StartProblem::no_program:     return "프로그램 파일이 없습니다: %s"_johab;
    case StartProblem::name_too_long:  return "프로그램 이름이 너무 깁니다: %.20s..."_johab;
    case StartProblem::no_dosbox:      return "DOSBox가 설치되어 있지 않습니다 (dosbox 꾸러미)%.0s"_johab;
    case StartProblem::not_dos_name:   return "DOS 이름(8.3)이 아닙니다: %s"_johab;
    case StartProblem::dosbox_other:   return "DOSBox로 실행할 수 없습니다 (mibo.log): %s"_johab;
    case StartProblem::not_executable: return "실행할 수 없는 파일입니다: %s"_johab;
    case StartProblem::no_emulator:    return "DOS 실행기가 설치되어 있지 않습니다: %s"_johab;
    case StartProblem::not_started:    return "프로그램을 시작할 수 없습니다 (mibo.log): %s"_johab;
    case StartProblem::none:           break;
  }
  return "%.0s";
}
// clang-format on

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

// The message line's cells right of its margin: a longer line would run on
// past the screen's edge.
constexpr int MESSAGE_COLUMNS = 79;

// name cut on a whole character so that format with it fits the message
// line, a cut name ending in "..." (a character of two bytes is two cells).
std::string fitted_name(const char* format, const char* name) {
  int room = MESSAGE_COLUMNS - std::snprintf(nullptr, 0, format, "");
  std::string whole(name);
  if (int(whole.size()) <= room) return whole;
  const int kept_max = room - 3;
  int kept = 0;
  while (kept < int(whole.size())) {
    int width = static_cast<unsigned char>(whole[kept]) >= 0x80 ? 2 : 1;
    if (kept + width > kept_max) break;
    kept += width;
  }
  return whole.substr(0, size_t(kept)) + "...";
}

// The three-line message box, the reason on the message line under it; any
// key or button closes it, and the message line again says what the menu
// expects.
void show_cannot_start(StartProblem problem, const char* name) {
  const char* format = reason_text(problem);
  show_message(format, fitted_name(format, name).c_str());
  ask_yes_no(LAUNCH_MESSAGES, 0, 3);
  show_prompt(PROMPT_RUN);
}

int cannot_start(const PackageDirectory& package, StartProblem problem, const char* name) {
  show_cannot_start(problem, name);
  // The menu goes on opening its picture and the phone book by bare names.
  return_to(package);
  return -1;
}

// A reason the start's own checks do not say: its line on standard error,
// then the box.
int cannot_start_saying(const PackageDirectory& package, StartProblem problem, const char* name, const char* why) {
  std::fprintf(stderr, "%s: cannot start %s: %s\n", program_invocation_short_name, name, why);
  return cannot_start(package, problem, name);
}

int program_not_found(const PackageDirectory& package, const MenuItem& entry) {
  char word[DOS_START_PATH_SIZE] = {};
  size_t length = strnlen(entry.program, sizeof entry.program);
  const char* blank = static_cast<const char*>(std::memchr(entry.program, ' ', length));
  length = blank != nullptr ? size_t(blank - entry.program) : length;
  if (length >= size_t(DOS_START_WORD_MAX)) {
    std::memcpy(word, entry.program, DOS_START_WORD_MAX);
    return cannot_start_saying(package, StartProblem::name_too_long, word,
                               "its name is longer than the 62 characters a DOS name may have");
  }
  std::memcpy(word, entry.program, length);
  return cannot_start_saying(package, StartProblem::no_program, word,
                             "there is no such program (nor with .bat, .com or .exe)");
}

bool file_exists(const char* name) { return dos_access(name) == 0; }

// The program file was found: 0, or the message box when DOSBox is to run it
// and cannot (it says why on standard error).
int program_found(MenuItem& entry, const PackageDirectory& package) {
  StartProblem problem = StartProblem::none;
  if (dos_start_check(entry.program, sizeof entry.program, &problem) == 0) return 0;
  return cannot_start(package, problem, check_path);
}

}  // namespace

int check_program(int in_group) {
  PackageDirectory package = remember_package_directory();
  MenuItem* entry = chosen_entry(in_group);
  if (entry == nullptr) return cannot_start(package, StartProblem::no_program, "");
  if (!enter_working_directory(entry->workdir, sizeof entry->workdir)) {
    char folder[sizeof entry->workdir + 1] = {};
    std::memcpy(folder, entry->workdir, sizeof entry->workdir);
    char program[sizeof entry->program + 1] = {};
    std::memcpy(program, entry->program, sizeof entry->program);
    std::fprintf(stderr, "%s: cannot start %s: its working directory %s is not there\n", program_invocation_short_name,
                 program, folder);
    return cannot_start(package, StartProblem::no_folder, folder);
  }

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
      return file_exists(path) ? program_found(*entry, package) : program_not_found(package, *entry);
    if (last_dot == 0) return program_not_found(package, *entry);
    length = last_dot;
    path[length] = 0;
  }
  for (const char* extension : EXTENSIONS) {
    if (length + int(std::strlen(extension)) > DOS_START_WORD_MAX) break;
    std::memcpy(path + length, extension, std::strlen(extension) + 1);
    if (file_exists(path)) return program_found(*entry, package);
  }
  path[length] = 0;
  return program_not_found(package, *entry);
}

void show_failed_start() {
  StartProblem problem = StartProblem::none;
  std::string name;
  if (!take_start_failure(&problem, &name)) return;
  // The emulator is named by a setting, in the host's UTF-8; the other
  // names are DOS names, already the screen's Johab.
  if (problem == StartProblem::no_emulator) {
    std::string johab(name.size() + 1, '\0');
    long length = utf8_to_johab(name.c_str(), johab.data());
    if (length >= 0) name.assign(johab.data(), size_t(length));
  }
  show_cannot_start(problem, name.c_str());
}

void start_program() {
  MenuItem* entry = chosen_entry(menu_state.group_open);
  if (entry == nullptr) return;
  dos_start(entry->program, sizeof entry->program, entry->workdir, sizeof entry->workdir);
}
