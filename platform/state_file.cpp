// mibo's records in the state folder: a line appended with O_APPEND, or the
// record cut to its newest lines and replaced whole when it grew too long.
// No global state.
#include "platform/state_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <vector>

#include "settings/config.h"
#include "platform/dos.h"

namespace {

// Every folder of path that is missing, made as mkdir -p would.
bool make_state_folder(const std::string& path) {
  for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
    std::string folder = path.substr(0, slash);
    struct stat info;
    if (stat(folder.c_str(), &info) != 0 && mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
    if (slash == std::string::npos) return true;
  }
}

bool read_whole(const std::string& path, std::string* text) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT;
  char buffer[8192];
  for (;;) {
    ssize_t got = read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      int saved = errno;
      close(fd);
      errno = saved;
      return got == 0;
    }
    text->append(buffer, size_t(got));
  }
}

}  // namespace

std::string state_file_path(const char* name) {
  std::string folder = user_state_folder();
  return folder.empty() ? std::string() : folder + "/" + name;
}

int state_file_append(const char* name, const std::string& line, size_t max_bytes) {
  std::string path = state_file_path(name);
  if (path.empty()) {
    errno = ENOENT;
    return -1;
  }
  if (!make_state_folder(path.substr(0, path.rfind('/')))) return -1;
  std::string added = line + "\n";
  struct stat info;
  bool too_long = stat(path.c_str(), &info) == 0 && size_t(info.st_size) + added.size() > max_bytes;
  if (too_long) {
    std::string text;
    if (!read_whole(path, &text)) return -1;
    text += added;
    // The newest lines that fit in half the bound, from the start of a line.
    size_t keep_from = text.size() > max_bytes / 2 ? text.size() - max_bytes / 2 : 0;
    if (keep_from > 0) {
      size_t line_start = text.find('\n', keep_from - 1);
      keep_from = line_start == std::string::npos ? text.size() : line_start + 1;
    }
    return host_replace_file(path, text.data() + keep_from, text.size() - keep_from);
  }
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (fd < 0) return -1;
  ssize_t written = write(fd, added.data(), added.size());
  int saved = errno;
  close(fd);
  errno = saved;
  return written == ssize_t(added.size()) ? 0 : -1;
}

std::string state_local_time() {
  time_t now = time(nullptr);
  struct tm local {};
  localtime_r(&now, &local);
  char text[40];
  size_t length = strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S%z", &local);
  // ISO 8601's extended form writes the offset +09:00: the colon goes
  // before its last two digits. Built by appending, which GCC 12 does not
  // take for an overlapping copy as it takes insert.
  std::string stamp;
  if (length < 5) return std::string(text, length);
  stamp.append(text, length - 2);
  stamp.push_back(':');
  stamp.append(text + length - 2, 2);
  return stamp;
}
