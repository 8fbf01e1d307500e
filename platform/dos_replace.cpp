// Whole-file reading and replacement for the data files every program rewrites (the menu
// definition, the options, the phone book): the new content is written
// beside the old under a temporary name, flushed to disk and renamed over it,
// so that a kill, a power cut or a full disk at any moment leaves either the
// old or the new content, never a mixture. Owns no state.
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/dos.h"

namespace {

// Links followed at most, as the host's own limit on a path.
constexpr int MAX_LINKS = 40;

std::string folder_of(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The file a chain of symbolic links ends at; path itself when it is no link
// (or does not exist). false for a loop.
bool follow_links(std::string path, std::string* target) {
  for (int i = 0; i < MAX_LINKS; ++i) {
    struct stat info;
    if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
      *target = path;
      return true;
    }
    char link[PATH_MAX];
    ssize_t length = readlink(path.c_str(), link, sizeof link - 1);
    if (length < 0) return false;
    link[length] = 0;
    path = link[0] == '/' ? std::string(link) : folder_of(path) + "/" + link;
  }
  errno = ELOOP;
  return false;
}

bool write_all(int fd, const void* data, size_t size) {
  const char* at = static_cast<const char*>(data);
  while (size > 0) {
    ssize_t written = write(fd, at, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      if (written == 0) errno = EIO;
      return false;
    }
    at += written;
    size -= size_t(written);
  }
  return true;
}

// The permissions a new file gets: what the process's mask leaves of 0666.
mode_t new_file_mode() {
  mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

// The rename reaches the disk with the folder's entry.
void flush_folder(const std::string& folder) {
  int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

}  // namespace

int dos_replace_file(const char* name, const void* data, size_t size) {
  std::string host;
  if (!dos_host_path(name, &host)) {
    errno = ENOENT;
    return -1;
  }
  return host_replace_file(host, data, size);
}

int host_replace_file(const std::string& host, const void* data, size_t size) {
  std::string target;
  if (!follow_links(host, &target)) return -1;
  struct stat old_info;
  bool exists = stat(target.c_str(), &old_info) == 0;
  if (exists && !S_ISREG(old_info.st_mode)) {
    errno = S_ISDIR(old_info.st_mode) ? EISDIR : EINVAL;
    return -1;
  }
  if (exists && (old_info.st_mode & 0222) == 0) {  // read-only, as dos_fopen keeps it
    errno = EACCES;
    return -1;
  }

  std::string temporary = target + ".new-XXXXXX";
  int fd = mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) return -1;
  bool done = write_all(fd, data, size) && fchmod(fd, exists ? old_info.st_mode & 07777 : new_file_mode()) == 0 &&
              fsync(fd) == 0;
  if (done && exists) {
    // The owner stays where the process may keep it (the superuser's runs).
    if (fchown(fd, old_info.st_uid, old_info.st_gid) != 0) {
      // An ordinary user cannot give a file away: it is then the user's own.
    }
  }
  int error = errno;
  if (close(fd) != 0 && done) {
    done = false;
    error = errno;
  }
  if (done && rename(temporary.c_str(), target.c_str()) != 0) {
    done = false;
    error = errno;
  }
  if (!done) {
    unlink(temporary.c_str());
    errno = error;
    return -1;
  }
  flush_folder(folder_of(target));
  return 0;
}

int dos_read_file(const char* name, std::vector<uint8_t>* bytes, long max_bytes) {
  FILE* file = dos_fopen(name, "rb");
  if (file == nullptr) return -1;
  long length = dos_filelength(file);
  if (length < 0 || length > max_bytes) {
    fclose(file);
    errno = length < 0 ? EIO : EFBIG;
    return -1;
  }
  bytes->assign(size_t(length), 0);
  size_t got = bytes->empty() ? 0 : fread(bytes->data(), 1, bytes->size(), file);
  bool failed = ferror(file) != 0;
  fclose(file);
  bytes->resize(got);
  if (failed) errno = EIO;
  return failed ? -1 : 0;
}
