// Builds the loader mibo.com: its starting lines padded with a comment line
// of blanks to the path record at byte 425, the first record, blanks up to
// the body, and the body. Usage: make_loader HEAD BODY DIRECTORY OUTPUT.
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "loaderpath/loader_path.h"

namespace {

// Where the loader's body starts: behind the longest record the Installer and
// the Path tool write (425 + 65 bytes).
constexpr size_t BODY_OFFSET = 512;

bool read_text(const char* path, std::string* text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::stringstream bytes;
  bytes << in.rdbuf();
  *text = bytes.str();
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: make_loader HEAD BODY DIRECTORY OUTPUT\n");
    return 2;
  }
  std::string head, body;
  if (!read_text(argv[1], &head) || !read_text(argv[2], &body)) {
    std::fprintf(stderr, "make_loader: cannot read %s or %s\n", argv[1], argv[2]);
    return 1;
  }
  const std::string marker = "@BODY_START@";
  for (size_t at = head.find(marker); at != std::string::npos; at = head.find(marker))
    head.replace(at, marker.size(), std::to_string(BODY_OFFSET + 1));  // tail -c counts from 1
  // The padding line needs at least "#" and its line feed.
  if (head.empty() || head.back() != '\n' || head.size() + 2 > size_t(LOADER_RECORD_OFFSET)) {
    std::fprintf(stderr, "make_loader: the starting lines must end in a line feed within %ld bytes\n",
                 LOADER_RECORD_OFFSET - 2);
    return 1;
  }
  char record[LOADER_DIRECTORY_MAX + LOADER_RECORD_EXTRA] = {};
  if (std::strlen(argv[3]) > size_t(LOADER_DIRECTORY_MAX)) {
    std::fprintf(stderr, "make_loader: directory longer than %d characters\n", LOADER_DIRECTORY_MAX);
    return 1;
  }
  std::strcpy(record, argv[3]);
  make_loader_record(record);

  std::string loader = head;
  loader += '#';
  loader += std::string(size_t(LOADER_RECORD_OFFSET) - loader.size() - 1, ' ');
  loader += '\n';
  loader += record;
  loader += std::string(BODY_OFFSET - 1 - loader.size(), ' ');
  loader += '\n';
  loader += body;

  std::ofstream out(argv[4], std::ios::binary | std::ios::trunc);
  out << loader;
  out.close();
  if (!out || chmod(argv[4], 0755) != 0) {
    std::fprintf(stderr, "make_loader: cannot write %s\n", argv[4]);
    return 1;
  }
  return 0;
}
