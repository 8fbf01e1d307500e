// Reports a data file that could not be written, on the screen and on
// standard error, and keeps for the end of the run that one failed.
// Owns write_failures (the count of failed writes in this run).
#include "appcore/write_failure.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "appcore/menu_file.h"
#include "hangul/johab_text.h"
#include "widgets/widgets.h"
#include "platform/dos.h"

namespace {

// Goes up in note_write_failure and report_unfinished_write and is never reset, so one failure
// settles the end status even if later writes succeed.
int write_failures = 0;

// clang-format off
const char* const DISK_FULL_LINES[] = {
    "디스크가 꽉 찼습니다..."_johab,
    "바뀐 내용은 저장되지 않았습니다."_johab,
    "아무 키나 누르십시오."_johab,
};
// Three lines, as in DISK_FULL_LINES: the calls that choose between the two tables pass a fixed 3.
const char* const CANNOT_WRITE_LINES[] = {
    "파일을 쓸 수 없습니다..."_johab,
    "바뀐 내용은 저장되지 않았습니다."_johab,
    "아무 키나 누르십시오."_johab,
};
// clang-format on

// "mibomain: cannot write mibo.def in /home/kim/mibo: No space left on device".
void say_on_stderr(const char* what, const char* file_name, int error, const char* after) {
  std::string host;
  std::string folder = "?";
  // Stays "?" when the DOS name has no host path. Otherwise "/home/kim/mibo/mibo.def" gives
  // "/home/kim/mibo", "/mibo.def" gives "/" and a bare "mibo.def" gives ".".
  if (dos_host_path(file_name, &host)) {
    size_t slash = host.rfind('/');
    folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : host.substr(0, slash));
  }
  const char* base = std::strrchr(file_name, '\\');
  base = base != nullptr ? base + 1 : file_name;
  struct stat link;
  // lstat looks at the link itself, so its success after ENOENT means the name exists but its
  // target does not. link is filled only once lstat has succeeded, hence the order of the tests.
  const char* reason = error == ENOENT && lstat(host.c_str(), &link) == 0 && S_ISLNK(link.st_mode)
                           ? "a symbolic link to nothing"
                           : dos_error_text(error);
  std::fprintf(stderr, "%s: cannot %s %s in %s: %s%s\n", program_invocation_short_name, what, base, folder.c_str(),
               reason, after);
  std::fflush(stderr);
}

// A used-up quota and a file over the size limit count as full too; any other errno gets the
// CANNOT_WRITE_LINES text.
bool disk_full(int error) { return error == ENOSPC || error == EDQUOT || error == EFBIG; }

}  // namespace

void note_write_failure(const char* file_name, int error) {
  ++write_failures;
  say_on_stderr("write", file_name, error, "; the change is not saved");
}

void report_open_failure(const char* file_name, int error) {
  say_on_stderr("open", file_name, error, "");
  const char* lines[] = {"파일을 열 수 없습니다..."_johab, file_name, "아무 키나 누르십시오."_johab};
  ask_yes_no(lines, 0, 3);
}

// The count and the standard error line come before the box, which waits for the user.
void report_write_failure(const char* file_name, int error) {
  note_write_failure(file_name, error);
  ask_yes_no(disk_full(error) ? DISK_FULL_LINES : CANNOT_WRITE_LINES, 0, 3);
}

void report_unfinished_write(const char* file_name, int error) {
  ++write_failures;
  say_on_stderr("write", file_name, error,
                "; the edit is finished when the menu, mibo-menu or mibo-phone next starts there");
  ask_yes_no(disk_full(error) ? DISK_FULL_LINES : CANNOT_WRITE_LINES, 0, 3);
}

// Call it before the next edit, since each one starts by setting write_error to 0.
void report_menu_file_failure() {
  if (menu_file.write_error != 0) report_write_failure(menu_file_full_name(), menu_file.write_error);
}

void say_file_problem(const char* action, const char* file_name, int error) {
  say_on_stderr(action, file_name, error, "");
}

bool write_failure_seen() { return write_failures != 0; }

// For example, 119 stays 119 with no failure and becomes 74 after one or more.
int exit_status_after_writes(int normal_status) { return write_failures != 0 ? EXIT_WRITE_FAILED : normal_status; }
