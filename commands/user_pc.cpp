// The user's own PC: folders, drive map and the check of c:\mibo against the
// installed diskette.
#include "commands/user_pc.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "formats/loader_records.h"
#include "settings/config.h"
#include "platform/dos.h"

namespace {

const char* const PACKAGE_FILES[] = {"setup.exe",    "mibo.com",     "mibo.def",     "miboback.whf",
                                     "miboicon.whf", "mibomain.ovl", "mibooptn.dat", "mibophon.dat"};
// The programs, which an upgrade replaces; the other five are the user's.
const char* const PROGRAM_FILES[] = {"setup.exe", "mibo.com", "mibomain.ovl"};
// The piece of a program the comparison reads at a time.
constexpr size_t COMPARE_PIECE = 64 * 1024;

bool is_folder(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool is_file(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Purely textual: "/a/b" gives "/a", "/a" gives "/", and a bare "a" gives ".". The root is its own
// parent, which make_folders relies on to stop.
std::string parent_folder(const std::string& path) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The loader's path record blanked in a piece of its bytes that starts at
// offset, so that only its program is compared.
void blank_loader_record(char* piece, size_t length, size_t offset) {
  const size_t start = size_t(LOADER_RECORD_OFFSET);
  const size_t end = start + LOADER_DIRECTORY_MAX + LOADER_RECORD_EXTRA;
  for (size_t at = std::max(start, offset); at < end && at < offset + length; at++) piece[at - offset] = 0;
}

// Whether the two files hold the same bytes (the loader's path record
// aside): told first by their sizes, then read side by side in pieces, so
// that a start of mibo reads no more than it compares and holds no program
// in memory.
bool same_program(const std::string& diskette_file, const std::string& installed_file, bool is_loader) {
  struct stat shipped_info, installed_info;
  if (stat(diskette_file.c_str(), &shipped_info) != 0 || stat(installed_file.c_str(), &installed_info) != 0 ||
      shipped_info.st_size != installed_info.st_size)
    return false;
  FILE* shipped = std::fopen(diskette_file.c_str(), "rb");
  FILE* installed = shipped != nullptr ? std::fopen(installed_file.c_str(), "rb") : nullptr;
  bool same = installed != nullptr;
  std::vector<char> ours(COMPARE_PIECE), theirs(COMPARE_PIECE);
  for (size_t offset = 0; same;) {
    size_t length = std::fread(ours.data(), 1, ours.size(), shipped);
    if (std::fread(theirs.data(), 1, theirs.size(), installed) != length) same = false;
    if (!same || length == 0) break;
    if (is_loader) {
      blank_loader_record(ours.data(), length, offset);
      blank_loader_record(theirs.data(), length, offset);
    }
    same = std::memcmp(ours.data(), theirs.data(), length) == 0;
    offset += length;
  }
  same = same && !std::ferror(shipped) && !std::ferror(installed);
  if (installed != nullptr) std::fclose(installed);
  if (shipped != nullptr) std::fclose(shipped);
  return same;
}

}  // namespace

bool find_installed_package(const std::string& command_path, InstalledPackage* package, std::string* error) {
  // For /opt/m/bin/mibo, bin is /opt/m/bin and prefix is /opt/m, so the first folder tried is
  // /opt/m/share/mibo/diskette.
  std::string bin = parent_folder(command_path);
  std::string prefix = parent_folder(bin);
  const std::string diskettes[] = {prefix + "/share/mibo/diskette", prefix + "/diskette"};
  const std::string installers[] = {bin + "/mibo-setup", bin + "/setup"};
  package->diskette.clear();
  package->installer.clear();
  // The empty() test makes the first match win, so the installed tree goes before the build tree.
  for (const std::string& folder : diskettes)
    if (package->diskette.empty() && is_file(folder + "/setup.exe")) package->diskette = folder;
  for (const std::string& program : installers)
    if (package->installer.empty() && is_file(program) && access(program.c_str(), X_OK) == 0)
      package->installer = program;
  if (package->diskette.empty()) {
    *error = "the package's diskette is not in " + diskettes[0];
    return false;
  }
  if (package->installer.empty()) {
    *error = "the Installer " + installers[0] + " is missing";
    return false;
  }
  return true;
}

bool make_folders(const std::string& path) {
  if (path.empty() || is_folder(path)) return !path.empty();
  std::string parent = parent_folder(path);
  // Parents are made first, by recursion.
  if (parent != path && !is_folder(parent) && !make_folders(parent)) return false;
  // EEXIST is success when a folder is there: another process may have made it, or "/a/" was just
  // made as its parent "/a".
  return mkdir(path.c_str(), 0755) == 0 || (errno == EEXIST && is_folder(path));
}

std::string drive_map_text() {
  // The Installer runs in the diskette's folder: a folder of the map that is
  // relative to this command's working folder is written out in full.
  char working[PATH_MAX];
  std::string here = getcwd(working, sizeof working) != nullptr ? working : ".";
  std::string text;
  for (const DriveEntry& entry : drive_map()) {
    if (!text.empty()) text += ';';
    text += entry.letter;
    text += '=';
    // With working folder /home/u, C: mapped to dos/c comes out as "C=/home/u/dos/c".
    if (entry.folder[0] != '/') text.append(here).append("/");
    text += entry.folder;
  }
  return text;
}

std::string drive_c_folder() {
  std::string folder;
  for (const DriveEntry& entry : drive_map())
    if (entry.letter == 'C') folder = entry.folder;  // a later entry wins
  return folder;
}

void give_autoexec(const std::string& drive_c) {
  static const char LINES[] = "@ECHO OFF\r\n";
  // O_EXCL makes open fail when the file exists, so an existing one is left untouched.
  int fd = open((drive_c + "/autoexec.bat").c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return;
  bool written = write(fd, LINES, sizeof LINES - 1) == ssize_t(sizeof LINES - 1);
  // close comes first in the test so that the descriptor is released even after a short write. A
  // partial file is removed, since O_EXCL would keep a later call from replacing it.
  if (close(fd) != 0 || !written) unlink((drive_c + "/autoexec.bat").c_str());
}

bool installation_needed(const std::string& diskette) {
  dos_init();
  // The user's five files need only exist; their contents are not compared.
  for (const char* name : PACKAGE_FILES) {
    std::string installed;
    if (!dos_host_path((std::string("c:\\mibo\\") + name).c_str(), &installed) || !is_file(installed)) return true;
  }
  for (const char* name : PROGRAM_FILES) {
    std::string installed;
    // The result can be ignored because the loop above has already resolved the same name.
    dos_host_path((std::string("c:\\mibo\\") + name).c_str(), &installed);
    if (!same_program(diskette + "/" + name, installed, std::string(name) == "mibo.com")) return true;
  }
  return false;
}
