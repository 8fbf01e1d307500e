// The lock file beside the data files: flock on a close-on-exec descriptor.
#include "platform/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/dos.h"

// *descriptor is written only when the lock is taken; on the other results it keeps the caller's
// value.
FileLock take_file_lock(const char* host_path, int* descriptor) {
  int fd = open(host_path, O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return FileLock::failed;
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Read before close, which may change errno.
    bool busy = errno == EWOULDBLOCK;
    close(fd);
    return busy ? FileLock::held_elsewhere : FileLock::failed;
  }
  *descriptor = fd;
  return FileLock::taken;
}

void hold_menu_lock() {
  std::string path;
  int descriptor = -1;
  // The descriptor number is dropped without a close, because closing it would release the lock.
  if (dos_host_path(MENU_LOCK_NAME, &path)) take_file_lock(path.c_str(), &descriptor);
}
