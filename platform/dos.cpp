// DOS on the host machine: drive letters mapped to host folders, a current
// directory per drive, names looked up without regard to case, binary files,
// packed time stamps, the environment and exec in overlay mode.
// Owns the drive table and the current drive (DosState, one instance).
#include "platform/dos.h"
#include "platform/terminal_program.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

#include "platform/dos_short_names.h"
#include "settings/config.h"
#include "platform/pc.h"

namespace {

constexpr int DOS_DRIVES = 26;  // A: ... Z:
constexpr const char* LAUNCH_MARK_VARIABLE = "MIBO_LAUNCH_MARK";

struct DosDrive {
  bool mapped = false;               // named in the drive map
  std::string root;                  // host folder, absolute, no final '/' ("/" itself kept)
  std::string root_real;             // the same folder with links resolved, to find the start folder
  std::vector<std::string> current;  // current directory below root, one host spelling a component
};

struct DosState {
  bool initialised = false;  // dos_init ran (every call makes sure it did)
  DosDrive drives[DOS_DRIVES];
  int current_drive = 2;  // 0 = A:; C: until the start folder says otherwise
};

DosState dos;

// A name resolved to its drive and the host spellings of its components.
struct ResolvedName {
  int drive = 0;
  std::vector<std::string> components;
};

// Whether the last component may be a host program answering to NAME.COM or NAME.EXE.
enum class ExecutableAlias { no, yes };

void ensure_initialised() {
  if (!dos.initialised) dos_init();
}

char ascii_upper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }

bool same_ignoring_case(const std::string& a, const char* b) {
  size_t i = 0;
  for (; i < a.size() && b[i] != 0; ++i)
    if (ascii_upper(a[i]) != ascii_upper(b[i])) return false;
  return i == a.size() && b[i] == 0;
}

bool is_separator(char c) { return c == '\\' || c == '/'; }

std::string host_folder(const std::string& root, const std::vector<std::string>& components, size_t count) {
  std::string path = root;
  for (size_t i = 0; i < count; ++i) {
    if (path.empty() || path.back() != '/') path += '/';
    path += components[i];
  }
  return path;
}

std::string host_path_of(const ResolvedName& name) {
  return host_folder(dos.drives[name.drive].root, name.components, name.components.size());
}

// Takes away final slashes, keeping "/" itself.
std::string without_final_slash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

std::string host_working_folder() {
  char buffer[PATH_MAX];
  if (getcwd(buffer, sizeof buffer) == nullptr) return std::string();
  return buffer;
}

// The host spelling of name inside folder: the exact name when it exists,
// otherwise an entry equal to it without regard to ASCII case. Of several such
// entries the first in byte order wins ("README" before "ReadMe" before
// "readme"), so the choice never depends on the order the folder lists them.
// Last, the entry whose short DOS name it is ("COMMAN~1").
bool find_entry(const std::string& folder, const std::string& name, std::string* found) {
  struct stat info;
  if (lstat((folder + "/" + name).c_str(), &info) == 0) {
    *found = name;
    return true;
  }
  DIR* listing = opendir(folder.c_str());
  if (listing == nullptr) return false;
  bool any = false;
  while (const dirent* entry = readdir(listing)) {
    if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
    if (!same_ignoring_case(name, entry->d_name)) continue;
    if (!any || std::strcmp(entry->d_name, found->c_str()) < 0) *found = entry->d_name;
    any = true;
  }
  closedir(listing);
  if (any || !dos_is_short_name(name)) return any;
  for (const DosShortName& entry : dos_folder_short_names(folder)) {
    if (entry.dos != entry.host && same_ignoring_case(entry.dos, name.c_str())) {
      *found = entry.host;
      return true;
    }
  }
  return false;
}

bool is_host_program_file(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
}

// NAME.COM or NAME.EXE that is not there: a host program NAME (no extension)
// in the same folder answers to it.
bool find_program_alias(const std::string& folder, const std::string& name, std::string* found) {
  if (name.size() < 5) return false;
  std::string base = name.substr(0, name.size() - 4);
  std::string extension = name.substr(name.size() - 4);
  if (!same_ignoring_case(extension, ".COM") && !same_ignoring_case(extension, ".EXE")) return false;
  if (base.find('.') != std::string::npos) return false;
  std::string host_name;
  if (!find_entry(folder, base, &host_name)) return false;
  if (host_name.find('.') != std::string::npos) return false;
  if (!is_host_program_file(folder + "/" + host_name)) return false;
  *found = host_name;
  return true;
}

// Resolves a DOS name ("c:\MIBO\mibo.def", "b:setup.exe", "..\x", "\autoexec.bat").
// A missing last component keeps the spelling given, for new files. false for
// an empty name, an unmapped drive, ".." above the root and a missing folder
// on the way.
bool resolve(const char* dos_name, ExecutableAlias alias, ResolvedName* out) {
  ensure_initialised();
  if (dos_name == nullptr || dos_name[0] == 0) return false;
  const char* rest = dos_name;
  int drive = dos.current_drive;
  char letter = ascii_upper(dos_name[0]);
  if (letter >= 'A' && letter <= 'Z' && dos_name[1] == ':') {
    drive = letter - 'A';
    rest = dos_name + 2;
  }
  const DosDrive& mapped = dos.drives[drive];
  if (!mapped.mapped) return false;
  ResolvedName name;
  name.drive = drive;
  if (!is_separator(rest[0])) name.components = mapped.current;

  std::vector<std::string> given;  // the components as written
  std::string component;
  for (const char* p = rest;; ++p) {
    if (*p == 0 || is_separator(*p)) {
      if (!component.empty()) given.push_back(component);
      component.clear();
      if (*p == 0) break;
    } else {
      component += *p;
    }
  }
  for (size_t i = 0; i < given.size(); ++i) {
    const std::string& part = given[i];
    bool last = i + 1 == given.size();
    if (part == ".") continue;
    if (part == "..") {
      if (name.components.empty()) return false;  // above the root, as DOS refuses it
      name.components.pop_back();
      continue;
    }
    std::string folder = host_folder(mapped.root, name.components, name.components.size());
    std::string found;
    if (find_entry(folder, part, &found)) {
      name.components.push_back(found);
    } else if (last && alias == ExecutableAlias::yes && find_program_alias(folder, part, &found)) {
      name.components.push_back(found);
    } else if (last) {
      name.components.push_back(part);
    } else {
      return false;
    }
    if (!last) {
      struct stat info;
      std::string next = host_folder(mapped.root, name.components, name.components.size());
      if (stat(next.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return false;
    }
  }
  *out = name;
  return true;
}

bool resolve_host(const char* dos_name, ExecutableAlias alias, std::string* host_path) {
  ResolvedName name;
  if (!resolve(dos_name, alias, &name)) return false;
  *host_path = host_path_of(name);
  return true;
}

// One entry of the drive map; a relative folder is below the working folder.
void map_drive(const DriveEntry& entry, const std::string& working_folder) {
  std::string folder = entry.folder;
  if (folder[0] != '/') folder = working_folder + "/" + folder;
  DosDrive& drive = dos.drives[entry.letter - 'A'];
  drive.mapped = true;
  drive.root = without_final_slash(folder);
  char real[PATH_MAX];
  drive.root_real = realpath(drive.root.c_str(), real) != nullptr ? std::string(real) : drive.root;
  drive.current.clear();
}

// The drive whose root holds the host folder, the deepest root winning, and
// the length of that root in folder (0 for "/"); -1 when none holds it. The
// roots as resolved, and with also_as_named the roots as the map names them.
int drive_holding(const std::string& folder, bool also_as_named, size_t* root_length) {
  int best = -1;
  size_t best_length = 0;
  for (int d = 0; d < DOS_DRIVES; ++d) {
    const DosDrive& drive = dos.drives[d];
    if (!drive.mapped) continue;
    for (const std::string* root : {&drive.root_real, also_as_named ? &drive.root : &drive.root_real}) {
      bool inside = *root == "/" || folder == *root ||
                    (folder.compare(0, root->size(), *root) == 0 && folder[root->size()] == '/');
      size_t length = *root == "/" ? 0 : root->size();
      if (inside && (best < 0 || length > best_length)) {
        best = d;
        best_length = length;
      }
    }
  }
  *root_length = best_length;
  return best;
}

// The drive whose root holds the working folder, the deepest root winning; it
// becomes current, with the rest of the working folder as its directory.
void take_start_folder(const std::string& working_folder) {
  size_t best_length = 0;
  int best = drive_holding(working_folder, false, &best_length);
  if (best < 0) {
    // Outside every drive: C: (or the first mapped drive) at its root.
    dos.current_drive = 2;
    if (dos.drives[2].mapped) return;
    for (int d = 0; d < DOS_DRIVES; ++d) {
      if (dos.drives[d].mapped) {
        dos.current_drive = d;
        break;
      }
    }
    return;
  }
  dos.current_drive = best;
  std::vector<std::string>& current = dos.drives[best].current;
  std::string rest = working_folder.substr(best_length);
  size_t start = 0;
  while (start < rest.size()) {
    size_t end = rest.find('/', start);
    if (end == std::string::npos) end = rest.size();
    if (end > start) current.push_back(rest.substr(start, end - start));
    start = end + 1;
  }
}

bool open_mode_only_reads(const char* mode) { return mode[0] == 'r' && std::strchr(mode, '+') == nullptr; }

// A file the host can start itself: executable, and a binary or a script.
bool is_host_executable(const std::string& path) {
  if (!is_host_program_file(path)) return false;
  char magic[4] = {};
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  ssize_t got = read(fd, magic, sizeof magic);
  close(fd);
  if (got >= 4 && std::memcmp(magic,
                              "\x7f"
                              "ELF",
                              4) == 0)
    return true;
  return got >= 2 && magic[0] == '#' && magic[1] == '!';
}

}  // namespace

std::vector<std::string> dos_split_command_tail(const std::string& tail) {
  std::vector<std::string> words;
  std::string word;
  bool in_word = false;
  bool quoted = false;
  for (char c : tail) {
    if (c == '"') {
      quoted = !quoted;
      in_word = true;
    } else if (!quoted && (c == ' ' || c == '\t')) {
      if (in_word) words.push_back(word);
      word.clear();
      in_word = false;
    } else {
      word += c;
      in_word = true;
    }
  }
  // A quote left open groups to the end of the line, but not the blank the
  // launch ends every command line with: that blank was never the user's.
  if (quoted)
    while (!word.empty() && (word.back() == ' ' || word.back() == '\t')) word.pop_back();
  if (in_word) words.push_back(word);
  return words;
}

void dos_init() {
  dos = DosState();
  dos.initialised = true;
  std::string working_folder = host_working_folder();
  for (const DriveEntry& entry : drive_map()) map_drive(entry, working_folder);
  take_start_folder(working_folder);
}

bool dos_name_of_host_path(const std::string& host_path, std::string* dos_name) {
  ensure_initialised();
  size_t root_length = 0;
  int drive = drive_holding(host_path, true, &root_length);
  if (drive < 0) return false;
  std::string rest = host_path.substr(root_length);
  for (char& c : rest)
    if (c == '/') c = '\\';
  *dos_name = std::string(1, char('A' + drive)) + ":" + (rest.empty() || rest[0] != '\\' ? "\\" : "") + rest;
  return true;
}

bool dos_host_path(const char* dos_name, std::string* host_path) {
  return resolve_host(dos_name, ExecutableAlias::yes, host_path);
}

bool dos_full_name(const char* dos_name, std::string* full_name) {
  ResolvedName name;
  if (!resolve(dos_name, ExecutableAlias::yes, &name)) return false;
  std::string text = std::string(1, char('A' + name.drive)) + ":";
  for (const std::string& component : name.components) text += "\\" + component;
  if (name.components.empty()) text += '\\';
  *full_name = text;
  return true;
}

bool dos_short_full_name(const char* dos_name, std::string* full_name) {
  ResolvedName name;
  if (!resolve(dos_name, ExecutableAlias::yes, &name)) return false;
  const std::string& root = dos.drives[name.drive].root;
  std::string text = std::string(1, char('A' + name.drive)) + ":";
  for (size_t i = 0; i < name.components.size(); ++i) {
    text += '\\';
    text += dos_short_name_in(host_folder(root, name.components, i), name.components[i]);
  }
  if (name.components.empty()) text += '\\';
  *full_name = text;
  return true;
}

bool dos_drive_root(int drive, std::string* root) {
  ensure_initialised();
  if (drive < 0 || drive >= DOS_DRIVES || !dos.drives[drive].mapped) return false;
  *root = dos.drives[drive].root;
  return true;
}

bool dos_is_host_executable(const std::string& host_path) { return is_host_executable(host_path); }

FILE* dos_fopen(const char* name, const char* mode) {
  std::string host;
  if (mode == nullptr) return nullptr;
  ExecutableAlias alias = open_mode_only_reads(mode) ? ExecutableAlias::yes : ExecutableAlias::no;
  if (!resolve_host(name, alias, &host)) {
    errno = ENOENT;
    return nullptr;
  }
  struct stat info;
  bool exists = stat(host.c_str(), &info) == 0;
  if (exists && !S_ISREG(info.st_mode)) {
    errno = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;  // DOS opens no folder or device as a data file
    return nullptr;
  }
  // A file nobody may write is read-only, as a file with DOS's read-only
  // attribute: it is opened for reading only, by the superuser too.
  if (!open_mode_only_reads(mode) && exists && (info.st_mode & 0222) == 0) {
    errno = EACCES;
    return nullptr;
  }
  // Opened without blocking and looked at again, so that a FIFO or device put
  // there since the look above is refused instead of waited on.
  int flags = std::strchr(mode, '+') != nullptr ? O_RDWR : (mode[0] == 'r' ? O_RDONLY : O_WRONLY);
  if (mode[0] == 'w') flags |= O_CREAT | O_TRUNC;
  if (mode[0] == 'a') flags |= O_CREAT | O_APPEND;
  int fd = open(host.c_str(), flags | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) return nullptr;
  if (fstat(fd, &info) != 0) info.st_mode = 0;
  if (!S_ISREG(info.st_mode)) {
    int error = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
    close(fd);
    errno = error;
    return nullptr;
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  FILE* file = fdopen(fd, mode);
  if (file == nullptr) close(fd);
  return file;
}

const char* dos_error_text(int error) {
  if (error == EINVAL || error == ENXIO) return "not a regular file";
  if (error == EBADMSG) return "damaged (not laid out as this file must be)";
  if (error == ENOMEM) return "the far heap is too small";
  return std::strerror(error);
}

long dos_filelength(FILE* file) {
  if (file == nullptr) return -1;
  long position = std::ftell(file);
  if (position < 0 || std::fseek(file, 0, SEEK_END) != 0) return -1;
  long length = std::ftell(file);
  std::fseek(file, position, SEEK_SET);
  return length;
}

int dos_access(const char* name) {
  std::string host;
  struct stat info;
  if (!resolve_host(name, ExecutableAlias::yes, &host) || stat(host.c_str(), &info) != 0) return -1;
  return 0;
}

bool dos_same_file(const char* first, const char* second) {
  std::string first_host, second_host;
  struct stat first_info, second_info;
  return resolve_host(first, ExecutableAlias::yes, &first_host) &&
         resolve_host(second, ExecutableAlias::no, &second_host) && stat(first_host.c_str(), &first_info) == 0 &&
         lstat(second_host.c_str(), &second_info) == 0 && first_info.st_dev == second_info.st_dev &&
         first_info.st_ino == second_info.st_ino;
}

int dos_unlink(const char* name) {
  std::string host;
  struct stat info;
  if (!resolve_host(name, ExecutableAlias::no, &host)) return -1;
  if (lstat(host.c_str(), &info) != 0 || S_ISDIR(info.st_mode)) return -1;
  return unlink(host.c_str()) == 0 ? 0 : -1;
}

int dos_mkdir(const char* name) {
  std::string host;
  if (!resolve_host(name, ExecutableAlias::no, &host)) return -1;
  return mkdir(host.c_str(), 0777) == 0 ? 0 : -1;
}

bool dos_is_directory(const char* name) {
  std::string host;
  struct stat info;
  return resolve_host(name, ExecutableAlias::no, &host) && stat(host.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

int dos_getftime(FILE* file, DosFileTime* stamp) {
  struct stat info;
  if (file == nullptr || stamp == nullptr || fstat(fileno(file), &info) != 0) return -1;
  std::tm local{};
  if (localtime_r(&info.st_mtime, &local) == nullptr) return -1;
  int year = local.tm_year + 1900;
  if (year < 1980) {  // before the first date DOS can hold
    *stamp = DosFileTime{0, uint16_t(1 << 5 | 1)};
    return 0;
  }
  if (year > 2107) {  // after the last one
    *stamp = DosFileTime{uint16_t(23 << 11 | 59 << 5 | 29), uint16_t(127 << 9 | 12 << 5 | 31)};
    return 0;
  }
  stamp->time = uint16_t(local.tm_hour << 11 | local.tm_min << 5 | local.tm_sec / 2);
  stamp->date = uint16_t((year - 1980) << 9 | (local.tm_mon + 1) << 5 | local.tm_mday);
  return 0;
}

int dos_setftime(FILE* file, const DosFileTime* stamp) {
  if (file == nullptr || stamp == nullptr) return -1;
  // Data still buffered would be written at close and move the stamp again.
  if (std::fflush(file) != 0) return -1;
  std::tm local{};
  local.tm_year = 1980 + (stamp->date >> 9) - 1900;
  local.tm_mon = ((stamp->date >> 5) & 15) - 1;
  local.tm_mday = stamp->date & 31;
  local.tm_hour = stamp->time >> 11;
  local.tm_min = (stamp->time >> 5) & 63;
  local.tm_sec = (stamp->time & 31) * 2;
  local.tm_isdst = -1;
  std::time_t when = std::mktime(&local);
  if (when == std::time_t(-1)) return -1;
  struct timespec times[2];
  times[0].tv_sec = 0;
  times[0].tv_nsec = UTIME_OMIT;  // access time as it is
  times[1].tv_sec = when;
  times[1].tv_nsec = 0;
  return futimens(fileno(file), times) == 0 ? 0 : -1;
}

int dos_getdisk() {
  ensure_initialised();
  return dos.current_drive;
}

int dos_setdisk(int drive) {
  ensure_initialised();
  if (drive >= 0 && drive < DOS_DRIVES && dos.drives[drive].mapped) dos.current_drive = drive;
  return DOS_DRIVES;
}

int dos_getcurdir(int drive, char* directory, int size) {
  ensure_initialised();
  int index = drive == 0 ? dos.current_drive : drive - 1;
  if (index < 0 || index >= DOS_DRIVES || !dos.drives[index].mapped || directory == nullptr) return -1;
  std::string text;
  for (const std::string& component : dos.drives[index].current) {
    if (!text.empty()) text += '\\';
    text += component;
  }
  if (size <= 0 || text.size() + 1 > size_t(size)) return -1;
  std::memcpy(directory, text.c_str(), text.size() + 1);
  return 0;
}

int dos_getcwd(char* path, int size) {
  ensure_initialised();
  if (path == nullptr || size < 4) return -1;
  path[0] = char('A' + dos.current_drive);
  path[1] = ':';
  path[2] = '\\';
  return dos_getcurdir(0, path + 3, size - 3);
}

int dos_chdir(const char* path) {
  ResolvedName name;
  if (!resolve(path, ExecutableAlias::no, &name)) return -1;
  struct stat info;
  if (stat(host_path_of(name).c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return -1;
  dos.drives[name.drive].current = name.components;
  return 0;
}

const char* dos_getenv(const char* name) { return name == nullptr ? nullptr : std::getenv(name); }

// The command tail of a DOS start: the arguments after the first, joined
// with single blanks.
static std::string command_tail(char* const argv[]) {
  std::string tail;
  for (int i = 1; argv != nullptr && argv[0] != nullptr && argv[i] != nullptr; ++i) {
    if (i > 1) tail += ' ';
    tail += argv[i];
  }
  return tail;
}

// The loader names a file in MIBO_LAUNCH_MARK to learn that the program it
// started has started another in its place: the status it then sees is that
// program's, not the menu's. The file is made just before the start, and the
// name is not handed on.
static void mark_launch() {
  const char* mark = std::getenv(LAUNCH_MARK_VARIABLE);
  if (mark == nullptr || mark[0] == 0) return;
  int fd = open(mark, O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
  if (fd >= 0) close(fd);
  unsetenv(LAUNCH_MARK_VARIABLE);
}

// Starts file with words as its argv from the current DOS directory, in
// place of the caller. search_path: file is a name to look up on PATH.
// Returns -1 when the start failed, with the working folder put back.
static int start_in_current_folder(const char* file, std::vector<std::string>& words, bool search_path) {
  std::vector<char*> arguments;
  for (std::string& word : words) arguments.push_back(word.data());
  arguments.push_back(nullptr);

  const DosDrive& drive = dos.drives[dos.current_drive];
  std::string folder = host_folder(drive.root, drive.current, drive.current.size());
  std::string previous_folder = host_working_folder();
  // A text program started from a menu without a terminal gets one.
  std::vector<std::string> in_terminal =
      search_path ? std::vector<std::string>() : terminal_start_words(file, words, pc_host_is_window());
  std::vector<char*> terminal_arguments;
  for (std::string& word : in_terminal) terminal_arguments.push_back(word.data());
  terminal_arguments.push_back(nullptr);
  if (chdir(folder.c_str()) != 0) return -1;
  pc_stop();
  std::fflush(nullptr);
  mark_launch();
  if (!in_terminal.empty()) {
    execvp(terminal_arguments[0], terminal_arguments.data());
    std::fprintf(stderr, "%s: no terminal %s for %s (%s); it runs without one\n", program_invocation_short_name,
                 terminal_arguments[0], file, std::strerror(errno));
  }
  if (search_path)
    execvp(file, arguments.data());
  else
    execv(file, arguments.data());
  if (!previous_folder.empty() && chdir(previous_folder.c_str()) != 0) {
    // The start failed either way; the caller ends the program.
  }
  return -1;
}

int dos_exec_overlay(const char* program, char* const argv[], const char* emulator) {
  std::string host;
  if (!resolve_host(program, ExecutableAlias::yes, &host)) return -1;
  struct stat info;
  if (stat(host.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return -1;

  std::vector<std::string> words;
  bool through_runner = !is_host_executable(host);
  const char* runner = emulator;
  if (through_runner) {
    if (runner == nullptr || runner[0] == 0) return -1;  // a DOS program and nothing to run it
    words.push_back(runner);
  }
  words.push_back(host);
  for (std::string& word : dos_split_command_tail(command_tail(argv))) words.push_back(std::move(word));
  return start_in_current_folder(through_runner ? runner : host.c_str(), words, through_runner);
}

int dos_exec_host_shell(const char* batch_file, char* const argv[]) {
  std::string host;
  if (!resolve_host(batch_file, ExecutableAlias::no, &host)) return -1;
  struct stat info;
  if (stat(host.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return -1;
  if (access(DOS_HOST_SHELL, X_OK) != 0) return -1;

  std::vector<std::string> words{DOS_HOST_SHELL, host};
  for (std::string& word : dos_split_command_tail(command_tail(argv))) words.push_back(std::move(word));
  return start_in_current_folder(DOS_HOST_SHELL, words, false);
}

int dos_exec_host_program(const char* file, std::vector<std::string> words) {
  return start_in_current_folder(file, words, false);
}
