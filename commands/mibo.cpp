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
#include "platform/config.h"
#include "platform/dos.h"
#include "platform/program_options.h"

namespace {

constexpr int EXIT_FAILED = 1;
// The Installer's: 0 installed, 2 installed but the start commands or the
// loader's path could not be written.
constexpr int INSTALLER_DONE = 0;
constexpr int INSTALLER_INCOMPLETE = 2;

const ProgramHelp HELP = {
    "mibo",
    "[--help | --version]",
    "Starts the menu of mibo (미보) in a window, on a PC of your own.\n"
    "\n"
    "The first start makes that PC in $XDG_DATA_HOME/mibo (~/.local/share/mibo\n"
    "when XDG_DATA_HOME is unset), drive C: being its folder c/, and writes the\n"
    "configuration file with every setting commented. The Installer then copies\n"
    "the package from the installed diskette (drive A:) into c:\\mibo in the\n"
    "window; it asks whether to add the start commands to c:\\autoexec.bat\n"
    "(y or n). Later starts run the loader c:\\mibo\\mibo.com only, which starts\n"
    "the menu, and starts it again whenever a program chosen from it has ended.\n"
    "When the installed programs differ from the diskette's (after an upgrade),\n"
    "they are installed again; the menu, the options, the icons, the phone book\n"
    "and the background picture of the PC are kept.\n"
    "\n"
    "The drives of the PC: C: = $XDG_DATA_HOME/mibo/c, D: = your home folder and\n"
    "Z: = the root folder, where the host's programs live, unless the [drives]\n"
    "of the configuration file or MIBO_DRIVES say otherwise. See mibo(1) and\n"
    "mibo.conf(5).\n",
    nullptr,
    "  $XDG_DATA_HOME/mibo/c/mibo/\n"
    "      the installed package and its data files (drive C: is .../mibo/c)\n"
    "  PREFIX/share/mibo/diskette/\n"
    "      the package's diskette, beside the folder bin/ of this command\n",
    "  0   the menu was quit\n"
    "  1   the package could not be installed, or the menu could not start\n"
    "  69  no window can be opened (no display; set DISPLAY, or MIBO_HOST=script)\n"
    "  126 and up: the status of a menu program that crashed or was killed\n",
    true,
};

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
    if (argc > 2) return refuse_argument(HELP.name, argv[2]);
    if (int status = answer_help_or_version(argv[1], HELP); status >= 0) return status;
    return refuse_argument(HELP.name, argv[1]);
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
  // A bad setting stops everything before the PC is made.
  if (config_write_default(config_path().c_str()) < 0)
    std::fprintf(stderr, "mibo: cannot write %s: %s\n", config_path().c_str(), std::strerror(errno));
  if (int status = config_load(HELP.name)) return status;
  if (!make_folders(pc_folder + "/c")) {
    std::fprintf(stderr, "mibo: cannot make %s/c: %s\n", pc_folder.c_str(), std::strerror(errno));
    return EXIT_FAILED;
  }

  // The Installer sees the diskette as A:, after the PC's own drives, so
  // that it wins over an A: of the user's map. The loader and the menu read
  // the map from the settings themselves.
  const char* own_map = std::getenv("MIBO_DRIVES");
  std::string kept_map = own_map != nullptr ? own_map : "";
  setenv("MIBO_DRIVES", (drive_map_text() + ";A=" + package.diskette).c_str(), 1);
  int status = install_when_needed(package, pc_folder);
  if (status != 0) return status;
  if (own_map != nullptr)
    setenv("MIBO_DRIVES", kept_map.c_str(), 1);
  else
    unsetenv("MIBO_DRIVES");
  return start_loader();
}
