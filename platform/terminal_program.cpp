// Terminal programs told from graphical ones by the libraries they need, read
// from their ELF dynamic section (and one level down, from the libraries'
// own), found as the dynamic loader finds them: the program's run path, the
// folders of /etc/ld.so.conf, the system's. No global state.
#include "platform/terminal_program.h"

#include <elf.h>
#include <fcntl.h>
#include <glob.h>
#include <unistd.h>

#include <cstring>
#include <fstream>

#include "platform/dos.h"
#include "settings/config.h"

namespace {

constexpr const char* DEFAULT_TERMINAL = "x-terminal-emulator -e";
constexpr size_t STRING_TABLE_MAX = 1 << 20;  // more than any program's names need

// A library of a graphical desktop, by the start of its file name.
bool is_graphical_library(const std::string& name) {
  // clang-format off
  static const char* const PREFIXES[] = {
      "libX11.so",            // Xlib
      "libxcb.so",            // X's C binding
      "libwayland-client.so", // Wayland
      "libgtk-",              // GTK 2 and 3
      "libgtk-4.so",          // GTK 4
      "libgdk-",              // GDK
      "libQt5Gui.so", "libQt6Gui.so", "libQtGui.so",
      "libSDL2-2.0.so", "libSDL-1.2.so",
      "libGL.so", "libEGL.so", "libGLX.so", "libOpenGL.so",
  };
  // clang-format on
  for (const char* prefix : PREFIXES)
    if (name.rfind(prefix, 0) == 0) return true;
  return false;
}

bool read_at(int fd, void* buffer, size_t size, off_t offset) {
  return offset >= 0 && pread(fd, buffer, size, offset) == ssize_t(size);
}

// The needed libraries and the run path of an ELF file of this machine's
// byte order; false for anything else (a script, a static program).
template <typename Ehdr, typename Phdr, typename Dyn>
bool dynamic_names(int fd, std::vector<std::string>* needed, std::string* run_path) {
  Ehdr header;
  if (!read_at(fd, &header, sizeof header, 0)) return false;
  if (header.e_phentsize != sizeof(Phdr) || header.e_phnum == 0) return false;
  std::vector<Phdr> segments(header.e_phnum);
  if (!read_at(fd, segments.data(), sizeof(Phdr) * segments.size(), off_t(header.e_phoff))) return false;
  const Phdr* dynamic = nullptr;
  for (const Phdr& segment : segments)
    if (segment.p_type == PT_DYNAMIC) dynamic = &segment;
  if (dynamic == nullptr || dynamic->p_filesz == 0 || dynamic->p_filesz > STRING_TABLE_MAX) return false;
  std::vector<Dyn> entries(dynamic->p_filesz / sizeof(Dyn));
  if (!read_at(fd, entries.data(), sizeof(Dyn) * entries.size(), off_t(dynamic->p_offset))) return false;
  uint64_t table_address = 0, table_size = 0;
  for (const Dyn& entry : entries) {
    if (entry.d_tag == DT_STRTAB) table_address = entry.d_un.d_ptr;
    if (entry.d_tag == DT_STRSZ) table_size = entry.d_un.d_val;
  }
  if (table_size == 0 || table_size > STRING_TABLE_MAX) return false;
  // The string table's place in the file: the loaded segment that holds it.
  off_t table_offset = -1;
  for (const Phdr& segment : segments)
    if (segment.p_type == PT_LOAD && table_address >= segment.p_vaddr &&
        table_address + table_size <= segment.p_vaddr + segment.p_filesz)
      table_offset = off_t(segment.p_offset + (table_address - segment.p_vaddr));
  std::string table(table_size, '\0');
  if (!read_at(fd, table.data(), table.size(), table_offset)) return false;
  auto text_at = [&table](uint64_t at) { return at < table.size() ? std::string(table.c_str() + at) : std::string(); };
  for (const Dyn& entry : entries) {
    if (entry.d_tag == DT_NEEDED) needed->push_back(text_at(entry.d_un.d_val));
    if (entry.d_tag == DT_RUNPATH || entry.d_tag == DT_RPATH) *run_path = text_at(entry.d_un.d_val);
  }
  return true;
}

bool elf_dynamic_names(const std::string& path, std::vector<std::string>* needed, std::string* run_path) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  unsigned char ident[EI_NIDENT] = {};
  bool good = read_at(fd, ident, sizeof ident, 0) && std::memcmp(ident, ELFMAG, SELFMAG) == 0;
  const unsigned char own_order = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ ? ELFDATA2LSB : ELFDATA2MSB;
  good = good && ident[EI_DATA] == own_order;
  if (good && ident[EI_CLASS] == ELFCLASS64)
    good = dynamic_names<Elf64_Ehdr, Elf64_Phdr, Elf64_Dyn>(fd, needed, run_path);
  else if (good && ident[EI_CLASS] == ELFCLASS32)
    good = dynamic_names<Elf32_Ehdr, Elf32_Phdr, Elf32_Dyn>(fd, needed, run_path);
  else
    good = false;
  close(fd);
  return good;
}

// The folders of an ld.so.conf file, its includes followed.
void configured_folders(const std::string& file, int depth, std::vector<std::string>* folders) {
  std::ifstream in(file);
  std::string line;
  while (depth < 4 && std::getline(in, line)) {
    line = line.substr(0, line.find('#'));
    size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos) continue;
    line = line.substr(start, line.find_last_not_of(" \t") - start + 1);
    if (line.rfind("include", 0) == 0 && line.size() > 7 && (line[7] == ' ' || line[7] == '\t')) {
      std::string pattern = line.substr(line.find_first_not_of(" \t", 7));
      glob_t found{};
      if (glob(pattern.c_str(), 0, nullptr, &found) == 0)
        for (size_t i = 0; i < found.gl_pathc; ++i) configured_folders(found.gl_pathv[i], depth + 1, folders);
      globfree(&found);
    } else if (line[0] == '/') {
      folders->push_back(line);
    }
  }
}

// The folders the dynamic loader looks in for the libraries of the program
// at program_path: its run path, those of /etc/ld.so.conf, the system's.
std::vector<std::string> library_folders(const std::string& program_path, const std::string& run_path) {
  std::vector<std::string> folders;
  std::string origin = program_path.substr(0, program_path.find_last_of('/'));
  for (size_t start = 0; start <= run_path.size() && !run_path.empty();) {
    size_t end = run_path.find(':', start);
    if (end == std::string::npos) end = run_path.size();
    std::string folder = run_path.substr(start, end - start);
    for (const char* token : {"$ORIGIN", "${ORIGIN}"})
      if (folder.rfind(token, 0) == 0) folder = origin + folder.substr(std::strlen(token));
    folders.push_back(folder);
    start = end + 1;
  }
  configured_folders("/etc/ld.so.conf", 0, &folders);
  for (const char* folder : {"/lib64", "/usr/lib64", "/lib", "/usr/lib"}) folders.push_back(folder);
  return folders;
}

// Where a needed library is found in folders, or "".
std::string library_path(const std::string& name, const std::vector<std::string>& folders) {
  if (name.find('/') != std::string::npos) return name;
  for (const std::string& folder : folders) {
    std::string candidate = folder + "/" + name;
    if (access(candidate.c_str(), R_OK) == 0) return candidate;
  }
  return "";
}

}  // namespace

bool host_program_is_graphical(const std::string& path) {
  std::vector<std::string> needed;
  std::string run_path;
  if (!elf_dynamic_names(path, &needed, &run_path)) return false;
  for (const std::string& name : needed)
    if (is_graphical_library(name)) return true;
  // One level down: a toolkit of its own (libXaw, a GUI library of the
  // program's) that needs X.
  std::vector<std::string> folders = library_folders(path, run_path);
  for (const std::string& name : needed) {
    std::string library = library_path(name, folders);
    std::vector<std::string> below;
    std::string below_run_path;
    if (library.empty() || !elf_dynamic_names(library, &below, &below_run_path)) continue;
    for (const std::string& deeper : below)
      if (is_graphical_library(deeper)) return true;
  }
  return false;
}

std::vector<std::string> terminal_start_words(const std::string& file, const std::vector<std::string>& words,
                                              bool on_window) {
  const char* mode = setting_text("MIBO_TERMINAL_PROGRAMS");
  if (mode == nullptr) mode = "auto";
  if (std::strcmp(mode, "never") == 0 || isatty(STDIN_FILENO)) return {};
  if (std::strcmp(mode, "auto") == 0 && (!on_window || host_program_is_graphical(file))) return {};
  const char* terminal = setting_text("MIBO_TERMINAL");
  // Split as mibo-menu import-desktop splits it: double quotes group blanks.
  std::vector<std::string> start = dos_split_command_tail(terminal != nullptr ? terminal : DEFAULT_TERMINAL);
  if (start.empty()) return {};
  start.push_back(file);
  for (size_t i = 1; i < words.size(); ++i) start.push_back(words[i]);
  return start;
}
