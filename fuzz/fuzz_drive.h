// What every fuzz target shares: a temporary folder as drive C:, made the
// current directory, so that the system's bare file names land in it; the
// input written there as a file; the screen and the fonts started once for
// the readers that draw what they read. Removed when the fuzzer ends.
#pragma once
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/dos.h"

namespace fuzz {

inline std::string& drive_root() {
  static std::string root;
  return root;
}

inline void remove_drive() {
  std::error_code ignored;
  std::filesystem::remove_all(drive_root(), ignored);
}

// Called from LLVMFuzzerInitialize.
inline void start_drive() {
  std::string pattern = (std::filesystem::temp_directory_path() / "mibo-fuzz-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) std::abort();
  drive_root() = pattern;
  std::atexit(remove_drive);
  if (chdir(pattern.c_str()) != 0) std::abort();
  setenv("MIBO_DRIVES", ("C=" + pattern).c_str(), 1);
  setenv("MIBO_ADAPTER", "vga", 1);
  dos_init();
}

// The bytes as the file name in the drive's root, replacing what was there.
inline void write_file(const char* name, const uint8_t* data, size_t size) {
  std::string path = drive_root() + "/" + name;
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) std::abort();
  if (size > 0 && std::fwrite(data, 1, size, file) != size) std::abort();
  std::fclose(file);
}

inline std::string read_file(const char* name) {
  std::string path = drive_root() + "/" + name, bytes;
  FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return bytes;
  char block[4096];
  for (size_t got; (got = std::fread(block, 1, sizeof block, file)) > 0;) bytes.append(block, got);
  std::fclose(file);
  return bytes;
}

// A check of the property a target holds; a failure is a crash for libFuzzer.
inline void expect(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "fuzz check failed: %s\n", what);
  std::abort();
}

}  // namespace fuzz
