// A temporary host folder mapped as drive C: and made the current directory,
// so that the system's bare file names land in it. Removed at the end.
#pragma once
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/dos.h"

// Moves the whole process into a fresh, uniquely named folder for as long as the object lives, and
// back afterwards. The current directory and MIBO_DRIVES belong to the process, so objects that
// overlap must end in the reverse order of their making. The file helpers go through root_, so
// they don't depend on the current directory.
class TempDrive {
 public:
  TempDrive() {
    std::string pattern = (std::filesystem::temp_directory_path() / "mibo-test-XXXXXX").string();
    root_ = mkdtemp(pattern.data());
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(root_);
    setenv("MIBO_DRIVES", ("C=" + root_.string()).c_str(), 1);
    dos_init();
  }
  ~TempDrive() {
    // Leave the folder before it is removed, or the process would be left in a directory that no
    // longer exists.
    std::filesystem::current_path(previous_);
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }
  TempDrive(const TempDrive&) = delete;
  TempDrive& operator=(const TempDrive&) = delete;

  std::filesystem::path path(const std::string& name) const { return root_ / name; }

  std::vector<uint8_t> read(const std::string& name) const {
    // A file that cannot be opened reads as empty; exists() tells the two apart.
    std::ifstream in(path(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  void write(const std::string& name, const std::vector<uint8_t>& bytes) const {
    std::ofstream out(path(name), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }
  bool exists(const std::string& name) const { return std::filesystem::exists(path(name)); }

 private:
  std::filesystem::path root_;
  std::filesystem::path previous_;
};
