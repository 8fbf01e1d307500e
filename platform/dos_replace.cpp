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
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/dos.h"
#include "platform/file_set.h"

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

// Stages the new content of host as write_content puts it into the new file.
int stage_with(const std::string& host, const std::function<bool(int)>& write_content, std::string* target,
               std::string* staged) {
  if (!follow_links(host, target)) return -1;
  struct stat old_info;
  bool exists = stat(target->c_str(), &old_info) == 0;
  if (exists && !S_ISREG(old_info.st_mode)) {
    errno = S_ISDIR(old_info.st_mode) ? EISDIR : EINVAL;
    return -1;
  }
  if (exists && (old_info.st_mode & 0222) == 0) {  // read-only, as dos_fopen keeps it
    errno = EACCES;
    return -1;
  }

  std::string temporary = *target + STAGED_SUFFIX + "XXXXXX";
  int fd = mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) return -1;
  bool done =
      write_content(fd) && fchmod(fd, exists ? old_info.st_mode & 07777 : new_file_mode()) == 0 && fsync(fd) == 0;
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
  if (!done) {
    unlink(temporary.c_str());
    errno = error;
    return -1;
  }
  *staged = temporary;
  return 0;
}

// The old file open at from copied into fd, its runs of zeros left as holes
// (a sparse library stays sparse), then size bytes of data at offset.
bool copy_with_part(int from, int fd, off_t offset, const void* data, size_t size) {
  constexpr size_t CHUNK = 64 * 1024;
  static const char zeros[CHUNK] = {};
  std::vector<char> chunk(CHUNK);
  off_t length = 0;
  for (;;) {
    ssize_t got = read(from, chunk.data(), CHUNK);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return false;
    if (got == 0) break;
    if (memcmp(chunk.data(), zeros, size_t(got)) == 0) {
      if (lseek(fd, got, SEEK_CUR) < 0) return false;
    } else if (!write_all(fd, chunk.data(), size_t(got))) {
      return false;
    }
    length += got;
  }
  if (ftruncate(fd, length) != 0) return false;
  const char* at = static_cast<const char*>(data);
  while (size > 0) {
    ssize_t written = pwrite(fd, at, size, offset);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      if (written == 0) errno = EIO;
      return false;
    }
    at += written;
    offset += written;
    size -= size_t(written);
  }
  return true;
}

// Puts a staged file in its target's place.
int put_in_place(const std::string& target, const std::string& staged) {
  if (rename(staged.c_str(), target.c_str()) != 0) {
    int error = errno;
    unlink(staged.c_str());
    errno = error;
    return -1;
  }
  flush_folder(folder_of(target));
  return 0;
}

}  // namespace

int host_stage_file(const std::string& host, const void* data, size_t size, std::string* target, std::string* staged) {
  return stage_with(
      host, [&](int fd) { return write_all(fd, data, size); }, target, staged);
}

void host_flush_folder_of(const std::string& path) { flush_folder(folder_of(path)); }

int dos_replace_file_part(const char* name, long offset, const void* data, size_t size) {
  std::string host, target, staged;
  if (offset < 0 || !dos_host_path(name, &host)) {
    errno = offset < 0 ? EINVAL : ENOENT;
    return -1;
  }
  int from = open(host.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (from < 0) return -1;
  struct stat info;
  if (fstat(from, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(from);
    errno = EINVAL;
    return -1;
  }
  int staging = stage_with(
      host, [&](int fd) { return copy_with_part(from, fd, off_t(offset), data, size); }, &target, &staged);
  int error = errno;
  close(from);
  errno = error;
  if (staging != 0) return -1;
  return put_in_place(target, staged);
}

int host_replace_file(const std::string& host, const void* data, size_t size) {
  std::string target, staged;
  if (host_stage_file(host, data, size, &target, &staged) != 0) return -1;
  return put_in_place(target, staged);
}

int dos_replace_file(const char* name, const void* data, size_t size) {
  std::string host;
  if (!dos_host_path(name, &host)) {
    errno = ENOENT;
    return -1;
  }
  return host_replace_file(host, data, size);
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
