// mibo, the user's command: starts the menu on the user's own PC. The first
// start makes the PC under the XDG data folder and installs the package from
// the installed diskette into c:\mibo with the Installer, in its window, so
// the user answers its question; a start after an upgrade installs the
// programs again (the Installer keeps the user's own files). Then the loader
// c:\mibo\mibo.com runs in this process's place. No global state.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "commands/user_pc.h"
#include "platform/dos.h"

#ifndef MIBO_VERSION
#define MIBO_VERSION "unknown"
#endif

namespace {

// Exit statuses of a program that cannot start (as sysexits.h numbers them),
// which collide neither with the loader's protocol nor the Installer's.
constexpr int EXIT_USAGE = 64;
constexpr int EXIT_FAILED = 1;
// The Installer's: 0 installed, 2 installed but the start commands or the
// loader's path could not be written.
constexpr int INSTALLER_DONE = 0;
constexpr int INSTALLER_INCOMPLETE = 2;

const char USAGE[] =
    "Usage: mibo [--help | --version]\n"
    "\n"
    "Starts the menu of mibo (미보) in a window, on a PC of your own.\n"
    "\n"
    "The first start makes that PC in $XDG_DATA_HOME/mibo (~/.local/share/mibo\n"
    "when XDG_DATA_HOME is unset): drive C: is its folder c/. The Installer then\n"
    "copies the package from the installed diskette (drive A:) into c:\\mibo; it\n"
    "asks whether to add the start commands to c:\\autoexec.bat (y or n). Later\n"
    "starts run the loader c:\\mibo\\mibo.com only, which starts the menu and\n"
    "starts it again whenever a program chosen from it has ended. When the\n"
    "installed programs differ from the diskette's (after an upgrade), they are\n"
    "installed again; the menu, the options, the icons, the phone book and the\n"
    "background picture of the PC are kept.\n"
    "\n"
    "Options:\n"
    "  --help       show this text and exit\n"
    "  --version    show the version and exit\n"
    "\n"
    "Drives of the PC: C: = $XDG_DATA_HOME/mibo/c, D: = your home folder and\n"
    "Z: = the root folder, where the host's programs live, unless the [drives]\n"
    "of the configuration file or MIBO_DRIVES (\"C=/folder;D=/other\") say else.\n"
    "\n"
    "Settings: the configuration file $XDG_CONFIG_HOME/mibo/mibo.conf\n"
    "(~/.config/mibo/mibo.conf), written with every setting commented on the\n"
    "first start; each setting is also the variable MIBO_ plus its name in\n"
    "capitals, which wins over the file (MIBO_SCALE, MIBO_FULLSCREEN,\n"
    "MIBO_DRIVES ...). MIBO_HOST=script with MIBO_SCRIPT=FILE runs without a\n"
    "window, the input read from FILE. See mibo.conf(5).\n"
    "\n"
    "Files:\n"
    "  $XDG_DATA_HOME/mibo/c/mibo/       the installed package and its data files\n"
    "  $XDG_CONFIG_HOME/mibo/mibo.conf   the configuration file\n"
    "  PREFIX/share/mibo/diskette/       the package's diskette\n"
    "\n"
    "Exit status:\n"
    "  0    the menu was quit\n"
    "  1    the package could not be installed or the menu could not start\n"
    "  64   a wrong option\n"
    "  69   no display to open a window on (set DISPLAY, or MIBO_HOST=script)\n"
    "  78   a bad line in the configuration file or a bad setting\n"
    "  other statuses are those of the menu program that ended abnormally\n"
    "\n"
    "See also: mibo-setup(1), mibo-path(1), mibo.conf(5).\n";

std::string own_path(const char* argv0) {
  char path[PATH_MAX];
  ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return argv0;
  path[length] = 0;
  return path;
}

bool file_exists(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0;
}

// Runs the Installer in the diskette's folder (so that A: is current and the
// package goes to c:\mibo) and waits for it. Its exit status, or -1.
int run_installer(const InstalledPackage& package) {
  pid_t child = fork();
  if (child < 0) return -1;
  if (child == 0) {
    if (chdir(package.diskette.c_str()) != 0) _exit(127);
    char name[] = "mibo-setup";
    char* const argv[] = {name, nullptr};
    execv(package.installer.c_str(), argv);
    std::fprintf(stderr, "mibo: cannot start %s: %s\n", package.installer.c_str(), std::strerror(errno));
    _exit(127);
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0)
    if (errno != EINTR) return -1;
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  return 128 + WTERMSIG(status);
}

// Installs the package when c:\mibo lacks it or holds older programs. 0 to go
// on to the loader, else the status to end with.
int install_when_needed(const InstalledPackage& package, const std::string& pc_folder) {
  if (!installation_needed(package.diskette)) return 0;
  std::printf("mibo: installing the package into c:\\mibo of your PC (%s)\n", pc_folder.c_str());
  std::fflush(stdout);
  int status = run_installer(package);
  if (status == INSTALLER_DONE) return 0;
  bool installed = !installation_needed(package.diskette);
  if (status == INSTALLER_INCOMPLETE && installed) {
    std::fprintf(stderr, "mibo: the Installer could not write everything; starting the menu anyway\n");
    return 0;
  }
  if (status < 0) {
    std::fprintf(stderr, "mibo: cannot run the Installer %s: %s\n", package.installer.c_str(), std::strerror(errno));
    return EXIT_FAILED;
  }
  std::fprintf(stderr, "mibo: the Installer ended with status %d; the menu is not started\n", status);
  return status;
}

// The loader c:\mibo\mibo.com in this process's place, from its own folder.
int start_loader() {
  dos_init();
  std::string loader;
  if (!dos_host_path("c:\\mibo\\mibo.com", &loader) || !file_exists(loader)) {
    std::fprintf(stderr, "mibo: the loader c:\\mibo\\mibo.com is missing; run mibo again to install it\n");
    return EXIT_FAILED;
  }
  std::string folder = loader.substr(0, loader.find_last_of('/'));
  if (chdir(folder.c_str()) != 0) {
    std::fprintf(stderr, "mibo: cannot change to %s: %s\n", folder.c_str(), std::strerror(errno));
    return EXIT_FAILED;
  }
  char name[] = "mibo.com";
  char* const argv[] = {name, nullptr};
  execv(loader.c_str(), argv);
  std::fprintf(stderr, "mibo: cannot start the loader %s: %s\n", loader.c_str(), std::strerror(errno));
  return EXIT_FAILED;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) {
    bool help = std::strcmp(argv[1], "--help") == 0, version = std::strcmp(argv[1], "--version") == 0;
    if (argc == 2 && help) {
      std::fputs(USAGE, stdout);
      return 0;
    }
    if (argc == 2 && version) {
      std::printf("mibo %s\n", MIBO_VERSION);
      return 0;
    }
    const char* wrong = help || version ? argv[2] : argv[1];
    std::fprintf(stderr, "mibo: unknown option or argument '%s'; mibo --help lists the options\n", wrong);
    return EXIT_USAGE;
  }

  InstalledPackage package;
  std::string error;
  if (!find_installed_package(own_path(argv[0]), &package, &error)) {
    std::fprintf(stderr, "mibo: %s; is mibo installed whole?\n", error.c_str());
    return EXIT_FAILED;
  }
  std::string pc_folder = user_pc_folder();
  if (pc_folder.empty()) {
    std::fprintf(stderr, "mibo: no home folder (HOME) and no XDG_DATA_HOME to keep the PC in\n");
    return EXIT_FAILED;
  }
  if (!make_folders(pc_folder + "/c")) {
    std::fprintf(stderr, "mibo: cannot make %s/c: %s\n", pc_folder.c_str(), std::strerror(errno));
    return EXIT_FAILED;
  }

  // The Installer sees the diskette as A:, after the PC's own drives, so
  // that it wins over an A: of the user's map.
  std::string drives = user_drive_map(pc_folder);
  setenv("MIBO_DRIVES", (drives + ";A=" + package.diskette).c_str(), 1);
  int status = install_when_needed(package, pc_folder);
  if (status != 0) return status;
  setenv("MIBO_DRIVES", drives.c_str(), 1);
  return start_loader();
}
