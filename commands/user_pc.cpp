// The user's own PC: folders, drive map and the check of c:\mibo against the
// installed diskette.
#include "commands/user_pc.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "formats/loader_records.h"
#include "settings/config.h"
#include "platform/dos.h"

namespace {

const char* const PACKAGE_FILES[] = {"setup.exe",    "mibo.com",     "mibo.def",     "miboback.whf",
                                     "miboicon.whf", "mibomain.ovl", "mibooptn.dat", "mibophon.dat"};
// The programs, which an upgrade replaces; the other five are the user's.
const char* const PROGRAM_FILES[] = {"setup.exe", "mibo.com", "mibomain.ovl"};

bool is_folder(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool is_file(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string parent_folder(const std::string& path) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

bool read_whole(const std::string& path, std::string* bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

// The loader's bytes with its path record blanked, so that only its program
// is compared.
void blank_loader_record(std::string* bytes) {
  size_t start = size_t(LOADER_RECORD_OFFSET);
  size_t end = start + LOADER_DIRECTORY_MAX + LOADER_RECORD_EXTRA;
  for (size_t i = start; i < end && i < bytes->size(); i++) (*bytes)[i] = 0;
}

bool same_program(const std::string& diskette_file, const std::string& installed_file, bool is_loader) {
  std::string shipped, installed;
  if (!read_whole(diskette_file, &shipped) || !read_whole(installed_file, &installed)) return false;
  if (is_loader) {
    blank_loader_record(&shipped);
    blank_loader_record(&installed);
  }
  return shipped == installed;
}

}  // namespace

bool find_installed_package(const std::string& command_path, InstalledPackage* package, std::string* error) {
  std::string bin = parent_folder(command_path);
  std::string prefix = parent_folder(bin);
  const std::string diskettes[] = {prefix + "/share/mibo/diskette", prefix + "/diskette"};
  const std::string installers[] = {bin + "/mibo-setup", bin + "/setup"};
  package->diskette.clear();
  package->installer.clear();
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
  if (parent != path && !is_folder(parent) && !make_folders(parent)) return false;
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
  int fd = open((drive_c + "/autoexec.bat").c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return;
  bool written = write(fd, LINES, sizeof LINES - 1) == ssize_t(sizeof LINES - 1);
  if (close(fd) != 0 || !written) unlink((drive_c + "/autoexec.bat").c_str());
}

bool installation_needed(const std::string& diskette) {
  dos_init();
  for (const char* name : PACKAGE_FILES) {
    std::string installed;
    if (!dos_host_path((std::string("c:\\mibo\\") + name).c_str(), &installed) || !is_file(installed)) return true;
  }
  for (const char* name : PROGRAM_FILES) {
    std::string installed;
    dos_host_path((std::string("c:\\mibo\\") + name).c_str(), &installed);
    if (!same_program(diskette + "/" + name, installed, std::string(name) == "mibo.com")) return true;
  }
  return false;
}
