// The loader path record in mibo.com and the start commands appended to
// c:\autoexec.bat, written byte for byte without text translation through the
// DOS layer's files. No global state.
#include "loaderpath/loader_path.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/dos.h"
#include "platform/farheap.h"

namespace {

const char LOADER_FILE[] = "mibo.com";
const char AUTOEXEC_FILE[] = "c:\\autoexec.bat";

// Control characters end lines and files; every other byte, those of 0x80 and
// above included (they belong to two-byte Hangul characters), is text.
bool is_text_byte(unsigned char byte) { return byte >= 0x20 && byte != 0x7F; }

bool is_blank(unsigned char byte) { return byte == ' ' || byte == '\t'; }

char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

// Whether bytes[0, length) is text between blanks, without regard to case.
bool line_is(const unsigned char* bytes, long length, const char* text) {
  while (length > 0 && is_blank(bytes[0])) ++bytes, --length;
  while (length > 0 && is_blank(bytes[length - 1])) --length;
  if (size_t(length) != std::strlen(text)) return false;
  for (long i = 0; i < length; ++i)
    if (ascii_lower(char(bytes[i])) != ascii_lower(text[i])) return false;
  return true;
}

bool is_dot_dot_component(const char* start, const char* end) {
  return end - start == 2 && start[0] == '.' && start[1] == '.';
}

}  // namespace

LoaderDirectoryProblem loader_directory_problem(const char* directory, size_t length) {
  for (size_t i = 0; i < length; ++i)
    if (static_cast<unsigned char>(directory[i]) < 0x20 || static_cast<unsigned char>(directory[i]) > 0x7E)
      return LoaderDirectoryProblem::not_printable;
  bool drive =
      length >= 3 && ((directory[0] >= 'a' && directory[0] <= 'z') || (directory[0] >= 'A' && directory[0] <= 'Z'));
  if (!drive || directory[1] != ':' || directory[2] != '\\') return LoaderDirectoryProblem::not_full_path;
  const char* end = directory + length;
  const char* start = directory + 3;
  for (const char* p = start;; ++p) {
    if (p == end || *p == '\\' || *p == '/') {
      if (is_dot_dot_component(start, p)) return LoaderDirectoryProblem::goes_up;
      if (p == end) break;
      start = p + 1;
    }
  }
  return LoaderDirectoryProblem::none;
}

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
  bool written =
      std::fseek(loader, LOADER_RECORD_OFFSET, SEEK_SET) == 0 && std::fwrite(directory, 1, length, loader) == length;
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
  long append_at = autoexec_append_offset(contents, length);
  // Installing again must not start the menu twice at boot.
  bool present = read_whole && autoexec_has_start_lines(contents, length, directory_tail);
  far_free(contents);
  if (!read_whole || append_at < 0 || present) {
    std::fclose(batch);
    return present ? 0 : -1;
  }
  // CR LF ends the last line in the file; then the two commands and the
  // end-of-file mark. Older bytes behind the mark stay where they are.
  bool written =
      std::fseek(batch, append_at, SEEK_SET) == 0 &&
      std::fprintf(batch, "%c%c%s%s%c%c%s%c%c%c", 13, 10, "cd\\", directory_tail, 13, 10, "mibo", 13, 10, 26) > 0;
  if (std::fclose(batch) != 0) written = false;
  return written ? 0 : -1;
}

long autoexec_append_offset(const unsigned char* contents, long length) {
  // The command interpreter stops at the end-of-file mark: commands behind it
  // would never run.
  const void* mark = std::memchr(contents, 0x1A, size_t(length));
  if (mark != nullptr) length = static_cast<const unsigned char*>(mark) - contents;
  long last_text = length - 1;
  while (last_text >= 0 && !is_text_byte(contents[last_text])) --last_text;
  return last_text < 0 ? -1 : last_text + 1;
}

bool autoexec_has_start_lines(const unsigned char* contents, long length, const char* directory_tail) {
  std::string change_directory = std::string("cd\\") + directory_tail;
  bool after_change_directory = false;
  long start = 0;
  for (long i = 0; i <= length; ++i) {
    bool end_of_file = i == length || contents[i] == 0x1A;  // the interpreter stops at the mark
    if (!end_of_file && contents[i] != '\r' && contents[i] != '\n') continue;
    if (i > start) {
      if (after_change_directory && line_is(contents + start, i - start, "mibo")) return true;
      after_change_directory = line_is(contents + start, i - start, change_directory.c_str());
    }
    if (end_of_file) break;
    start = i + 1;
  }
  return false;
}

const char* installation_directory_tail(const char* directory) {
  size_t length = std::strlen(directory);
  return directory + (length < 3 ? length : 3);
}
