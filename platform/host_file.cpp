// Bounded reads of host files: regular files only, no longer than the caller
// allows, opened so that nothing in the file's place can make the read wait.
// Owns no state.
#include "platform/host_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

FILE* host_open_regular(const std::string& path, long max_bytes) {
  int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return nullptr;
  struct stat info;
  int error = 0;
  if (fstat(fd, &info) != 0)
    error = errno;
  else if (!S_ISREG(info.st_mode))
    error = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
  else if (info.st_size > max_bytes)
    error = EFBIG;
  // A regular file reads the same with or without blocking; the flag goes so
  // that stdio sees an ordinary descriptor.
  if (error == 0 && fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) error = errno;
  FILE* file = error == 0 ? fdopen(fd, "rb") : nullptr;
  if (file == nullptr) {
    if (error == 0) error = errno;
    close(fd);
    errno = error;
  }
  return file;
}

namespace {

template <typename Bytes>
int read_whole(const std::string& path, Bytes* bytes, long max_bytes) {
  bytes->clear();
  FILE* file = host_open_regular(path, max_bytes);
  if (file == nullptr) return -1;
  // The size seen at the open bounds the read: a file that grows meanwhile
  // is not followed past the limit.
  char block[65536];
  bool failed = false;
  for (;;) {
    size_t got = fread(block, 1, sizeof block, file);
    if (got > 0 && bytes->size() + got > size_t(max_bytes)) {
      fclose(file);
      errno = EFBIG;
      return -1;
    }
    bytes->insert(bytes->end(), block, block + got);
    if (got < sizeof block) {
      failed = ferror(file) != 0;
      break;
    }
  }
  fclose(file);
  if (failed) {
    errno = EIO;
    return -1;
  }
  return 0;
}

}  // namespace

int host_read_file(const std::string& path, std::vector<uint8_t>* bytes, long max_bytes) {
  return read_whole(path, bytes, max_bytes);
}

int host_read_text(const std::string& path, std::string* text, long max_bytes) {
  return read_whole(path, text, max_bytes);
}
