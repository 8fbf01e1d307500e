// The installation from start to end: the directory from the argument, the
// Hangul screen, the directory step, the copy of the eight package files with
// retries, the AUTOEXEC.BAT offer, then in text mode the loader's path record
// and the end messages. Owns the Installation record (file table, directory).
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "hangul/font.h"
#include "hangul/graphics.h"
#include "hangul/keyboard.h"
#include "platform/dos.h"
#include "platform/graph.h"
#include "platform/pc.h"
#include "setup/installer.h"
#include "setup/loader_record.h"

namespace {

constexpr int PACKAGE_FILE_COUNT = 8;
const char DEFAULT_DIRECTORY[] = "c:\\mibo";

struct PackageFile {
  char source[16];     // on the diskette; the drive letter becomes the start drive's
  const char* target;  // the name in the installation directory
};

struct Installation {
  PackageFile files[PACKAGE_FILE_COUNT] = {
      {"a:setup.exe", "setup.exe"},        // the Installer itself
      {"a:mibo.com", "mibo.com"},          // the loader, whose path record is written at the end
      {"a:mibo.def", "mibo.def"},          // the menu definition
      {"a:miboback.whf", "miboback.whf"},  // the background picture
      {"a:miboicon.whf", "miboicon.whf"},  // the icon library
      {"a:mibomain.ovl", "mibomain.ovl"},  // the Menu program
      {"a:mibooptn.dat", "mibooptn.dat"},  // the options
      {"a:mibophon.dat", "mibophon.dat"},  // the phone book
  };
  char directory[INSTALL_DIRECTORY_BYTES] = "c:\\mibo";
};

Installation installation;

// A full directory: a drive letter, a colon and a backslash, and no longer
// than its buffer takes.
bool is_full_directory(const char* argument) {
  return std::strlen(argument) <= size_t(INSTALL_ARGUMENT_MAX) &&
         std::isalpha(static_cast<unsigned char>(argument[0])) && argument[1] == ':' && argument[2] == '\\';
}

// The sources are read from the drive that is current at start.
void name_sources(int drive) {
  for (PackageFile& file : installation.files) file.source[0] = char('a' + drive);
}

// The argument is created at once; when that fails (it exists already, or
// its parent does not) the package goes to c:\mibo. A final backslash
// (other than the root's) is dropped, so d:\mibo\ is d:\mibo.
void choose_directory(const char* argument) {
  if (argument == nullptr) return;
  char* directory = installation.directory;
  std::snprintf(directory, INSTALL_DIRECTORY_BYTES, "%s", argument);
  size_t length = std::strlen(directory);
  while (length > 3 && directory[length - 1] == '\\') directory[--length] = 0;
  if (dos_mkdir(directory) != 0) std::snprintf(directory, INSTALL_DIRECTORY_BYTES, "%s", DEFAULT_DIRECTORY);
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
  if (argument != nullptr && !is_full_directory(argument)) {
    std::printf("Install directory must be a full path such as d:\\mibo, at most %d characters.\n",
                INSTALL_ARGUMENT_MAX);
    std::printf("Installation halted.\n");
    return EXIT_HALTED;
  }
  if (pc_start("setup") != 0) {
    std::printf("Graphics system initialize error...\n");
    std::printf("Installation halted.\n");
    return EXIT_HALTED;
  }
  name_sources(dos_getdisk());
  choose_directory(argument);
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
