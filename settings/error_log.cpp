// The programs' log: standard error replaced by a stream that writes each
// piece to the real standard error and each whole line, with the time, to
// mibo.log, which is cut to its newest lines when it grows past its bound.
// Owns ErrorLog: the stream's line in progress and the log's descriptor.
#include "settings/error_log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <string>

#include "settings/config.h"

namespace {

struct ErrorLog {
  bool started = false;
  int fd = -1;       // the log, opened at the first whole line (tried again at each line until then)
  std::string line;  // what was written since the last line feed
};

ErrorLog error_log;

// Makes the folders of path that are missing (0700, a user's own state).
bool make_folders_of(const std::string& path) {
  for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
    std::string folder = path.substr(0, slash);
    struct stat info;
    if (mkdir(folder.c_str(), 0700) != 0 && !(errno == EEXIST && stat(folder.c_str(), &info) == 0)) return false;
  }
  return true;
}

bool write_all(int fd, const char* data, size_t size) {
  while (size > 0) {
    ssize_t n = write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= size_t(n);
  }
  return true;
}

// Keeps the newest three quarters of the bound, from a line's start: written
// beside the log and renamed over it, so a reader never sees half a cut.
void cut_log(const std::string& path) {
  const long keep = ERROR_LOG_MAX_BYTES / 4 * 3;
  off_t size = lseek(error_log.fd, 0, SEEK_END);
  if (size <= ERROR_LOG_MAX_BYTES) return;
  std::string tail(size_t(keep), '\0');
  ssize_t got = pread(error_log.fd, tail.data(), tail.size(), size - keep);
  if (got <= 0) return;
  tail.resize(size_t(got));
  size_t start = tail.find('\n');
  tail.erase(0, start == std::string::npos ? 0 : start + 1);
  std::string temporary = path + ".cut-" + std::to_string(getpid());
  int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return;
  bool written = write_all(fd, tail.data(), tail.size());
  if (close(fd) != 0 || !written || rename(temporary.c_str(), path.c_str()) != 0) {
    unlink(temporary.c_str());
    return;
  }
  close(error_log.fd);
  error_log.fd = open(path.c_str(), O_RDWR | O_APPEND | O_CLOEXEC);
}

void log_line(const std::string& line) {
  std::string path = error_log_path();
  if (error_log.fd < 0) {
    if (path.empty() || !make_folders_of(path) ||
        (error_log.fd = open(path.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0600)) < 0)
      return;
  }
  time_t now = time(nullptr);
  tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S ", &local);
  std::string entry = stamp + line + "\n";
  if (!write_all(error_log.fd, entry.data(), entry.size())) return;
  cut_log(path);
}

// The stream's write: the bytes to the real standard error as they come, and
// each line, once whole, to the log.
ssize_t write_error(void*, const char* data, size_t size) {
  int saved = errno;
  write_all(STDERR_FILENO, data, size);
  for (size_t i = 0; i < size; ++i) {
    if (data[i] != '\n') {
      error_log.line += data[i];
      continue;
    }
    log_line(error_log.line);
    error_log.line.clear();
  }
  errno = saved;
  return ssize_t(size);
}

}  // namespace

std::string error_log_path() {
  std::string folder = user_state_folder();
  return folder.empty() ? std::string() : folder + "/mibo.log";
}

void error_log_start() {
  if (error_log.started) return;
  error_log.started = true;
  cookie_io_functions_t functions{};
  functions.write = write_error;
  FILE* stream = fopencookie(nullptr, "w", functions);
  if (stream == nullptr) return;
  setvbuf(stream, nullptr, _IONBF, 0);  // as standard error: every message at once
  stderr = stream;
}
