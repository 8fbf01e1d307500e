// The installation from start to end: the directory from the argument, the
// Hangul screen, the directory step, the copy of the eight package files with
// retries, the AUTOEXEC.BAT offer, then in text mode the loader's path record
// and the end messages. Owns the Installation record (file table, directory).
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "hangul/font.h"
#include "screen/graphics.h"
#include "screen/keyboard.h"
#include "platform/dos.h"
#include "platform/graph.h"
#include "platform/pc.h"
#include "setup/installer.h"
#include "loaderpath/loader_path.h"

namespace {

constexpr int PACKAGE_FILE_COUNT = 8;

// Who a package file belongs to once installed: programs are the package's
// and replaced by every installation; the user's own files (the menu, the
// options, the icons, the phone book, the picture) are made by the diskette
// only where none is there yet, and are kept by an installation over them.
enum class Owner { package, user };

struct PackageFile {
  char source[16];     // on the diskette; the drive letter becomes the start drive's
  const char* target;  // the name in the installation directory
  Owner owner;
};

struct Installation {
  PackageFile files[PACKAGE_FILE_COUNT] = {
      {"a:setup.exe", "setup.exe", Owner::package},        // the Installer itself
      {"a:mibo.com", "mibo.com", Owner::package},          // the loader, whose path record is written at the end
      {"a:mibo.def", "mibo.def", Owner::user},             // the menu definition
      {"a:miboback.whf", "miboback.whf", Owner::user},     // the background picture
      {"a:miboicon.whf", "miboicon.whf", Owner::user},     // the icon library
      {"a:mibomain.ovl", "mibomain.ovl", Owner::package},  // the Menu program
      {"a:mibooptn.dat", "mibooptn.dat", Owner::user},     // the options
      {"a:mibophon.dat", "mibophon.dat", Owner::user},     // the phone book
  };
  char directory[INSTALL_DIRECTORY_BYTES] = "c:\\mibo";
  int user_files_kept = 0;
};

Installation installation;

// The refusal of an argument that is no full directory, or none the loader
// could use; nullptr for a usable one.
static_assert(INSTALL_ARGUMENT_MAX == 65, "the refusal names the longest argument");
const char* argument_refusal(const char* argument) {
  size_t length = std::strlen(argument);
  LoaderDirectoryProblem problem = loader_directory_problem(argument, length);
  if (length > size_t(INSTALL_ARGUMENT_MAX) || problem == LoaderDirectoryProblem::not_full_path ||
      problem == LoaderDirectoryProblem::not_printable)
    return "Install directory must be a full path such as d:\\mibo, at most 65 characters.\n";
  if (problem == LoaderDirectoryProblem::goes_up) return "Install directory must not contain '..'.\n";
  return nullptr;
}

// The sources are read from the drive that is current at start.
void name_sources(int drive) {
  for (PackageFile& file : installation.files) file.source[0] = char('a' + drive);
}

// Prints why the directory cannot be installed into, and false; true when it
// is an existing directory or has just been made.
bool directory_usable(const char* directory) {
  char drive_root[4] = {directory[0], ':', '\\', 0};
  std::string host;
  if (!dos_host_path(drive_root, &host)) {
    std::printf("Drive %c: is not there.\n", std::toupper(static_cast<unsigned char>(directory[0])));
    return false;
  }
  if (!dos_host_path(directory, &host)) {
    const char* last = std::strrchr(directory, '\\');
    std::printf("Directory %.*s does not exist.\n", int(last - directory), directory);
    return false;
  }
  if (dos_is_directory(directory)) return true;
  if (dos_access(directory) == 0) {
    std::printf("%s is a file, not a directory.\n", directory);
    return false;
  }
  if (dos_mkdir(directory) != 0) {
    std::printf("Cannot create directory %s (%s).\n", directory, std::strerror(errno));
    return false;
  }
  return true;
}

// The package goes where the argument says: an existing directory, or one
// made at once in an existing parent. A final backslash (other than the
// root's) is dropped, so d:\mibo\ is d:\mibo. false after a message.
bool choose_directory(const char* argument) {
  if (argument == nullptr) return true;
  char* directory = installation.directory;
  std::snprintf(directory, INSTALL_DIRECTORY_BYTES, "%s", argument);
  size_t length = std::strlen(directory);
  while (length > 3 && directory[length - 1] == '\\') directory[--length] = 0;
  return directory_usable(directory);
}

// A user's own file already installed is kept: a file (not a folder, which
// no copy could replace either) of that name in the installation directory.
bool keeps_users_file(const PackageFile& file, const char* target) {
  return file.owner == Owner::user && dos_access(target) == 0 && !dos_is_directory(target);
}

void print_copy_heading() {
  print_message(0, TEXT_COPY_HEADER);
  print_message(0, TEXT_DOTTED_LINE);
}

void make_directory_step() {
  print_message(0, TEXT_MAKING_DIRECTORY);
  if (dos_getdisk() == 0) dos_setdisk(2);
  dos_mkdir(installation.directory);  // an existing directory is fine
  clear_message_area();
}

void copy_package() {
  print_copy_heading();
  for (const PackageFile& file : installation.files) {
    if (message_line_counter() == MESSAGE_LINES) {
      clear_message_area();
      print_copy_heading();
    }
    char target[INSTALL_DIRECTORY_BYTES + 16];
    std::snprintf(target, sizeof target, "%s\\%s", installation.directory, file.target);
    print_message(2, target);
    if (keeps_users_file(file, target)) {
      ++installation.user_files_kept;
      continue;
    }
    while (copy_package_file(file.source, target) != 0) {
      dos_unlink(target);
      print_message(0, TEXT_COPY_FAILURE);
      wait_retry_key();
    }
  }
  clear_message_area();
}

enum class AutoexecUpdate { skipped, made, failed };

AutoexecUpdate offer_autoexec() {
  print_message(0, TEXT_DONE);
  if (installation.user_files_kept > 0) print_message(0, TEXT_USER_FILES_KEPT);
  print_message(1, TEXT_AUTOEXEC_WHY);
  print_message(1, TEXT_AUTOEXEC_CHANGE);
  print_message(1, TEXT_AUTOEXEC_QUESTION);
  uint16_t key = read_key();
  if (key != 'y' && key != 'Y') return AutoexecUpdate::skipped;
  const char* tail = installation_directory_tail(installation.directory);
  return append_autoexec_lines(tail) == 0 ? AutoexecUpdate::made : AutoexecUpdate::failed;
}

// The text screen: the picture goes dark as the PC's does when it leaves
// graphics, and the messages go to standard output.
void leave_graphics() {
  font_release();
  cleardevice();
  closegraph();
  pc_poll();
}

// Exit statuses: 0 installed, 1 stopped before the end, 2 installed but the
// start commands or the loader's path could not be written.
constexpr int EXIT_INSTALLED = 0;
constexpr int EXIT_HALTED = 1;
constexpr int EXIT_INCOMPLETE = 2;

}  // namespace

void end_installation(const char* message) {
  leave_graphics();
  std::printf("%s", message);
  std::exit(EXIT_HALTED);
}

int run_installer(int argc, char** argv) {
  const char* argument = argc > 1 ? argv[1] : nullptr;
  const char* refusal = argument != nullptr ? argument_refusal(argument) : nullptr;
  if (refusal != nullptr) {
    std::printf("%s", refusal);
    std::printf("Installation halted.\n");
    return EXIT_HALTED;
  }
  if (pc_start("setup") != 0) {
    std::printf("Graphics system initialize error...\n");
    std::printf("Installation halted.\n");
    return EXIT_HALTED;
  }
  name_sources(dos_getdisk());
  if (!choose_directory(argument)) {
    std::printf("Installation halted.\n");
    return EXIT_HALTED;
  }
  if (graphics_start(DETECT) != 0) {
    std::printf("Graphics system initialize error...\n");
    std::printf("Installation halted.\n");
    return EXIT_HALTED;
  }
  if (font_init() != 0) {
    leave_graphics();
    std::printf(" Hangul system error ...\n");
    std::printf(" System halted. \n");
    return EXIT_HALTED;
  }
  draw_installer_screen();
  make_directory_step();
  copy_package();
  AutoexecUpdate autoexec = offer_autoexec();

  leave_graphics();
  if (autoexec == AutoexecUpdate::failed) std::printf("AUTOEXEC.BAT update failure...\n");
  char* directory = installation.directory;
  dos_setdisk(std::toupper(static_cast<unsigned char>(directory[0])) - 'A');
  dos_chdir(directory);
  bool loader_written = write_loader_path(directory) == 0;
  if (!loader_written) std::printf("'MIBO' overlay update failure.\n");
  std::printf("End...\n");
  return autoexec != AutoexecUpdate::failed && loader_written ? EXIT_INSTALLED : EXIT_INCOMPLETE;
}
