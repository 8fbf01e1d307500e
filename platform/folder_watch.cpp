// The folder watch over inotify: one descriptor, non-blocking, whose news is
// only "something was written or moved in here".
// Owns `watch`.
#include "platform/folder_watch.h"

#include <fcntl.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <string>

#include "platform/dos.h"
#include "platform/pc.h"

namespace {

struct FolderWatch {
  int fd = -1;         // the inotify descriptor, -1 without a watch
  bool fired = false;  // news since the last take, set at the start
};
FolderWatch watch;

}  // namespace

bool folder_watch_start(const char* dos_name) {
  if (watch.fd >= 0) return true;
  if (!pc_host_waits_on_descriptors()) return false;
  std::string host_path;
  if (!dos_host_path(dos_name, &host_path)) return false;
  size_t slash = host_path.rfind('/');
  std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : host_path.substr(0, slash);
  int fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (fd < 0) return false;
  if (inotify_add_watch(fd, folder.c_str(), IN_CLOSE_WRITE | IN_MOVED_TO) < 0) {
    close(fd);
    return false;
  }
  watch.fd = fd;
  watch.fired = true;  // a file left before the watch began is looked at once
  return true;
}

bool folder_watch_take() {
  if (watch.fd < 0) return false;
  alignas(inotify_event) char news[4096];
  while (read(watch.fd, news, sizeof news) > 0) watch.fired = true;
  bool fired = watch.fired;
  watch.fired = false;
  return fired;
}

int folder_watch_fd() { return watch.fd; }
