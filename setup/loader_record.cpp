// The loader path record in mibo.com and the start commands appended to
// c:\autoexec.bat, written byte for byte without text translation through the
// DOS layer's files. No global state.
#include "setup/loader_record.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/dos.h"
#include "platform/farheap.h"

namespace {

const char LOADER_FILE[] = "mibo.com";
const char AUTOEXEC_FILE[] = "c:\\autoexec.bat";

// Control characters end lines and files; every other byte, those of 0x80 and
// above included (they belong to two-byte Hangul characters), is text.
bool is_text_byte(unsigned char byte) { return byte >= 0x20 && byte != 0x7F; }

}  // namespace

int write_loader_path(char* directory) {
  // Opened for update straight away: a host program "mibo" that answers to
  // MIBO.COM for reading and starting is not the loader file.
  FILE* loader = dos_fopen(LOADER_FILE, "r+b");
  if (loader == nullptr) {
    std::printf(errno == ENOENT || errno == ENOTDIR ? "'mibo.com' not found.\n" : "file open failure.\n");
    return -1;
  }
  if (std::strlen(directory) > size_t(LOADER_DIRECTORY_MAX)) {
    std::fclose(loader);
    std::printf("program path too long ...\n");
    return -1;
  }
  make_loader_record(directory);
  size_t length = std::strlen(directory);
  bool written = std::fseek(loader, LOADER_RECORD_OFFSET, SEEK_SET) == 0 &&
                 std::fwrite(directory, 1, length, loader) == length;
  // A record that did not reach the disk must not be reported as written.
  if (std::fclose(loader) != 0) written = false;
  if (!written) {
    std::printf("file write failure.\n");
    return -1;
  }
  return 0;
}

int append_autoexec_lines(const char* directory_tail) {
  FILE* batch = dos_fopen(AUTOEXEC_FILE, "r+b");
  if (batch == nullptr) return -1;
  long length = dos_filelength(batch);
  // A larger file is refused rather than cut or searched in part.
  if (length < 0 || length > AUTOEXEC_MAX_BYTES) {
    std::fclose(batch);
    return -1;
  }
  unsigned char* contents = static_cast<unsigned char*>(far_alloc(uint32_t(length) + 80));
  if (contents == nullptr) {
    std::fclose(batch);
    return -1;
  }
  bool read_whole = std::fread(contents, 1, size_t(length), batch) == size_t(length);
  long last_text = length - 1;
  while (last_text >= 0 && !is_text_byte(contents[last_text])) --last_text;
  far_free(contents);
  if (!read_whole || last_text < 0) {
    std::fclose(batch);
    return -1;
  }
  // CR LF ends the last line in the file; then the two commands and the
  // end-of-file mark. Older bytes behind the mark stay where they are.
  bool written = std::fseek(batch, last_text + 1, SEEK_SET) == 0 &&
                 std::fprintf(batch, "%c%c%s%s%c%c%s%c%c%c", 13, 10, "cd\\", directory_tail, 13, 10, "mibo",
                              13, 10, 26) > 0;
  if (std::fclose(batch) != 0) written = false;
  return written ? 0 : -1;
}

const char* installation_directory_tail(const char* directory) {
  size_t length = std::strlen(directory);
  return directory + (length < 3 ? length : 3);
}
