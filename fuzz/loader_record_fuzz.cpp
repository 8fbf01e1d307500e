// The loader's path record from an answer as the Path tool and the Installer
// take it: only a directory the loader can follow is written, and then as a
// record of at most 65 bytes ending in a blank and a line feed at offset 425
// of mibo.com, the bytes around it untouched.
#include <cstring>
#include <string>

#include "fuzz/fuzz_drive.h"
#include "loaderpath/loader_path.h"

namespace {
const std::string LOADER(600, '#');
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::start_drive();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const char* answer = reinterpret_cast<const char*>(data);
  LoaderDirectoryProblem problem = loader_directory_problem(answer, size);
  if (problem != LoaderDirectoryProblem::none) return 0;
  fuzz::expect(size >= 3 && std::memchr(answer, 0, size) == nullptr, "a usable directory is a full path of text");
  fuzz::write_file("mibo.com", reinterpret_cast<const uint8_t*>(LOADER.data()), LOADER.size());
  // Answers a little longer than the record takes: refused as too long.
  if (size > size_t(LOADER_DIRECTORY_MAX) + 8) return 0;
  char directory[LOADER_DIRECTORY_MAX + 8 + LOADER_RECORD_EXTRA + 1] = {};
  std::memcpy(directory, answer, size);
  int result = write_loader_path(directory);
  std::string loader = fuzz::read_file("mibo.com");
  fuzz::expect(loader.size() == LOADER.size(), "the loader keeps its length");
  fuzz::expect((result == 0) == (size <= size_t(LOADER_DIRECTORY_MAX)), "only a long path is refused");
  if (result != 0) {
    fuzz::expect(loader == LOADER, "a refused path leaves the loader untouched");
    return 0;
  }
  std::string record = directory;
  fuzz::expect(record.size() <= 65 && record.size() >= 15, "the record is 15 to 65 bytes");
  fuzz::expect(record.compare(record.size() - 14, 14, "mibomain.ovl \n") == 0, "the record names the program");
  fuzz::expect(loader.compare(425, record.size(), record) == 0, "the record is at offset 425");
  fuzz::expect(loader.compare(0, 425, LOADER, 0, 425) == 0, "the bytes before it stay");
  return 0;
}
