// Holds a folder's lock as a Menu program does, for the shell tests: a menu
// that runs but takes no number handed to it (as when a program started from
// it holds the screen). Writes "held" to standard output, then waits for
// SIGTERM.
//   menu_lock_holder LOCK_FILE
#include <signal.h>
#include <unistd.h>

#include <cstdio>

#include "platform/file_lock.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: menu_lock_holder LOCK_FILE\n");
    return 64;
  }
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTERM);
  sigaddset(&stop, SIGINT);
  sigprocmask(SIG_BLOCK, &stop, nullptr);
  int descriptor = -1;
  if (take_file_lock(argv[1], &descriptor, true) != FileLock::taken) return 1;
  std::printf("held\n");
  std::fflush(stdout);
  int signal_number = 0;
  sigwait(&stop, &signal_number);
  close(descriptor);
  return 0;
}
