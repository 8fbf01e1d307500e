// The lock of the package folder taken at the start of the Menu program, with
// the wait on the message line while mibo-menu or mibo-phone holds it.
#include "menu/folder_lock.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "appcore/write_failure.h"
#include "formats/data_files.h"
#include "hangul/johab_text.h"
#include "widgets/widgets.h"
#include "menu/main_loop.h"
#include "platform/bios.h"
#include "platform/dos.h"
#include "platform/file_lock.h"
#include "platform/file_set.h"
#include "platform/pc.h"

namespace {

// How long the menu waits for a command to finish its edit, and how often it
// looks again in that time.
constexpr uint64_t LOCK_WAIT_MS = 5000;
constexpr uint32_t LOCK_RETRY_MS = 50;

const char* const WAITING_TEXT = "다른 프로그램이 메뉴 파일을 고치고 있습니다. 기다리십시오..."_johab;

std::string folder_of(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

bool busy(FileLock got) { return got == FileLock::held_elsewhere || got == FileLock::held_by_menu; }

}  // namespace

void hold_folder_lock() {
  std::string path;
  if (!dos_host_path(MENU_LOCK_NAME, &path)) return;
  int descriptor = -1;
  FileLock got = take_file_lock(path.c_str(), &descriptor, true);
  if (busy(got)) {
    show_message("%s", WAITING_TEXT);
    uint64_t until_ms = pc_clock_ms() + LOCK_WAIT_MS;
    while (busy(got) && pc_clock_ms() < until_ms && !pc_end_requested()) {
      bios_delay_ms(LOCK_RETRY_MS);
      got = take_file_lock(path.c_str(), &descriptor, true);
    }
  }
  if (busy(got)) {
    std::fprintf(
        stderr, "%s: the menu's files in %s are %s; the menu did not start. Try again when it has ended.\n",
        program_invocation_short_name, folder_of(path).c_str(),
        got == FileLock::held_by_menu ? "in use by another Menu program" : "being changed by mibo-menu or mibo-phone");
    std::fflush(stderr);
    menu_halt(EXIT_FILES_BUSY);
  }
  std::string failed;
  if (got == FileLock::taken && dos_finish_file_set(folder_data_files(), &failed) != 0) {
    std::fprintf(stderr, "%s: cannot finish the last edit of the menu's files (%s): %s; the menu did not start\n",
                 program_invocation_short_name, failed.c_str(), dos_error_text(errno));
    std::fflush(stderr);
    menu_halt(EXIT_WRITE_FAILED);
  }
}
