// Carrying the host's execute permission from a program to its copy, so that
// an installed loader and Menu program still start. No global state.
#include "platform/dos_programs.h"

#include <sys/stat.h>

int dos_keep_program_permission(FILE* from, FILE* to) {
  if (from == nullptr || to == nullptr) return -1;
  struct stat source, target;
  if (fstat(fileno(from), &source) != 0 || fstat(fileno(to), &target) != 0) return -1;
  if ((source.st_mode & S_IXUSR) == 0) return 0;
  mode_t mode = target.st_mode & 07777;
  if (mode & S_IRUSR) mode |= S_IXUSR;
  if (mode & S_IRGRP) mode |= S_IXGRP;
  if (mode & S_IROTH) mode |= S_IXOTH;
  return fchmod(fileno(to), mode) == 0 ? 0 : -1;
}
