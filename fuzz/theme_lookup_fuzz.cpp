// The icon theme lookup of import-desktop over a tree the input makes: the
// first line is the Icon= name, each further line "KIND PATH [TARGET]" puts
// a file (f), a folder (d), a FIFO (p) or a symbolic link to TARGET (l) at
// PATH below the icons folder. The lookup ends, and finds a regular file or
// nothing: never a FIFO, a folder or a link to nothing (a name that is a path
// is given back as it is).
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "commands/icon_theme.h"
#include "fuzz/fuzz_drive.h"

namespace fs = std::filesystem;

namespace {

// A path that stays below the icons folder: no .., no leading /.
bool safe(const std::string& path) {
  if (path.empty() || path[0] == '/' || path.size() > 200) return false;
  std::stringstream parts(path);
  for (std::string part; std::getline(parts, part, '/');)
    if (part == "..") return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::start_drive();
  setenv("XDG_DATA_DIRS", (fuzz::drive_root() + "/share").c_str(), 1);
  setenv("XDG_DATA_HOME", (fuzz::drive_root() + "/home").c_str(), 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string icons = fuzz::drive_root() + "/share/icons";
  std::error_code ignored;
  fs::remove_all(fuzz::drive_root() + "/share", ignored);
  fs::create_directories(icons, ignored);
  std::stringstream lines(std::string(reinterpret_cast<const char*>(data), size));
  std::string name, line;
  std::getline(lines, name);
  for (int count = 0; count < 64 && std::getline(lines, line); count++) {
    if (line.size() < 3 || line[1] != ' ') continue;
    std::string rest = line.substr(2), target;
    size_t blank = rest.find(' ');
    if (blank != std::string::npos) {
      target = rest.substr(blank + 1);
      rest.resize(blank);
    }
    if (!safe(rest)) continue;
    fs::path path = fs::path(icons) / rest;
    fs::create_directories(path.parent_path(), ignored);
    // A file only where nothing is yet: opening a FIFO made by an earlier
    // line would wait for a reader for ever.
    if (line[0] == 'f' && !fs::exists(fs::symlink_status(path, ignored)))
      std::ofstream(path) << "x";
    else if (line[0] == 'd')
      fs::create_directories(path, ignored);
    else if (line[0] == 'p')
      mkfifo(path.c_str(), 0600);
    else if (line[0] == 'l' && (target.empty() || target[0] != '/'))
      fs::create_symlink(target, path, ignored);
  }
  std::string found = find_theme_icon(name, "theme");
  // A name that is a path comes back as it is, for the icon's reader to say
  // what it is; only what the lookup itself finds must be a regular file.
  if (!found.empty() && found != name && found.rfind(icons, 0) == 0)
    fuzz::expect(fs::is_regular_file(found, ignored), "a theme icon is a regular file");
  return 0;
}
