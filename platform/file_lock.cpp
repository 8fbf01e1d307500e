// The lock file beside the data files: flock on a close-on-exec descriptor,
// and the Menu program's mark, a record lock on its first byte.
#include "platform/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace {

struct flock first_byte(short type) {
  struct flock region {};
  region.l_type = type;
  region.l_whence = SEEK_SET;
  region.l_start = 0;
  region.l_len = 1;
  return region;
}

// A Menu program holds the mark on the lock file open as fd.
bool menu_mark_held(int fd) {
  struct flock region = first_byte(F_WRLCK);
  return fcntl(fd, F_OFD_GETLK, &region) == 0 && region.l_type != F_UNLCK;
}

}  // namespace

FileLock take_file_lock(const char* host_path, int* descriptor, bool as_menu) {
  int fd = open(host_path, O_RDWR | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0644);
  if (fd < 0) return FileLock::failed;
  if (as_menu) {
    // The mark comes first: a command that finds the lock taken while this
    // menu waits for it says that a Menu program is starting there.
    struct flock region = first_byte(F_WRLCK);
    if (fcntl(fd, F_OFD_SETLK, &region) != 0) {
      bool busy = errno == EAGAIN || errno == EACCES;
      close(fd);
      return busy ? FileLock::held_by_menu : FileLock::failed;
    }
  }
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    bool busy = errno == EWOULDBLOCK;
    bool menu = busy && !as_menu && menu_mark_held(fd);
    close(fd);
    return !busy ? FileLock::failed : menu ? FileLock::held_by_menu : FileLock::held_elsewhere;
  }
  *descriptor = fd;
  return FileLock::taken;
}
